// The recycling list: bounded views bound to the right cells while
// scrolling, jump offsets, and dragging with inertia and elastic ends.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/RecyclingList.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace fr {
namespace {

using test::UiScene;

class NumberCell : public CellView {
public:
    int shown = -1;  // what the delegate bound
};

struct Rows : RecyclingListDelegate {
    int count = 52;
    float size = 275;
    int binds = 0;
    int GetNumberOfCells(RecyclingList&) override { return count; }
    float GetCellViewSize(RecyclingList&, int) override { return size; }
    CellView* GetCellView(RecyclingList& list, int dataIndex, int) override {
        auto* v = static_cast<NumberCell*>(list.GetCellView("row", [](Transform* parent) -> CellView* {
            GameObject* g = GameObject::Create("Row", parent);
            g->transform().setRect({{400, 100}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
            g->AddComponent<test::RectGraphic>();
            return g->AddComponent<NumberCell>();
        }));
        v->shown = dataIndex;
        v->gameObject()->name = "Row " + std::to_string(dataIndex);
        ++binds;
        return v;
    }
};

class RecyclingListTest : public ::testing::Test {
protected:
    UiScene scene;
    Rows rows;
    GameObject* listObject = nullptr;
    RecyclingList* list = nullptr;

    // A 400 x 1000 list centred on the screen: screen y 140 (top) to 1140.
    void SetUp() override {
        listObject = scene.rect("List", 0, 0, 400, 1000);
        listObject->AddComponent<ScrollRect>();
        list = listObject->AddComponent<RecyclingList>();
        list->setDelegate(&rows);
    }

    std::set<int> expectedVisible(float p) const {
        std::set<int> s;
        for (int i = 0; i < list->numberOfCells(); ++i)
            if (list->cellStart(i) < p + list->viewSize() && list->cellStart(i) + list->cellSize(i) > p) s.insert(i);
        return s;
    }
};

TEST_F(RecyclingListTest, OnlyVisibleCellsHaveViewsAndEachShowsItsOwnIndex) {
    list->ReloadData();
    int mostVisible = 0;
    for (float p = 0; p <= list->scrollSize() + 60; p += 53) {
        list->setScrollPosition(p);
        float at = list->scrollPosition();
        std::set<int> want = expectedVisible(at), got;
        mostVisible = std::max(mostVisible, int(want.size()));
        for (CellView* v : list->activeCellViews()) {
            got.insert(v->dataIndex);
            EXPECT_EQ(static_cast<NumberCell*>(v)->shown, v->dataIndex);
            EXPECT_TRUE(v->gameObject()->activeInHierarchy());
            EXPECT_FLOAT_EQ(v->transform().anchoredPosition().y, -list->cellStart(v->dataIndex));
        }
        ASSERT_EQ(got, want) << "at " << at;
        EXPECT_LE(list->createdCellViews(), mostVisible + 2) << "at " << at;
    }
    EXPECT_FLOAT_EQ(list->scrollPosition(), list->scrollSize());  // clamped at the end
    EXPECT_EQ(list->cellViewAt(51)->gameObject()->name, "Row 51");
    EXPECT_EQ(mostVisible, 5);

    // Reload rebinds what is visible; refresh reaches every bound view.
    int before = rows.binds;
    list->ReloadData();
    EXPECT_EQ(list->scrollPosition(), 0);
    EXPECT_EQ(rows.binds - before, 4);
    EXPECT_LE(list->createdCellViews(), mostVisible + 2);
}

TEST_F(RecyclingListTest, JumpPlacesThePointOfTheCellAtThePointOfTheView) {
    list->spacing = 10;
    list->ReloadData();
    const float view = list->viewSize(), slot = rows.size + 10;
    struct Case {
        int row;
        float scroller, cell, expected;
    };
    const Case cases[] = {
        {20, 0.5f, 0.5f, 20 * slot + rows.size / 2 - view / 2},  // the row's centre at the view's centre
        {50, 1, 1, 50 * slot + rows.size + 5 - view},            // the row (and half the gap) at the bottom
        {10, 0, 0, 10 * slot - 5},                               // the row's top (less half the gap) at the top
        {0, 0.5f, 0.5f, 0},                                      // never past the start
        {51, 0, 0, list->scrollSize()},                          // nor past the end
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.row);
        list->JumpToDataIndex(c.row, c.scroller, c.cell);
        EXPECT_NEAR(list->scrollPosition(), c.expected, 0.01f);
        EXPECT_NE(list->cellViewAt(c.row), nullptr);
    }
    // With offset 1 the row ends just above the view's bottom (screen y 1140) by half the gap.
    list->JumpToDataIndex(50, 1, 1);
    UiScene::frame();
    EXPECT_EQ(EventSystem::current()->Raycast({360, 1137})->name, "List");
    GameObject* g = EventSystem::current()->Raycast({360, 1133});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->name, "Row 50");
}

TEST_F(RecyclingListTest, AFlingKeepsGoingAndTheEndsSpringBack) {
    list->ReloadData();
    int begins = 0, bound = 0;
    list->scrollRect()->onBeginDrag.push_back([&] { ++begins; });
    listObject->Bind("beginDrag", [&] { ++bound; });

    auto drag = [&](float fromY, float toY, int frames) {
        Input::injectFingerDown(FingerSource::Device, 1, {360, fromY});
        UiScene::frame();
        for (int f = 1; f <= frames; ++f) {
            Input::injectFingerMove(FingerSource::Device, 1, {360, fromY + (toY - fromY) * float(f) / float(frames)});
            UiScene::frame();
        }
        Input::injectFingerUp(FingerSource::Device, 1, {360, toY});
        UiScene::frame();
    };

    drag(900, 500, 12);  // upwards: the list scrolls down
    float released = list->scrollPosition();
    EXPECT_GT(released, 300);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(bound, 1);
    UiScene::frame(10);
    EXPECT_GT(list->scrollPosition(), released + 100);  // inertia carries on
    UiScene::frame(600);
    float rest = list->scrollPosition();
    EXPECT_EQ(list->scrollRect()->velocity(), Vec2{});
    UiScene::frame(10);
    EXPECT_EQ(list->scrollPosition(), rest);

    // Pulling the top end down stretches it less than the finger moved; it springs back.
    list->setScrollPosition(0);
    Input::injectFingerDown(FingerSource::Device, 1, {360, 300});
    UiScene::frame();
    for (int f = 1; f <= 10; ++f) {
        Input::injectFingerMove(FingerSource::Device, 1, {360, 300 + 30.0f * float(f)});
        UiScene::frame();
    }
    float stretched = list->scrollPosition();
    EXPECT_LT(stretched, -20);
    EXPECT_GT(stretched, -270);
    Input::injectFingerUp(FingerSource::Device, 1, {360, 600});
    UiScene::frame(120);
    EXPECT_NEAR(list->scrollPosition(), 0, 0.5f);
    EXPECT_EQ(begins, 2);
}

}  // namespace
}  // namespace fr
