#include "game/levels/item/ItemMove.hpp"

#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/levels/draw/HintButton.hpp"
#include "game/sound/SoundManager.hpp"

namespace game {

namespace {
constexpr float kDimmed = 0.35f;
constexpr float kDimSeconds = 0.2f;
}  // namespace

void show(fr::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void playItemClick(bool& latch, fr::AudioClip* clip) {
    if (latch) return;
    latch = true;
    if (clip && SoundManager::instance) SoundManager::instance->PlayAudioClip(clip);
}

void startItemMove(const ItemMove& m) {
    if (m.item && m.target) {
        fr::Transform& t = *m.item;
        fr::Vec3 to = m.target->position();
        std::shared_ptr<fr::Tween> tween;
        switch (m.slide) {
            case Slide::X: tween = fr::tw::MoveX(t, to.x, m.seconds); break;
            case Slide::Y: tween = fr::tw::MoveY(t, to.y, m.seconds); break;
            case Slide::XY: tween = fr::tw::Move(t, {to.x, to.y, t.position().z}, m.seconds); break;
        }
        if (tween && m.onEnd) tween->OnComplete(m.onEnd);
    }
    if (m.hint) fr::tw::Fade(m.hint, kDimmed, kDimSeconds);
    if (m.text) fr::tw::Fade(m.text, kDimmed, kDimSeconds);
    show(m.arrow, true);
}

void applyTutorialLook(bool firstPlay, fr::GameObject* hints, fr::GameObject* hintTutorial, fr::GameObject* hintAds) {
    show(hints, firstPlay);
    show(hintTutorial, firstPlay);
    show(hintAds, !firstPlay);
    showHintButton(!firstPlay);
}

}  // namespace game
