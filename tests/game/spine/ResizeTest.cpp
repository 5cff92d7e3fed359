// A window of any size and shape: the game keeps its 9:16 area whole inside
// the window, and a finger on an object's place in the window still hits it,
// after resizes both ways and back.
#include <SDL.h>

#include "engine/render/Camera.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace spinetest {
namespace {

class ResizeTest : public SpineTest {
protected:
    void TearDown() override {
        fr::Screen::setSize(720, 1280);
        SpineTest::TearDown();
    }
    // Where a world point shows in the window, in window pixels.
    static fr::Vec2 windowPixel(fr::Vec3 world) {
        fr::Vec2 s = fr::Camera::main()->WorldToScreenPoint(world);
        return {s.x + float(fr::Screen::originX()), s.y + float(fr::Screen::originY())};
    }
    // A finger put down at a window pixel, as SDL reports it (a fraction of the window).
    static void fingerAt(fr::Vec2 px, SDL_EventType type, SDL_FingerID id) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = px.x / float(fr::Screen::windowWidth());
        e.tfinger.y = px.y / float(fr::Screen::windowHeight());
        fr::Input::handleEvent(e);
    }
};

TEST_F(ResizeTest, TheWholeGameStaysInTheWindowAndTapsStillHit) {
    start(10);
    ASSERT_NE(gc().currentLevel, nullptr);
    fr::GameObject* frog = gc().currentLevelPrefab->Find("PoseBefore/Frog");
    fr::GameObject* canvas = fr::World::get().Find("UICanvas");
    ASSERT_TRUE(frog && canvas);

    struct Case {
        int w, h, areaW, areaH;
    };
    const Case cases[] = {
        {720, 1280, 720, 1280}, {1280, 720, 405, 720}, {900, 1000, 562, 1000}, {2560, 1440, 810, 1440}, {720, 1280, 720, 1280}};
    SDL_FingerID finger = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        fr::Screen::setWindow(c.w, c.h);
        frtest::steps(2);  // the canvases follow the new size
        EXPECT_EQ(fr::Screen::width(), c.areaW);
        EXPECT_EQ(fr::Screen::height(), c.areaH);

        // Every corner of the canvas lies in the window, and the canvas is
        // the whole reference layout.
        const fr::Rect r = canvas->transform().localRect();
        EXPECT_NEAR(r.w, 720, 0.5);
        EXPECT_GE(r.h, 1280 - 0.5);
        for (fr::Vec2 corner : {fr::Vec2{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}}) {
            fr::Vec2 px = windowPixel(canvas->transform().TransformPoint({corner.x, corner.y, 0}));
            EXPECT_GE(px.x, -0.5f);
            EXPECT_LE(px.x, float(c.w) + 0.5f);
            EXPECT_GE(px.y, -0.5f);
            EXPECT_LE(px.y, float(c.h) + 0.5f);
        }
        // The letterbox and the game's area cover the window, without overlap.
        long covered = long(fr::Screen::width()) * fr::Screen::height();
        for (const SDL_Rect& b : fr::render::letterboxBars()) covered += long(b.w) * b.h;
        EXPECT_EQ(covered, long(c.w) * c.h);

        // A finger on the frog's place in the window lands on the frog.
        const fr::Vec2 at = windowPixel(frog->transform().position());
        fingerAt(at, SDL_FINGERDOWN, finger);
        frtest::steps(1);
        ASSERT_EQ(fr::Input::touchCount(), 1);
        const fr::Vec2 seen = fr::Input::GetTouch(0).position;
        EXPECT_EQ(fr::EventSystem::FindHandler(fr::EventSystem::current()->Raycast(seen), fr::PointerEvent::Click), frog)
            << "the finger landed at " << seen.x << ", " << seen.y;
        fingerAt(at, SDL_FINGERUP, finger);
        frtest::steps(1);
        ++finger;
    }
}

}  // namespace
}  // namespace spinetest
