// The tutorial hand: shown only without its marker, sent endlessly along the
// hint path, and stopped where it stands by Hidetutorial.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/platform/Prefs.hpp"
#include "game/core/TutorialManager.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;
using game::TutorialManager;

namespace {

const Vec3 A{0, 0, 0}, B{400, 300, 0};  // 500 units apart

class Hand : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        hand = GameObject::Create("Hand");
        hand->SetActive(false);
        tm = GameObject::Create("Tutorial")->AddComponent<TutorialManager>();
        tm->handObj = hand;
        TutorialManager::hintPath = [] { return std::vector<Vec3>{A, B, A}; };
    }
    void TearDown() override {
        TutorialManager::hintPath = nullptr;
        PrefsTest::TearDown();
    }
    Vec3 at() const { return hand->transform().position(); }
    GameObject* hand = nullptr;
    TutorialManager* tm = nullptr;
};

void expectAt(Vec3 got, Vec3 want, const char* when) {
    EXPECT_NEAR(got.x, want.x, 1.0f) << when;
    EXPECT_NEAR(got.y, want.y, 1.0f) << when;
}

TEST_F(Hand, TracesAToBAndBackInSixSecondsThenStartsAgain) {
    EXPECT_EQ(TutorialManager::instance, tm);
    hand->transform().setPosition({-999, -999, 0});
    tm->CheckTutorialLevel1();
    EXPECT_TRUE(hand->activeSelf());
    expectAt(at(), A, "placed on the first dot");
    steps(90);  // 1.5 s: a quarter of the run, half way to B
    expectAt(at(), lerp(A, B, 0.5f), "1.5 s");
    steps(90);  // 3 s
    expectAt(at(), B, "3 s");
    steps(90);  // 4.5 s
    expectAt(at(), lerp(A, B, 0.5f), "4.5 s");
    steps(89);  // just before 6 s: nearly home
    expectAt(at(), lerp(A, B, (1.0f / 60) / 3), "just before 6 s");
    steps(1);  // 6 s: back on A
    expectAt(at(), A, "6 s");
    steps(90);  // 7.5 s: the second run goes the same way
    expectAt(at(), lerp(A, B, 0.5f), "7.5 s");
}

TEST_F(Hand, LevelTwoMarkerRunsInFourSeconds) {
    tm->CheckTutorialLevel2();
    steps(120);  // 2 s: at B
    expectAt(at(), B, "2 s");
}

TEST_F(Hand, NothingWhenTheMarkerIsStored) {
    Prefs::SetInt(TutorialManager::TutorialLevel1, 1);
    tm->CheckTutorialLevel1();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(TweenManager::get().activeCount(), 0u);
}

TEST_F(Hand, HideStopsTheHandWhereItIs) {
    tm->CheckTutorialLevel1();
    steps(45);
    Vec3 stopped = at();
    tm->Hidetutorial();
    EXPECT_FALSE(hand->activeSelf());
    steps(60);
    EXPECT_EQ(at(), stopped);
    EXPECT_EQ(TweenManager::get().activeCount(), 0u);
}

TEST_F(Hand, ALevelWithoutDotsIsLoggedAndShowsNothing) {
    LogCapture log;
    TutorialManager::hintPath = [] { return std::vector<Vec3>{}; };
    tm->CheckTutorialLevel1();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
