/*
 * Stores per-level tutorial flags and drives the hand that loops along the hint path. A check
 * first looks for its marker key, then asks hintPath for the points and passes them to
 * ShowHandPath. The hand keeps looping until Hidetutorial kills its tween.
 */
#include "game/core/TutorialManager.hpp"

#include <string>

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/tween/Tweens.hpp"

namespace game {

FR_REGISTER(TutorialManager) {
    t.field("handObj", &TutorialManager::handObj)
        .handler("CheckTutorialLevel1", &TutorialManager::CheckTutorialLevel1)
        .handler("CheckTutorialLevel2", &TutorialManager::CheckTutorialLevel2)
        .handler("Hidetutorial", &TutorialManager::Hidetutorial);
}

// Level 53 uses the key "TutorialLv53". The "TutorialLevel1" and "TutorialLevel2" markers tested
// below are separate keys, so setting a flag here does not hold back the hand.
int TutorialManager::Tutorial(int level) { return fr::Prefs::GetInt("TutorialLv" + std::to_string(level), 0); }
void TutorialManager::SetTutorial(int level, int value) { fr::Prefs::SetInt("TutorialLv" + std::to_string(level), value); }

void TutorialManager::Awake() { instance = this; }

void TutorialManager::OnDestroy() {
    // Clears the pointer only if it is still this object, so a manager that woke later stays
    // registered.
    if (instance == this) instance = nullptr;
}

void TutorialManager::CheckTutorialLevel1() { checkMarker(TutorialLevel1, 6.0f); }
void TutorialManager::CheckTutorialLevel2() { checkMarker(TutorialLevel2, 4.0f); }

void TutorialManager::checkMarker(const char* key, float seconds) {
    // The key's presence is what counts, whatever value it holds.
    if (fr::Prefs::HasKey(key)) return;
    std::vector<fr::Vec3> path = hintPath ? hintPath() : std::vector<fr::Vec3>{};
    if (path.empty()) {
        fr::log::err("tutorial hand: the current level has no hint dots");
        return;
    }
    ShowHandPath(path, seconds);
}

void TutorialManager::ShowHandPath(const std::vector<fr::Vec3>& path, float seconds) {
    if (!handObj || path.empty()) return;
    handObj->SetActive(true);
    fr::Transform& hand = handObj->transform();
    // Drops the previous endless tween first; otherwise a repeated call would leave two of them
    // moving the same hand.
    fr::tw::Kill(&hand);
    hand.setPosition(path.front());
    fr::tw::Path(hand, path, seconds)->SetEase(fr::Ease::Linear).SetLoops(-1, fr::LoopType::Restart);
}

void TutorialManager::Hidetutorial() {
    if (!handObj) return;
    fr::tw::Kill(&handObj->transform());
    handObj->SetActive(false);
}

}  // namespace game
