#pragma once
// The finger-played levels (drag, wire, zoom, tap) in the real GamePlay scene
// with the UI event system, so bound handlers receive real pointer events.
// Helpers call a level's bound handlers by name, find its objects, and turn
// level positions into the reference-screen pixels of scripted input.
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/data/Registry.hpp"
#include "engine/input/PinchEmulation.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/EventSystem.hpp"
#include "tests/game/spine/SpineFixture.hpp"

namespace leveltest {

class LevelPlayTest : public spinetest::SpineTest {
protected:
    void SetUp() override {
        spinetest::SpineTest::SetUp();
        // While the shared scene is being reworked a private copy can stand in.
        if (const char* d = std::getenv("FENNRIG_TEST_ASSETS")) fr::Resources::setDataDir(d);
        fr::EventSystem::install();
    }
    void TearDown() override {
        fr::Input::setMultiTouchEnabled(false);
        spinetest::SpineTest::TearDown();
    }

    // A fresh visit to level `n` (a replay), loaded by the controller.
    void restart(int n) {
        gc().LoadLevel(n);
        frtest::steps(3);
    }
    game::Level& level() { return *gc().currentLevel; }
    fr::GameObject* find(const std::string& path) {
        fr::GameObject* g = level().gameObject()->Find(path);
        EXPECT_NE(g, nullptr) << path;
        return g;
    }
    fr::Transform& at(const std::string& path) { return find(path)->transform(); }

    // Runs a handler the level file binds, as the event system would.
    void call(const std::string& handler, int arg = INT_MIN) {
        const auto* info = fr::Registry::get().find(typeName());
        ASSERT_NE(info, nullptr) << typeName();
        auto it = info->handlers.find(handler);
        ASSERT_NE(it, info->handlers.end()) << typeName() << "." << handler;
        if (arg == INT_MIN) it->second.call(&level());
        else it->second.callInt(&level(), arg);
    }
    std::string typeName() { return level().gameObject()->name; }

    // Replays assets/levels/<file> and runs `extra` frames after it.
    void replay(const std::string& file, int extra) {
        auto doc = fr::Resources::LoadFile("levels/" + file);
        ASSERT_TRUE(doc) << file;
        ASSERT_TRUE(fr::ScriptedInput::instance().load(*doc, file));
        fr::ScriptedInput::instance().play();
        playOut(extra);
    }

    // Reference-screen pixel of a world point (y down), for scripted input.
    static fr::Vec2 screenOf(fr::Vec3 world) { return fr::Camera::main()->WorldToScreenPoint(world); }
    static std::string px(fr::Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; }
    // A scripted drag from one world point to another, starting now.
    void dragWorld(fr::Vec3 from, fr::Vec3 to, float seconds = 0.4f) {
        play(R"({"events": [{"at": 0.05, "drag": [)" + px(screenOf(from)) + ", " + px(screenOf(to)) + R"(], "duration": )" +
             std::to_string(seconds) + "}]}");
        playOut(2);
    }
    // A scripted drag along world points, starting now.
    void dragPath(const std::vector<fr::Vec3>& points, float seconds = 0.5f) {
        std::string list;
        for (auto& p : points) list += (list.empty() ? "" : ", ") + px(screenOf(p));
        play(R"({"events": [{"at": 0.05, "drag": [)" + list + R"(], "duration": )" + std::to_string(seconds) + "}]}");
        playOut(2);
    }
    // Moves `item` so that its world x is `dx` from `target`'s (same y).
    static void placeFrom(fr::Transform& item, const fr::Transform& target, float dx) {
        fr::Vec3 t = target.position();
        item.setPosition({t.x + dx, t.y, item.position().z});
    }
};

}  // namespace leveltest
