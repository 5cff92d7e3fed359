// The level list: 51 rows of two and a footer, the looks of the cells for the
// stored progress, where the list opens, and playing a level from it.
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/ui/LevelCellView.hpp"
#include "tests/game/ui/ScreensFixture.hpp"

namespace screenstest {
namespace {

using game::LevelRowCellView;
using game::SectionSettings;
using Look = LevelRowCellView::Look;

class ListLevelTest : public ScreensTest {
protected:
    // The bound cell of `level`, or null when its row is not on screen.
    LevelRowCellView* cellOf(int level) {
        // The scroller's active views can include the footer, which is no LevelCellView and is
        // skipped by the cast. The container check leaves out a cell that is hidden, such as the
        // second one in the row of level 101.
        for (fr::CellView* v : list().scroller->activeCellViews())
            if (auto* row = dynamic_cast<game::LevelCellView*>(v))
                for (LevelRowCellView* c : row->rowCellViews)
                    if (c->ID == level && c->container->activeSelf()) return c;
        return nullptr;
    }
    // Where the centre of row `r` sits in the view, as a fraction of its height from the top.
    float rowFraction(int r, float at = 0.5f) {
        auto* s = list().scroller;
        // `at` picks the point within the row, 0 for its top edge and 1 for its bottom edge. The
        // result is 0 at the top of the view and 1 at its bottom, so a centred row gives 0.5 with
        // the default `at`.
        return (s->cellStart(r) + at * s->cellSize(r) - s->scrollPosition()) / s->viewSize();
    }
};

TEST_F(ListLevelTest, EntriesAreFiftyOneRowsAndAFooter) {
    start(2);
    // 101 levels in pairs make 50 full rows and one with a single level, 51 in all; the footer is
    // the 52nd entry, at index 51.
    EXPECT_EQ(list().GetNumberOfCells(*list().scroller), 52);
    EXPECT_FLOAT_EQ(list().GetCellViewSize(*list().scroller, 51), 275);
    EXPECT_NE(dynamic_cast<game::FooterData*>(list()._data.back().get()), nullptr);
}

TEST_F(ListLevelTest, LooksFollowTheStoredProgress) {
    struct Case {
        int last;
        bool winAll;
        int id;
        Look look;
    };
    // Levels below the stored one are passed and those above it locked. For level 101 no later
    // level can show that it was won, so winAll alone turns it from Current to Passed.
    for (Case c : {Case{1, false, 1, Look::Current}, Case{1, false, 2, Look::Locked}, Case{37, false, 36, Look::Passed},
                   Case{37, false, 37, Look::Current}, Case{37, false, 38, Look::Locked}, Case{101, false, 101, Look::Current},
                   Case{101, true, 101, Look::Passed}, Case{101, true, 100, Look::Passed}}) {
        // LookOf is static and works from the stored settings, so this test needs neither a start
        // nor an open list.
        SectionSettings::SetLastLevel(c.last);
        SectionSettings::SetIsWinAll(c.winAll);
        EXPECT_EQ(LevelRowCellView::LookOf(c.id), c.look) << "last " << c.last << " winAll " << c.winAll << " id " << c.id;
    }
}

TEST_F(ListLevelTest, FirstOpenTargetsTheFurthestLevel) {
    struct Case {
        int last;
        int row;
        float offset;
        bool winAll;
    };
    // A level's row is (level - 1) / 2 rounded down: 94 gives row 46, which is centred. 97 gives
    // row 48, too near the end, so the target becomes the last level row, 50, with its bottom edge
    // at the bottom of the view (offset 1).
    for (Case c : {Case{1, 0, 0.5f, false}, Case{94, 46, 0.5f, false}, Case{97, 50, 1.0f, false}, Case{101, 50, 1.0f, false},
                   Case{101, 50, 1.0f, true}}) {
        start(2);
        SectionSettings::SetLastLevel(c.last);
        SectionSettings::SetIsWinAll(c.winAll);
        // With the second argument true the target comes from the stored last level, not from
        // level 2, which was just started.
        list().OnOpen(false, true);
        frtest::steps(1);
        EXPECT_EQ(list().targetRow(), c.row) << "last " << c.last;
        EXPECT_FLOAT_EQ(list().targetOffset(), c.offset) << "last " << c.last;
        if (c.row > 0)  // the first row cannot come lower than the top of the list
            EXPECT_NEAR(rowFraction(c.row, c.offset), c.offset, 0.01f) << "last " << c.last;
        else EXPECT_FLOAT_EQ(list().scroller->scrollPosition(), 0);
        LevelRowCellView* cell = cellOf(c.last);
        ASSERT_NE(cell, nullptr) << "the furthest level is on screen, last " << c.last;
        // Only the last case has nothing left to play, so its cell has the passed picture and no
        // playing mark.
        bool passed = c.last == 101 && c.winAll;
        EXPECT_EQ(cell->bgImage->sprite, passed ? cell->spritePass : cell->SpriteProcessing);
        EXPECT_EQ(cell->playingObj->activeSelf(), !passed);
        EXPECT_EQ(cell->itemLevelIdText->text, "LV " + std::to_string(c.last));
        EXPECT_TRUE(cell->button->interactable);
    }
}

TEST_F(ListLevelTest, LevelOneHundredOneSitsAloneInTheLastRow) {
    start(2);
    // Any progress below 101 would do: it keeps level 101 locked for the checks on the lock and
    // the button.
    SectionSettings::SetLastLevel(40);
    list().OnOpen(true, false);
    // Only rows in or near the view have cell views, so the list must be scrolled here before rows
    // 50 and 51 can be looked up.
    list().scroller->JumpToDataIndex(50, 0.5f, 0.5f);
    frtest::steps(1);
    auto* row = dynamic_cast<game::LevelCellView*>(list().scroller->cellViewAt(50));
    ASSERT_NE(row, nullptr);
    // The name is made from the pair of numbers the row stands for, though there is no level 102;
    // its cell is only hidden.
    EXPECT_EQ(row->gameObject()->name, "Cell 101 to 102");
    EXPECT_TRUE(row->rowCellViews[0]->container->activeSelf());
    EXPECT_FALSE(row->rowCellViews[1]->container->activeSelf());
    EXPECT_TRUE(row->rowCellViews[0]->lockObj->activeSelf());
    EXPECT_FALSE(row->rowCellViews[0]->button->interactable) << "locked levels cannot be tapped";
    EXPECT_EQ(list().scroller->cellViewAt(51)->gameObject()->name, "[CrossAds]");
}

TEST_F(ListLevelTest, BackFromLevelThirtyCentresRowFourteen) {
    start(2);
    SectionSettings::SetLastLevel(80);
    // Set by hand without loading the level. (30 - 1) / 2 gives row 14, while the stored level 80
    // would give row 39, so the target shows which of the two was used.
    gc().currentLevelID = 30;
    ui().gamePlay->OnClickSelectLevel();
    wait(0.55);
    EXPECT_TRUE(list().isOpen());
    EXPECT_EQ(list().targetRow(), 14);
    EXPECT_NEAR(rowFraction(14), 0.5f, 0.01f);
    EXPECT_EQ(ui().currentState, game::UIController::State::None);
    EXPECT_EQ(count("BackButtonClick"), 1);
    EXPECT_EQ(gc().currentLevelPrefab, nullptr);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 2) << "nothing is stored";
}

TEST_F(ListLevelTest, BackNearTheEndShowsTheLastRowAtTheBottom) {
    start(2);
    gc().currentLevelID = 98;  // row 48
    list().OnOpen(false, false);
    // Row 48 is not centred: as for level 97 on first opening, the target moves to the last level
    // row.
    EXPECT_EQ(list().targetRow(), 50);
    EXPECT_FLOAT_EQ(list().targetOffset(), 1);
}

TEST_F(ListLevelTest, TappingAnUnlockedLevelPlaysIt) {
    start(2);
    // Makes level 4 one that is already passed, and puts its row close to that of level 6, which
    // the list opens on, so that cellOf can find it.
    SectionSettings::SetLastLevel(6);
    list().OnOpen(false, true);
    frtest::steps(1);
    LevelRowCellView* cell = cellOf(4);
    ASSERT_NE(cell, nullptr);
    // Calls the handler directly, with no frame stepped afterwards: the list must be closed and
    // the level loaded by the time it returns.
    cell->OnLevelButtonClick();
    EXPECT_EQ(count("Click"), 1);
    EXPECT_EQ(count("LoadLevel"), 1);
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(gc().currentLevelID, 4);
    EXPECT_TRUE(ui().gamePlay->gameObject()->activeSelf());
    EXPECT_EQ(ui().currentState, game::UIController::State::Play);
    EXPECT_EQ(SectionSettings::CurrentLevel(), 2) << "nothing is stored";
}

}  // namespace
}  // namespace screenstest
