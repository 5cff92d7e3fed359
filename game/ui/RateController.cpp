/*
 * Decides after a win whether to ask for a rating and keeps the answer in the stored preferences.
 * CheckRateStatus compares the level just won with the last one asked about, then has
 * ShowRatePopup open the popup after a short delay. The first controller to wake is the published
 * instance.
 */
#include "game/ui/RateController.hpp"

#include "engine/data/Registry.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/ui/RatePopup.hpp"

namespace game {

FR_REGISTER(RateController) {
    t.field("ratePopup", &RateController::ratePopup)
        .handler("CheckRateStatus", &RateController::CheckRateStatus)
        .handler("ShowRatePopup", &RateController::ShowRatePopup);
}

bool RateController::HasRate() { return SectionSettings::GetBool(HasRateKey, false); }
void RateController::SetHasRate(bool rated) { SectionSettings::SetBool(HasRateKey, rated); }
int RateController::RateLevel() { return fr::Prefs::GetInt(RateLevelKey, 0); }
void RateController::SetRateLevel(int level) { fr::Prefs::SetInt(RateLevelKey, level); }

void RateController::Awake() {
    // A second controller leaves the first in place, and its OnDestroy clears nothing because it
    // matches neither pointer.
    if (!published_) {
        published_ = this;
        instance = this;
    }
}

void RateController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (published_.get() == this) published_ = nullptr;
}

// Runs after the win popup moved the current level on: N is the next level.
void RateController::CheckRateStatus() {
    auto* gc = GameController::instance;
    if (!gc) return;
    int next = gc->currentLevelID;
    if (next != 6 && next != 16 && next != 51) return;
    int won = next - 1;
    // After level 15 was asked about, winning level 5 again does not ask: 15 >= 5.
    if (RateLevel() >= won) return;
    if (HasRate()) return;
    ShowRatePopup();
    // The level is stored as soon as the popup is scheduled, whatever the player then answers.
    SetRateLevel(won);
}

void RateController::ShowRatePopup() {
    fr::Ref<RatePopup> popup(ratePopup);
    TaskUtil::Delay(
        this,
        [popup] {
            if (popup) popup->Show();
        },
        0.25f);
}

}  // namespace game
