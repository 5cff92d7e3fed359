// Level 35: an erasing level that must not uncover all of its sum markers.
// A stroke that passes every one of them loses at its release: the pictures
// it spoilt go at once, `im1` a second later, and the level's clip plays.
#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Show.hpp"
#include "game/levels/draw/DrawLevel.hpp"
#include "game/ui/UIController.hpp"

namespace game {

class Level_35 : public DrawLevel {
public:
    fr::GameObject* im1 = nullptr;
    fr::GameObject* im2 = nullptr;
    fr::GameObject* im3 = nullptr;
    fr::GameObject* im4 = nullptr;
    fr::AudioClip* audioClip = nullptr;

    static constexpr float kIm1Goes = 1.0f;

    Level_35() : DrawLevel(35) {}

    // A hint marker touched in a level played before must not count here.
    void Start() override {
        DrawLevel::Start();
        if (auto* gc = GameController::instance) gc->isHint = false;
    }

protected:
    // The controller sets `isPassSum` in its own step of the release frame,
    // which may run after this one; the markers it reads are still as the
    // stroke left them, so the release that uncovers them all loses itself,
    // not the next one.
    bool losesAtRelease(const GameController& gc) const override {
        if (gc.isPassSum) return true;
        auto* ui = UIController::instance;
        bool judged =
            gc.currentLevel == this && gc.drawing && gc.isMousePressed && ui && ui->currentState == UIController::State::Play;
        return judged && PassAllSumHint();
    }
    void showLoss(const GameController& gc) override {
        show(im2, false);
        if (gc.isHint) {
            show(im4, false);
            show(im3, false);
        }
        fr::Ref<fr::GameObject> first(im1);
        TaskUtil::Delay(
            this,
            [first] {
                if (first) first->SetActive(false);
            },
            kIm1Goes);
        fr::log::info("test");
        playClip(audioClip);
    }
};

FR_REGISTER(Level_35) {
    t.base<DrawLevel>();
    t.required("im1", &Level_35::im1)
        .required("im2", &Level_35::im2)
        .required("im3", &Level_35::im3)
        .required("im4", &Level_35::im4)
        .required("audioClip", &Level_35::audioClip)
        .check([](const Level_35& l) -> std::optional<fr::Problem> {
            if (l.isEraser && !l.listSumHint.empty()) return std::nullopt;
            return fr::Problem{"listSumHint", "an erasing level with sum markers to guard"};
        });
}

}  // namespace game
