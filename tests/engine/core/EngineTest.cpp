/*
 * Pins down how the engine makes and drops its typed state objects. state<T>() makes an object on
 * first use and then returns the same one, existing<T>() looks without making, and reset() drops
 * them newest first unless a type's flag or kept<T>() says otherwise. Destructors of small marker
 * types write into one shared list, g_dropped, so the order tests reset first, clear the list,
 * make their states and compare after a second reset.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"

namespace {

// The test program ends as the game does: the engine shuts down, its fonts,
// textures and scene go, so a leak checker sees only real leaks.
class ShutDownAtTheEnd : public ::testing::Environment {
    void TearDown() override { fr::Engine::shutdown(); }
};
// GoogleTest owns the environment from here and deletes it, so nothing else may. Registering it in
// a static initialiser puts it in place before the tests run.
[[maybe_unused]] ::testing::Environment* const shutDownAtTheEnd = ::testing::AddGlobalTestEnvironment(new ShutDownAtTheEnd);

std::vector<std::string> g_dropped;

struct Cache {
    int hits = 0;
    ~Cache() { g_dropped.push_back("cache"); }
};
struct Settings {
    static constexpr bool kKeptOnReset = true;
    std::string dir = "assets";
};
// Made while another state is being made: goes after the one that uses it.
struct Base {
    ~Base() { g_dropped.push_back("base"); }
};
struct User {
    // Base is finished before User is, so User counts as the newer of the two and goes first.
    User() { fr::Engine::state<Base>(); }
    ~User() { g_dropped.push_back("user"); }
};

TEST(Engine, StateIsMadeOnceAndDroppedByReset) {
    fr::Engine::reset();
    g_dropped.clear();
    EXPECT_EQ(fr::Engine::existing<Cache>(), nullptr);
    fr::Engine::state<Cache>().hits = 3;
    EXPECT_EQ(fr::Engine::state<Cache>().hits, 3);
    EXPECT_EQ(fr::Engine::existing<Cache>(), &fr::Engine::state<Cache>());
    fr::Engine::reset();
    EXPECT_EQ(g_dropped, std::vector<std::string>{"cache"});
    EXPECT_EQ(fr::Engine::existing<Cache>(), nullptr);
    EXPECT_EQ(fr::Engine::state<Cache>().hits, 0);
}

TEST(Engine, SettingsOutliveReset) {
    fr::Engine::state<Settings>().dir = "elsewhere";
    fr::Engine::reset();
    EXPECT_EQ(fr::Engine::state<Settings>().dir, "elsewhere");
    fr::Engine::state<Settings>().dir = "assets";
}

TEST(Engine, KeptStateIsItsOwnAndOutlivesReset) {
    fr::Engine::reset();
    // Both calls name Cache, yet they must give two separate objects: the 5 stays, the 1 is
    // dropped.
    fr::Engine::kept<Cache>().hits = 5;
    fr::Engine::state<Cache>().hits = 1;
    fr::Engine::reset();
    EXPECT_EQ(fr::Engine::kept<Cache>().hits, 5);
    EXPECT_EQ(fr::Engine::state<Cache>().hits, 0);
}

TEST(Engine, StatesGoNewestFirstSoUsersGoBeforeWhatTheyUse) {
    fr::Engine::reset();
    g_dropped.clear();
    fr::Engine::state<User>();
    fr::Engine::reset();
    EXPECT_EQ(g_dropped, (std::vector<std::string>{"user", "base"}));
}

// A pool of threads that others wait on as they go, made after one of them.
struct Pool {
    static constexpr bool kDroppedLast = true;
    ~Pool() { g_dropped.push_back("pool"); }
};
struct Waiter {
    ~Waiter() { g_dropped.push_back(fr::Engine::existing<Pool>() ? "waiter, pool still there" : "waiter, pool gone"); }
};

// Newest first alone would drop user, base, pool and then waiter; the flag on Pool moves it behind
// the waiter.
TEST(Engine, WhatOthersUseAsTheyGoGoesLastWheneverItWasMade) {
    fr::Engine::reset();
    g_dropped.clear();
    fr::Engine::state<Waiter>();
    fr::Engine::state<Pool>();
    fr::Engine::state<User>();
    fr::Engine::reset();
    EXPECT_EQ(g_dropped, (std::vector<std::string>{"user", "base", "waiter, pool still there", "pool"}));
    EXPECT_EQ(fr::Engine::existing<Pool>(), nullptr);
}

TEST(Engine, ResetEmptiesTheWorld) {
    fr::GameObject::Create("Leftover");
    ASSERT_NE(fr::World::get().FindRoot("Leftover"), nullptr);
    fr::Engine::reset();
    EXPECT_EQ(fr::World::get().FindRoot("Leftover"), nullptr);
}

}  // namespace
