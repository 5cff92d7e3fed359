/*
 * Runs the level selection list: it builds the entries, serves cells to the recycling scroller and
 * chooses the row to show. The entries in _data are level rows followed by one footer, and the
 * scroller asks for their number, size and view through the delegate methods. Opening goes in a
 * fixed order: show the container, close the play bar, make sure data and delegate exist, reload,
 * then jump. The jump comes last because it addresses entries by their index in the reloaded list.
 */
#include "game/ui/ListLevel.hpp"

#include "engine/data/Registry.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/LevelCellView.hpp"
#include "game/ui/UIController.hpp"

namespace game {

FR_REGISTER(ListLevel) {
    t.field("container", &ListLevel::container)
        .field("scroller", &ListLevel::scroller)
        .field("rowCellTemplate", &ListLevel::rowCellTemplate)
        .field("footerCellTemplate", &ListLevel::footerCellTemplate)
        .field("numberOfCellsPerRow", &ListLevel::numberOfCellsPerRow)
        .handler("OnClose", &ListLevel::OnClose)
        .handler("OnBeginDrag", &ListLevel::OnBeginDrag);
}

// Rounds up, so an odd total still gets a row for its last level: 7 levels make 4 rows.
int ListLevel::RowCount() { return (SectionSettings::TotalLevel + 1) / 2; }

void ListLevel::buildData() {
    _data.clear();
    for (int r = 1; r <= RowCount(); ++r) {
        auto row = std::make_unique<RowData>();
        row->idRow = r;
        _data.push_back(std::move(row));
    }
    _data.push_back(std::make_unique<FooterData>());
}

void ListLevel::reload() {
    if (scroller) scroller->ReloadData(0);
}

void ListLevel::Start() {
    if (scroller) {
        scroller->setDelegate(this);
        // The page-turn sound starts with a drag of the list.
        if (fr::ScrollRect* sr = scroller->scrollRect()) {
            // The scroll view keeps this callback, so it holds a checked reference and does
            // nothing once the list is gone.
            fr::Ref<ListLevel> self(this);
            sr->onBeginDrag.push_back([self] {
                if (self) self->OnBeginDrag();
            });
        }
    }
    buildData();
    reload();
    // A hidden list is not positioned here; OnOpen does that when it is shown.
    if (scroller && scroller->gameObject()->activeInHierarchy()) JumpToData(true, false);
}

void ListLevel::OnOpen(bool scrollToFirst, bool firstOpen) {
    if (container) {
        container->SetActive(true);
        container->transform().setLocalPosition({0, 0, 0});
    }
    if (auto* ui = UIController::instance) {
        if (ui->gamePlay) ui->gamePlay->OnClose();
        ui->ResetZoomSetting();
    }
    // OnOpen also works before Start has run: it fills in the entries and the delegate if they are
    // missing.
    if (_data.empty()) buildData();
    if (scroller && !scroller->delegate()) scroller->setDelegate(this);
    reload();
    JumpToData(firstOpen, scrollToFirst);
}

void ListLevel::OnClose() {
    if (container) container->SetActive(false);
}

void ListLevel::OnBeginDrag() {
    if (SoundManager::instance) SoundManager::instance->PlayNextPageLevel();
}

// The first opening aims at the furthest level reached, scrollToFirst at the top, and otherwise
// the level being played is the target. Levels count from 1 and rows from 0, so with two per row
// level 11 is in row (11 - 1) / 2 = 5.
void ListLevel::JumpToData(bool firstOpen, bool scrollToFirst) {
    int n = numberOfCellsPerRow > 0 ? numberOfCellsPerRow : 2;
    int lastRow = (SectionSettings::TotalLevel - 1) / n;
    int row = 0;
    float offset = 0.5f;
    if (firstOpen) {
        row = (SectionSettings::LastLevel() - 1) / n;
        // Within the last three rows the target becomes the last row, with offset 1 instead of
        // 0.5. With lastRow 24, row 21 keeps its place while row 22 turns into 24.
        if (lastRow - row < 3) {
            row = lastRow;
            offset = 1;
        }
    } else if (scrollToFirst) {
        row = 0;
    } else {
        int current = GameController::instance ? GameController::instance->currentLevelID : SectionSettings::CurrentLevel();
        row = (current - 1) / n;
        if (!(lastRow - row > 2)) {
            row = lastRow;
            offset = 1;
        }
    }
    targetRow_ = row;
    targetOffset_ = offset;
    if (scroller) scroller->JumpToDataIndex(row, offset, offset, true);
}

int ListLevel::GetNumberOfCells(fr::RecyclingList&) { return int(_data.size()); }

float ListLevel::GetCellViewSize(fr::RecyclingList&, int) { return kCellSize; }

fr::CellView* ListLevel::GetCellView(fr::RecyclingList& list, int dataIndex, int) {
    int n = numberOfCellsPerRow;
    // The type of the entry, not its index, tells a row from the footer; an index out of range
    // also falls through to the footer.
    bool isRow = dataIndex >= 0 && dataIndex < int(_data.size()) && dynamic_cast<RowData*>(_data[size_t(dataIndex)].get());
    if (isRow) {
        fr::CellView* v = list.GetCellView(rowCellTemplate);
        if (!v) return nullptr;
        // Index 3 with two per row is named "Cell 7 to 8". LevelCellView numbers its levels by its
        // own button count, so numberOfCellsPerRow has to match the row prefab.
        v->gameObject()->name = "Cell " + std::to_string(dataIndex * n + 1) + " to " + std::to_string(dataIndex * n + n);
        if (auto* row = dynamic_cast<LevelCellView*>(v)) row->SetData(_data, dataIndex);
        return v;
    }
    fr::CellView* v = list.GetCellView(footerCellTemplate);
    if (v) v->gameObject()->name = "[CrossAds]";
    return v;
}

}  // namespace game
