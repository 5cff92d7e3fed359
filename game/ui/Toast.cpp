#include "game/ui/Toast.hpp"

#include <algorithm>

#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Text.hpp"

namespace game {

FR_REGISTER(Toast) { t.field("group", &Toast::group).field("label", &Toast::label); }

void Toast::Awake() {
    instance = this;
    time_ = kFadeIn + kHold + kFadeOut;
    apply();
}

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Toast::Show(const std::string& text) {
    fr::log::info("toast: ", text);
    if (instance) instance->show(text);
}

void Toast::show(const std::string& text) {
    text_ = text;
    if (label) label->text = text;
    // Already on show: stays up, with the new text, for the whole hold.
    time_ = showing() ? std::min(time_, kFadeIn) : 0;
    gameObject()->SetActive(true);
    apply();
}

void Toast::Update() {
    if (!showing()) return;
    // Real time: a paused or slowed game still clears its message.
    time_ += fr::Time::unscaledDeltaTime();
    apply();
}

void Toast::apply() {
    float a = 0;
    if (time_ < kFadeIn) a = time_ / kFadeIn;
    else if (time_ < kFadeIn + kHold) a = 1;
    else if (time_ < kFadeIn + kHold + kFadeOut) a = 1 - (time_ - kFadeIn - kHold) / kFadeOut;
    if (group) {
        group->groupAlpha = std::clamp(a, 0.0f, 1.0f);
        group->blocksRaycasts = false;
    }
}

}  // namespace game
