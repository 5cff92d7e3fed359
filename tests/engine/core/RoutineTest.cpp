// Routines: waits in game time, frames and end of frame, nesting, stopping,
// and their end with the owner.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/core/Probe.hpp"

using namespace fr;
using namespace frtest;
using ::testing::ElementsAre;

namespace {

class Routines : public CoreTest {
protected:
    Journal j;
    Probe* owner(const std::string& name = "Owner") { return GameObject::Create(name)->AddComponent<Probe>(nullptr, name); }
    // Frames stepped until `flag` turns true (or the limit).
    static int framesUntil(const bool& flag, int limit = 1000) {
        // The flag is read again through its reference after each step, so the result counts
        // frames from 1; -1 means the limit was reached.
        for (int n = 1; n <= limit; ++n) {
            World::get().step(kFrame);
            if (flag) return n;
        }
        return -1;
    }
};

Routine waitThen(double seconds, bool* done) {
    co_await WaitSeconds{seconds};
    *done = true;
}

// Counts once before its first wait and once per resume, so n steps after the start give n + 1. It
// has no end of its own: it runs until it is stopped or its owner goes.
Routine countFrames(int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
    }
}

struct WaitCase {
    double seconds;
    float timeScale;
    int frames;
};

class WaitSecondsTiming : public Routines, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(WaitSecondsTiming, ResumesAfterThatMuchGameTime) {
    auto c = GetParam();
    Time::setTimeScale(c.timeScale);
    bool done = false;
    owner()->StartCoroutine(waitThen(c.seconds, &done));
    // Holds even for a wait of 0 seconds: the routine is suspended at least until the next step.
    EXPECT_FALSE(done);
    // The wait follows game time, so the frames are seconds * 60 / timeScale: 1 s at half speed
    // takes 120, at double speed 30.
    EXPECT_EQ(framesUntil(done), c.frames);
}

INSTANTIATE_TEST_SUITE_P(Times, WaitSecondsTiming,
                         ::testing::Values(WaitCase{1.0, 1, 60}, WaitCase{0.5, 1, 30},
                                           WaitCase{1.0, 0.5f, 120},                   // game time runs at half speed
                                           WaitCase{1.0, 2, 30}, WaitCase{0.0, 1, 1},  // never less than one frame
                                           WaitCase{0.001, 1, 1}));

TEST_F(Routines, RunsAtOnceToItsFirstWait) {
    int count = 0;
    owner()->StartCoroutine(countFrames(&count));
    EXPECT_EQ(count, 1);
    steps(3);
    EXPECT_EQ(count, 4);
}

TEST_F(Routines, NextFrameFromInsideAFrameResumesInTheFollowingOne) {
    Probe* p = owner();
    int count = 0;
    std::uint64_t startedAt = 0;
    p->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        startedAt = Time::frameCount();
        self.StartCoroutine(countFrames(&count));
    };
    steps(1);
    EXPECT_EQ(count, 1) << "resumed again in the frame it started";
    steps(1);
    EXPECT_EQ(count, 2);
    // Time::frameCount moves on after the Updates of a step. Read in the first Update, it is one
    // higher when that step returns and two higher after the second.
    EXPECT_EQ(Time::frameCount(), startedAt + 2);
}

Routine endOfFrame(Journal* j) {
    j->push_back("routine.before");
    co_await EndOfFrame{};
    j->push_back("routine.endOfFrame");
    co_await NextFrame{};
    j->push_back("routine.next");
}

TEST_F(Routines, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    Probe* p = GameObject::Create("A")->AddComponent<Probe>(&j, "a");
    steps(1);
    j.clear();
    p->onUpdate = [&](Probe& self) {
        self.onUpdate = nullptr;
        self.StartCoroutine(endOfFrame(&j));
    };
    steps(2);
    Journal seen;
    for (auto& e : j)
        if (e.find("FixedUpdate") == std::string::npos) seen.push_back(e);
    // StartCoroutine runs to the first wait inside a.Update, so "routine.before" follows it
    // directly. In the second frame NextFrame resumes between the Updates and the LateUpdates.
    EXPECT_THAT(seen, ElementsAre("a.Update", "routine.before", "a.LateUpdate", "routine.endOfFrame", "a.Update", "routine.next",
                                  "a.LateUpdate"));
}

Routine inner(Journal* j) {
    j->push_back("inner.start");
    co_await NextFrame{};
    j->push_back("inner.middle");
    co_await WaitSeconds{0.1};
    j->push_back("inner.end");
}

Routine outer(Journal* j) {
    j->push_back("outer.start");
    // The outer routine waits here until the inner one ends. The inner starts at once, without a
    // frame in between, hence both start entries before the first step.
    co_await inner(j);
    j->push_back("outer.after-inner");
    co_await inner(j);
    j->push_back("outer.end");
}

TEST_F(Routines, AwaitingARoutineRunsItToItsEndFirst) {
    owner()->StartCoroutine(outer(&j));
    EXPECT_THAT(j, ElementsAre("outer.start", "inner.start"));
    steps(30);
    EXPECT_THAT(j, ElementsAre("outer.start", "inner.start", "inner.middle", "inner.end", "outer.after-inner", "inner.start",
                               "inner.middle", "inner.end", "outer.end"));
    EXPECT_EQ(World::get().routineCount(), 0u);
}

TEST_F(Routines, StopCoroutineStopsOnlyThatRoutine) {
    Probe* p = owner();
    int a = 0, b = 0;
    RoutineHandle ha = p->StartCoroutine(countFrames(&a));
    p->StartCoroutine(countFrames(&b));
    steps(2);
    p->StopCoroutine(ha);
    steps(3);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 6);
    p->StopAllCoroutines();
    steps(2);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(World::get().routineCount(), 0u);
}

Routine stopSelf(Component* self, RoutineHandle* me, int* count) {
    for (;;) {
        ++*count;
        co_await NextFrame{};
        // The count is 1 at the start, then 2 and 3 after two steps. The third step finds 3, stops
        // the routine, counts to 4 and reaches a wait that is not resumed.
        if (*count == 3) self->StopCoroutine(*me);
    }
}

TEST_F(Routines, ARoutineMayStopItself) {
    Probe* p = owner();
    int count = 0;
    RoutineHandle h = 0;
    // StartCoroutine runs the body before it returns the handle, so the routine gets the address
    // of h and reads it only after its first wait, when h has been set.
    h = p->StartCoroutine(stopSelf(p, &h, &count));
    steps(10);
    EXPECT_EQ(count, 4);  // the step that stops it still finishes its body up to the next wait
    EXPECT_EQ(World::get().routineCount(), 0u);
}

TEST_F(Routines, DroppedWhenTheOwnerIsDestroyed) {
    Probe* p = owner();
    bool done = false;
    int count = 0;
    p->StartCoroutine(waitThen(0.1, &done));
    p->StartCoroutine(outer(&j));
    p->StartCoroutine(countFrames(&count));
    Destroy(p->gameObject());
    // Twenty frames are well past 0.1 s, so a wait that had survived its owner would have set
    // done.
    steps(20);
    EXPECT_FALSE(done);
    EXPECT_EQ(count, 2) << "runs in the frame of the destroy, then never again";
    EXPECT_EQ(World::get().routineCount(), 0u);
}

TEST_F(Routines, DroppedWhenTheOwnerIsDeactivatedAndNotResumedOnReactivation) {
    GameObject* parent = GameObject::Create("P");
    Probe* p = GameObject::Create("C", &parent->transform())->AddComponent<Probe>(nullptr, "c");
    bool done = false;
    int count = 0;
    p->StartCoroutine(waitThen(0.1, &done));
    p->StartCoroutine(countFrames(&count));
    steps(1);
    parent->SetActive(false);
    steps(10);
    parent->SetActive(true);
    steps(10);
    EXPECT_FALSE(done);
    // 1 at the start and 2 after the one step before the deactivation; the ten frames after the
    // parent returns add nothing.
    EXPECT_EQ(count, 2);
    EXPECT_EQ(World::get().routineCount(), 0u);
}

TEST_F(Routines, NotStartedOnAnInactiveObject) {
    LogCapture log;
    Probe* p = owner();
    p->gameObject()->SetActive(false);
    int count = 0;
    // A handle of 0 means that nothing was started. Calling countFrames just creates the routine
    // and its body waits for StartCoroutine, so the count stays 0.
    EXPECT_EQ(p->StartCoroutine(countFrames(&count)), 0u);
    steps(2);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(log.errors().size(), 1u);
}

Routine startsAnother(Component* self, int* count) {
    co_await NextFrame{};
    for (int i = 0; i < 50; ++i) self->StartCoroutine(countFrames(count));  // grows the table mid-run
    co_await NextFrame{};
}

TEST_F(Routines, StartingRoutinesFromARoutineIsSafe) {
    Probe* p = owner();
    int count = 0;
    p->StartCoroutine(startsAnother(p, &count));
    steps(3);
    // The first step starts 50 counters, each counting once at once. The next two steps resume all
    // of them: 50, 100, 150.
    EXPECT_EQ(count, 50 + 50 + 50);
}

}  // namespace
