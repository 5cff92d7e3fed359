/*
 * Shows a short message that fades in, holds and fades out. The static Show logs the text and
 * passes it to the current instance, if there is one; a single routine then drives the group's
 * alpha.
 */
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
    setAlpha(0);
}

void Toast::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void Toast::Show(const std::string& text) {
    fr::log::info("toast: ", text);
    if (instance) instance->show(text);
}

float Toast::alpha() const { return group ? group->groupAlpha : 0; }

void Toast::show(const std::string& text) {
    text_ = text;
    if (label) label->text = text;
    gameObject()->SetActive(true);
    // Already on show: it stays up with the new text for a whole hold.
    const float from = alpha();
    // The old routine has to stop, or both would write the alpha.
    if (routine_) StopCoroutine(routine_);
    routine_ = StartCoroutine(run(from));
}

fr::Routine Toast::run(float from) {
    // Starts part way in when the toast is still visible: from 0.4 the fade goes on at 0.4, and
    // from 1 it is skipped. Unscaled time keeps it moving while the game's time is stopped.
    for (float t = from * kFadeIn; t < kFadeIn; t += fr::Time::unscaledDeltaTime()) {
        setAlpha(t / kFadeIn);
        co_await fr::NextFrame{};
    }
    setAlpha(1);
    co_await fr::WaitRealtime{kHold};
    for (float t = 0; t < kFadeOut; t += fr::Time::unscaledDeltaTime()) {
        setAlpha(1 - t / kFadeOut);
        co_await fr::NextFrame{};
    }
    // The loop can end just short of zero, so the alpha is set outright.
    setAlpha(0);
    routine_ = 0;
}

void Toast::setAlpha(float a) {
    if (!group) return;
    group->groupAlpha = std::clamp(a, 0.0f, 1.0f);
    // The toast lets touches through to what lies under it.
    group->blocksRaycasts = false;
}

}  // namespace game
