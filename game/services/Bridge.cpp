#include "game/services/Bridge.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Registry.hpp"
#include "game/core/TaskUtil.hpp"

namespace game {

FR_REGISTER(Bridge) {}

const char* positionName(InterstitialPosition p) {
    switch (p) {
        case InterstitialPosition::LoadLevel: return "LoadLevel";
        case InterstitialPosition::NextButtonClick: return "NextButtonClick";
        case InterstitialPosition::ShowWinPopup: return "ShowWinPopup";
        case InterstitialPosition::ShowLose: return "ShowLose";
        case InterstitialPosition::BackButtonClick: return "BackButtonClick";
        case InterstitialPosition::BackToMainMenu: return "BackToMainMenu";
    }
    return "?";
}

Bridge* Bridge::instance() {
    if (published_) return published_;
    for (auto& root : fr::World::get().roots())
        if (auto* b = root->GetComponentInChildren<Bridge>(true)) return published_ = b;
    return nullptr;
}

void Bridge::Awake() {
    if (!published_) published_ = this;
}

void Bridge::OnDestroy() {
    if (published_ == this) published_ = nullptr;
}

void Bridge::ShowReward(std::function<void()> action) {
    fr::log::info("ShowReward");
    TaskUtil::Delay(this, std::move(action), 0);
}

void Bridge::ShowInterstitial() { fr::log::info("ShowInterstitial"); }

void Bridge::ShowInterstitial(InterstitialPosition position) { fr::log::info(positionName(position)); }

std::string Bridge::levelEvent(const std::string& prefix, int lv) {
    return prefix + (lv < 10 ? "0" : "") + std::to_string(lv);
}

void Bridge::SendEventLoadLevel(int lv) { fr::log::info(levelEvent("Load ", lv)); }
void Bridge::SendEventCompleteLevel(int lv) { fr::log::info(levelEvent("Complete ", lv)); }
void Bridge::SendEventWatchHintLevel(int lv) { fr::log::info(levelEvent("Watch Hint ", lv)); }

}  // namespace game
