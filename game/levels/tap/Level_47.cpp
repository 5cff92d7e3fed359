// Level 47: light the campfire. A tap on the storm cloud shakes it and its
// lightning lights the fire (a win); the wet matches only shake, and the
// third tap on them snaps them (a loss).
#include <functional>
#include <utility>

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"

namespace game {

class Level_47 : public Level {
public:
    fr::Transform* cloud = nullptr;
    fr::GameObject* lighting = nullptr;
    fr::GameObject* item1 = nullptr;  // the matches
    fr::GameObject* item2 = nullptr;  // the snapped matches
    bool isWin47 = false;
    int k = 0;
    fr::AudioClip* audioClip = nullptr;   // thunder
    fr::AudioClip* audioClip1 = nullptr;  // a tap on the matches

    static constexpr int kTapsToSnap = 3;
    static constexpr float kCloudDelay = 0.5f;

    void Vibrate(fr::Transform* target) {
        if (target) shake(*target, 1.0f);
    }

    void VibrateCloud(Callback callback) { shakeThen(this, cloud, kCloudDelay, std::move(callback)); }

    void TapCloud() {
        if (isWin47) return;
        isWin47 = true;
        HideHint();
        playClip(audioClip);
        fr::Ref<fr::GameObject> bolt(lighting);
        fr::Ref<Level_47> self(this);
        VibrateCloud([bolt, self] {
            if (bolt) bolt->SetActive(true);
            if (self && GameController::instance) GameController::instance->CheckWin(self.get());
        });
    }

    void TapItem() {
        if (isWin47) return;
        ++k;
        playClip(audioClip1);
        if (item1) Vibrate(&item1->transform());
        if (k != kTapsToSnap) return;
        isWin47 = true;
        if (item1) item1->SetActive(false);
        if (item2) item2->SetActive(true);
        if (GameController::instance) GameController::instance->CheckLose(this);
    }
};

FR_REGISTER(Level_47) {
    t.base<Level>();
    t.required("cloud", &Level_47::cloud)
        .required("lighting", &Level_47::lighting)
        .required("item1", &Level_47::item1)
        .required("item2", &Level_47::item2)
        .field("audioClip", &Level_47::audioClip)
        .field("audioClip1", &Level_47::audioClip1)
        .handler("TapCloud", &Level_47::TapCloud)
        .handler("TapItem", &Level_47::TapItem);
}

}  // namespace game
