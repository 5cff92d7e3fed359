/*
 * Fills the cells of the level list and reacts to a tap on a level. LevelCellView turns its row
 * index into level numbers and hands one to each of its buttons, which takes its look from the
 * stored progress and marks, locks or hides itself. A tap on an unlocked level loads it and swaps
 * the list for the play bar. The look is worked out anew on each fill, so RefreshCellView brings a
 * row up to date after progress changed.
 */
#include "game/ui/LevelCellView.hpp"

#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/services/Bridge.hpp"
#include "game/services/CrossAdsEvent.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(LevelRowCellView) {
    t.field("ID", &LevelRowCellView::ID)
        .field("container", &LevelRowCellView::container)
        .field("itemLevelIdText", &LevelRowCellView::itemLevelIdText)
        .field("bgImage", &LevelRowCellView::bgImage)
        .field("spritePass", &LevelRowCellView::spritePass)
        .field("spriteNotPass", &LevelRowCellView::spriteNotPass)
        .field("SpriteProcessing", &LevelRowCellView::SpriteProcessing)
        .field("lockObj", &LevelRowCellView::lockObj)
        .field("doneObj", &LevelRowCellView::doneObj)
        .field("playingObj", &LevelRowCellView::playingObj)
        .field("button", &LevelRowCellView::button)
        .handler("OnLevelButtonClick", &LevelRowCellView::OnLevelButtonClick)
        .handler("SoundLevelClick", &LevelRowCellView::SoundLevelClick);
}

FR_REGISTER(LevelCellView) { t.field("rowCellViews", &LevelCellView::rowCellViews); }

FR_REGISTER(CrossAdsCellView) { t.field("crossAds", &CrossAdsCellView::crossAds); }

// With LastLevel at 8, level 7 is passed, 8 is current and 9 is locked. For the final level that
// comparison cannot tell "reached" from "won", so IsWinAll decides there.
LevelRowCellView::Look LevelRowCellView::LookOf(int id) {
    int L = SectionSettings::LastLevel();
    constexpr int T = SectionSettings::TotalLevel;
    if (id < L || (id == L && L == T && SectionSettings::IsWinAll())) return Look::Passed;
    if (id > L) return Look::Locked;
    return Look::Current;
}

void LevelRowCellView::SetData(const std::vector<std::unique_ptr<Data>>*, int idCell) {
    // The last row can have more buttons than there are levels left. A surplus button hides its
    // container and keeps its previous ID and look.
    bool shown = idCell <= SectionSettings::TotalLevel;
    if (container) container->SetActive(shown);
    if (!shown) return;
    ID = idCell;
    if (itemLevelIdText) itemLevelIdText->text = "LV " + std::to_string(ID);
    look_ = LookOf(ID);
    if (bgImage) {
        bgImage->sprite = look_ == Look::Passed ? spritePass : look_ == Look::Locked ? spriteNotPass : SpriteProcessing;
    }
    if (doneObj) doneObj->SetActive(look_ == Look::Passed);
    if (lockObj) lockObj->SetActive(look_ == Look::Locked);
    if (playingObj) playingObj->SetActive(look_ == Look::Current);
    if (button) button->interactable = look_ != Look::Locked;
}

void LevelRowCellView::OnLevelButtonClick() {
    // The lock is checked here as well, so a call that does not come from the button itself cannot
    // load a locked level.
    if (button && !button->interactable) return;
    fr::log::info("Click");
    Bridge::Interstitial(InterstitialPosition::LoadLevel);
    auto* gc = GameController::instance;
    if (gc) gc->LoadLevel(ID);
    auto* ui = UIController::instance;
    if (ui && ui->listLevel) ui->listLevel->OnClose();
    if (ui && ui->gamePlay) ui->gamePlay->OnOpen();
    if (auto* sm = SoundManager::instance) sm->PlayBackgroundSound(sm->listMusicGamePlay);
}

void LevelRowCellView::SoundLevelClick() {
    if (auto* sm = SoundManager::instance) sm->PlayAudioClip(sm->choiceLevel);
}

void LevelCellView::SetData(const std::vector<std::unique_ptr<Data>>& data, int startingIndex) {
    data_ = &data;
    start_ = startingIndex;
    int n = int(rowCellViews.size());
    // Row index 3 with two buttons gives levels 7 and 8. The step is this cell's own button count,
    // and an empty slot still uses up its number.
    for (int i = 0; i < n; ++i)
        if (rowCellViews[size_t(i)]) rowCellViews[size_t(i)]->SetData(&data, startingIndex * n + i + 1);
}

void LevelCellView::RefreshCellView() {
    // Replays the last SetData. The pointer is borrowed from the list, so that vector has to
    // outlive the cell's use of it.
    if (data_) SetData(*data_, start_);
}

void CrossAdsCellView::Start() {
    if (crossAds) crossAds->ShowCrossAds();
}

}  // namespace game
