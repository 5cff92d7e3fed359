// Raycast order, delivery to the nearest handler, click versus drag, and
// bindings with an argument from a data file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/data/Loader.hpp"
#include "engine/data/Registry.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace fr {

// A handler target for bindings in data files.
class EventProbe : public Component {
public:
    static inline std::vector<std::string> calls;
    static inline std::vector<Vec2> positions;
    void Hit(int n) {
        calls.push_back(gameObject()->name + ":" + std::to_string(n));
        positions.push_back(EventSystem::current()->currentEvent()->position);
    }
    void Tap() { calls.push_back(gameObject()->name + ":tap"); }
};

FR_REGISTER(EventProbe) { t.handler("Hit", &EventProbe::Hit).handler("Tap", &EventProbe::Tap); }

namespace {

using test::UiScene;

class EventSystemTest : public ::testing::Test {
protected:
    UiScene scene;
    std::vector<std::string> log;

    void record(GameObject* g, std::initializer_list<const char*> events) {
        for (const char* e : events) g->Bind(e, [this, g, e] { log.push_back(g->name + "." + e); });
    }
    // One finger: down, moves (one a frame), up; screen pixels.
    void gesture(Vec2 from, std::vector<Vec2> moves) {
        Input::injectFingerDown(FingerSource::Device, 1, from);
        UiScene::frame();
        Vec2 at = from;
        for (Vec2 m : moves) {
            at = m;
            Input::injectFingerMove(FingerSource::Device, 1, m);
            UiScene::frame();
        }
        Input::injectFingerUp(FingerSource::Device, 1, at);
        UiScene::frame();
    }
    std::string raycastName(float x, float y) {
        GameObject* g = EventSystem::current()->Raycast(UiScene::screenOf(x, y));
        return g ? g->name : "none";
    }
};

TEST_F(EventSystemTest, RaycastFindsTheTopmostGraphicInDrawOrder) {
    GameObject* back = scene.rect("Back", 0, 0, 400, 400);
    GameObject* child = scene.rect("Child", -100, 0, 100, 100, back);
    scene.rect("Front", 100, 0, 200, 200);
    GameObject* hidden = scene.rect("Hidden", 0, -150, 100, 100);
    GameObject* ghost = scene.rect("Ghost", 0, 150, 100, 100);
    ghost->GetComponent<test::RectGraphic>()->rays = false;
    hidden->SetActive(false);
    // A button folded away to scale 0 (before it pops out) covers no point.
    GameObject* folded = scene.rect("Folded", 150, -150, 100, 100, nullptr, false);
    folded->AddComponent<Image>();
    folded->transform().setLocalScale({0, 0, 1});

    EXPECT_EQ(raycastName(-100, 0), "Child");  // a child draws over its parent
    EXPECT_EQ(raycastName(100, 0), "Front");   // a later sibling draws over earlier ones
    EXPECT_EQ(raycastName(-150, 150), "Back");
    EXPECT_EQ(raycastName(0, 150), "Back");   // a graphic that takes no rays is not hit
    EXPECT_EQ(raycastName(0, -150), "Back");  // nor an inactive one
    EXPECT_EQ(raycastName(300, 300), "none");
    EXPECT_EQ(raycastName(150, -150), "Back");  // not the folded button over it

    auto all = EventSystem::current()->RaycastAll(UiScene::screenOf(150, 50));
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->name, "Front");
    EXPECT_EQ(all[1]->name, "Back");

    // The layer filter only counts hits on the asked layers.
    child->layer = 5;
    Vec2 p = UiScene::screenOf(-100, 0);
    EXPECT_TRUE(EventSystem::IsPointOverLayer(p, 1u << 5));
    EXPECT_FALSE(EventSystem::IsPointOverLayer(UiScene::screenOf(100, 0), 1u << 5));
    EXPECT_TRUE(EventSystem::IsPointOverLayer(UiScene::screenOf(100, 0), 1u << 0));

    // Pointer queries follow the primary pointer and each finger.
    Input::injectFingerDown(FingerSource::Device, 3, p);
    UiScene::frame();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject(0));
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject(1));
    EXPECT_TRUE(EventSystem::current()->IsPointerOverLayer(0, 1u << 5));
    Input::injectFingerUp(FingerSource::Device, 3, UiScene::screenOf(300, 300));
    UiScene::frame();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

TEST_F(EventSystemTest, EventsGoToTheNearestObjectThatBindsThem) {
    GameObject* panel = scene.rect("Panel", 0, 0, 600, 600, nullptr, false);
    GameObject* row = scene.rect("Row", 0, 0, 400, 200, panel, false);
    GameObject* icon = scene.rect("Icon", 0, 0, 100, 100, row);
    record(panel, {"click", "down", "up"});
    record(row, {"click"});
    (void)icon;

    gesture(UiScene::screenOf(0, 0), {});
    // Down and up go to the panel, the only one binding them; the click to the row.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.down", "Panel.up", "Row.click"}));
}

TEST_F(EventSystemTest, AnObjectWithItsPointerEventsOffBindsNothingButStillCoversWhatIsBelow) {
    GameObject* panel = scene.rect("Panel", 0, 0, 600, 600, nullptr, false);
    GameObject* plug = scene.rect("Plug", 0, 0, 100, 100, panel);
    GameObject* below = scene.rect("Below", 0, 0, 100, 100);
    below->transform().SetAsFirstSibling();  // drawn first, under the plug
    record(panel, {"click"});
    record(plug, {"click", "beginDrag", "drag", "endDrag"});
    record(below, {"click"});
    Vec2 at = UiScene::screenOf(0, 0);

    plug->SetPointerEventsEnabled(false);
    gesture(at, {});
    gesture(at, {at + Vec2{40, 0}});
    // The click climbs to the panel; the drag finds no one; nothing reaches below.
    EXPECT_EQ(log, (std::vector<std::string>{"Panel.click"}));
    EXPECT_EQ(raycastName(0, 0), "Plug");

    log.clear();
    plug->SetPointerEventsEnabled(true);
    gesture(at, {});
    EXPECT_EQ(log, (std::vector<std::string>{"Plug.click"}));
}

TEST_F(EventSystemTest, MovingPastTheThresholdStartsADragAndCancelsTheClick) {
    struct Case {
        float move;
        bool click;
        bool drag;
    };
    for (Case c : {Case{9, true, false}, Case{10, true, false}, Case{11, false, true}}) {
        SCOPED_TRACE(c.move);
        log.clear();
        Engine::reset();
        UiScene s2;
        GameObject* item = s2.rect("Item", 0, 0, 200, 200);
        record(item, {"down", "up", "click", "beginDrag", "drag", "endDrag"});
        Vec2 start = UiScene::screenOf(0, 0);
        // Two steps so the crossing frame and a later drag frame are both seen.
        gesture(start, {start + Vec2{c.move * 0.6f, 0}, start + Vec2{c.move, 0}});
        auto has = [&](const char* e) { return std::find(log.begin(), log.end(), std::string("Item.") + e) != log.end(); };
        EXPECT_EQ(has("click"), c.click);
        EXPECT_EQ(has("beginDrag"), c.drag);
        EXPECT_EQ(has("endDrag"), c.drag);
        EXPECT_TRUE(has("down"));
        EXPECT_TRUE(has("up"));
        if (c.drag) {
            EXPECT_EQ(log, (std::vector<std::string>{"Item.down", "Item.beginDrag", "Item.drag", "Item.up", "Item.endDrag"}));
        }
    }
}

TEST_F(EventSystemTest, AClickNeedsThePressAndReleaseOnTheSameObject) {
    GameObject* a = scene.rect("A", -150, 0, 100, 100);
    GameObject* b = scene.rect("B", 150, 0, 100, 100);
    record(a, {"click", "up"});
    record(b, {"click", "up"});
    // Released over B without dragging (the mouse jumps there in one event).
    Input::injectMouseButton(0, true, UiScene::screenOf(-150, 0));
    UiScene::frame();
    Input::injectMouseButton(0, false, UiScene::screenOf(150, 0));
    UiScene::frame();
    EXPECT_EQ(log, (std::vector<std::string>{"A.up"}));

    log.clear();
    Input::injectMouseButton(0, true, UiScene::screenOf(150, 0));
    UiScene::frame();
    Input::injectMouseButton(0, false, UiScene::screenOf(152, 0));
    UiScene::frame();
    EXPECT_EQ(log, (std::vector<std::string>{"B.up", "B.click"}));
}

TEST_F(EventSystemTest, DragEventsReachAPointerHandlerAboveTheHitObject) {
    struct Dragger : Component, PointerHandler {
        std::vector<std::string> seen;
        Vec2 lastDelta;
        unsigned pointerEvents() const override {
            return pointerBit(PointerEvent::BeginDrag) | pointerBit(PointerEvent::Drag) | pointerBit(PointerEvent::EndDrag);
        }
        void OnBeginDrag(PointerEventData& e) override {
            seen.push_back("begin");
            EXPECT_TRUE(e.dragging);
        }
        void OnDrag(PointerEventData& e) override {
            seen.push_back("drag");
            lastDelta = e.delta;
        }
        void OnEndDrag(PointerEventData&) override { seen.push_back("end"); }
    };
    GameObject* list = scene.rect("List", 0, 0, 400, 600, nullptr, false);
    auto* d = list->AddComponent<Dragger>();
    GameObject* cell = scene.rect("Cell", 0, 0, 400, 100, list);
    record(cell, {"click"});
    Vec2 s = UiScene::screenOf(0, 0);
    gesture(s, {s + Vec2{0, 20}, s + Vec2{0, 50}});
    EXPECT_EQ(d->seen, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
    EXPECT_EQ(d->lastDelta, (Vec2{0, 30}));
    EXPECT_TRUE(log.empty());  // the drag cancelled the cell's click
}

TEST_F(EventSystemTest, BindingsWithAnArgumentFromADataFileReachTheirHandler) {
    EventProbe::calls.clear();
    EventProbe::positions.clear();
    Json doc = Json::parse(R"json({
        "name": "Board", "components": [{"type": "EventProbe"}],
        "rect": {"size": [600, 600]},
        "children": [
            {"name": "Left", "rect": {"size": [200, 200]}, "anchoredPosition": [-150, 0],
             "events": {"click": "EventProbe.Hit(3)"}},
            {"name": "Right", "rect": {"size": [200, 200]}, "anchoredPosition": [150, 0],
             "events": {"click": ["EventProbe.Hit(7)", "EventProbe.Tap"]}}
        ]})json");
    GameObject* board = Loader::Instantiate(doc, &scene.canvas->transform(), "board.json");
    ASSERT_NE(board, nullptr);
    for (const char* n : {"Left", "Right"}) board->Find(n)->AddComponent<test::RectGraphic>();

    gesture(UiScene::screenOf(-150, 0), {});
    gesture(UiScene::screenOf(150, 10), {});
    // The handler lives on Board; each binding finds it above its own object.
    EXPECT_EQ(EventProbe::calls, (std::vector<std::string>{"Board:3", "Board:7", "Board:tap"}));
    ASSERT_EQ(EventProbe::positions.size(), 2u);
    EXPECT_EQ(EventProbe::positions[1], UiScene::screenOf(150, 10));
}

TEST_F(EventSystemTest, TwoFingersPressTwoObjectsWhenMultiTouchIsOn) {
    GameObject* a = scene.rect("A", -150, 0, 100, 100);
    GameObject* b = scene.rect("B", 150, 0, 100, 100);
    record(a, {"down"});
    record(b, {"down"});
    for (bool multi : {true, false}) {
        log.clear();
        Input::setMultiTouchEnabled(multi);
        Input::injectFingerDown(FingerSource::Device, 1, UiScene::screenOf(-150, 0));
        Input::injectFingerDown(FingerSource::Device, 2, UiScene::screenOf(150, 0));
        UiScene::frame();
        Input::injectFingerUp(FingerSource::Device, 1, UiScene::screenOf(-150, 0));
        Input::injectFingerUp(FingerSource::Device, 2, UiScene::screenOf(150, 0));
        UiScene::frame(2);
        EXPECT_EQ(log.size(), multi ? 2u : 1u);
        EXPECT_EQ(EventSystem::current()->activePointerCount(), 0u);
    }
}

}  // namespace
}  // namespace fr

#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/RectMask.hpp"

namespace fr {
namespace {

TEST_F(EventSystemTest, ButtonsGroupsAndMasksShapeWhatAPointerReaches) {
    GameObject* ok = scene.rect("Ok", -200, 0, 150, 150);
    auto* button = ok->AddComponent<Button>();
    int clicks = 0;
    button->onClick.push_back([&] { ++clicks; });
    record(ok, {"click"});

    // Held: pressed look; released on it: onClick and the binding.
    Input::injectFingerDown(FingerSource::Device, 1, UiScene::screenOf(-200, 0));
    UiScene::frame();
    EXPECT_TRUE(button->pressed());
    Input::injectFingerUp(FingerSource::Device, 1, UiScene::screenOf(-200, 0));
    UiScene::frame();
    EXPECT_FALSE(button->pressed());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"Ok.click"}));

    // Not interactable: neither onClick nor the click binding.
    button->interactable = false;
    gesture(UiScene::screenOf(-200, 0), {});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(log.size(), 1u);
    EXPECT_FALSE(button->pressed());

    // A group that blocks no rays lets the pointer through to what lies below.
    GameObject* under = scene.rect("Under", 200, 0, 200, 200);
    GameObject* group = scene.rect("Group", 200, 0, 200, 200, nullptr, false);
    scene.rect("Cover", 0, 0, 200, 200, group);
    auto* cg = group->AddComponent<CanvasGroup>();
    EXPECT_EQ(raycastName(200, 0), "Cover");
    cg->blocksRaycasts = false;
    EXPECT_EQ(raycastName(200, 0), "Under");
    (void)under;

    // A mask clips the hit area of what it holds.
    GameObject* view = scene.rect("View", 0, 400, 200, 100, nullptr, false);
    view->AddComponent<RectMask>();
    scene.rect("Tall", 0, 0, 200, 300, view);
    EXPECT_EQ(raycastName(0, 400), "Tall");
    EXPECT_EQ(raycastName(0, 520), "none");
}

}  // namespace
}  // namespace fr
