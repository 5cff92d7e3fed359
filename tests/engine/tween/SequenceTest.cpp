// Sequences: the timeline of Append / Join / Insert and callbacks, loops,
// kill, and delayed calls.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/tween/Tweens.hpp"
#include "tests/engine/core/CoreTest.hpp"
#include "tests/engine/core/Probe.hpp"

using namespace fr;
using namespace frtest;
using ::testing::ElementsAre;

namespace {

// Builds sequences from short linear tweens and callbacks, advances the clock with steps(), at 60
// steps a second, and checks both the tweened values and the order of events. Tweens write into
// the fixture's floats, while completions and callbacks append names to one shared journal, so a
// single comparison covers what ran, how often and in what order.
class Sequences : public CoreTest {
protected:
    // A linear 0 -> 1 tween of `v` that notes its completion as `name`.
    TweenPtr part(float& v, float seconds, const std::string& name) {
        // The setter holds a reference to v, so the float has to outlive every step in which the
        // tween can still run; the fixture's members do.
        auto t = tw::To(
            nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1, seconds);
        t->SetEase(Ease::Linear).OnComplete([this, name] { journal.push_back(name); });
        return t;
    }
    std::function<void()> note(const std::string& s) {
        return [this, s] { journal.push_back(s); };
    }
    Journal journal;
    float a = 0, b = 0, c = 0, d = 0;
};

TEST_F(Sequences, TimelineOfAppendJoinInsertAndCallbacks) {
    auto s = tw::NewSequence();
    s->Append(part(a, 1, "A"))              // 0 .. 1
        .Join(part(b, 0.5f, "B"))           // 0 .. 0.5, with A
        .AppendCallback(note("after A"))    // 1
        .Append(part(c, 0.5f, "C"))         // 1 .. 1.5
        .Insert(0.25f, part(d, 0.5f, "D"))  // 0.25 .. 0.75
        .InsertCallback(0.6f, note("at 0.6"));
    s->OnComplete(note("sequence"));
    // Only the appended parts set the length here, 1 + 0.5; the joined and inserted ones end at
    // 0.5 and 0.75, inside it.
    EXPECT_FLOAT_EQ(s->Duration(), 1.5f);

    steps(15);  // 0.25 s
    EXPECT_NEAR(a, 0.25f, 1e-3f);
    EXPECT_NEAR(b, 0.5f, 1e-3f);
    EXPECT_NEAR(d, 0, 1e-3f);
    EXPECT_FLOAT_EQ(c, 0);
    steps(15);  // 0.5 s
    // D began at 0.25, so a quarter second into its half second it stands at 0.5.
    EXPECT_NEAR(d, 0.5f, 1e-3f);
    steps(30);  // 1.0 s
    EXPECT_NEAR(a, 1, 1e-3f);
    EXPECT_FLOAT_EQ(b, 1);
    EXPECT_FLOAT_EQ(d, 1);
    steps(15);  // 1.25 s
    EXPECT_NEAR(c, 0.5f, 1e-3f);
    steps(20);
    EXPECT_FLOAT_EQ(c, 1);
    // Ordered by end time: B 0.5, the callback 0.6, D 0.75, A 1, C 1.5. At 1 s A's completion
    // comes before the callback appended behind it, and the sequence's own completion comes last.
    EXPECT_THAT(journal, ElementsAre("B", "at 0.6", "D", "A", "after A", "C", "sequence"));
    EXPECT_FALSE(s->IsActive());
}

TEST_F(Sequences, CallbacksAtTheStartAndTheEndFireOnce) {
    auto s = tw::NewSequence();
    s->AppendCallback(note("start")).AppendInterval(0.5f).AppendCallback(note("end"));
    steps(1);
    EXPECT_THAT(journal, ElementsAre("start"));
    steps(60);
    EXPECT_THAT(journal, ElementsAre("start", "end"));
}

struct SeqLoopCase {
    int loops;
};
class SequenceLoops : public Sequences, public ::testing::WithParamInterface<SeqLoopCase> {};

TEST_P(SequenceLoops, EveryLoopReplaysChildrenAndCallbacks) {
    const int loops = GetParam().loops;
    auto s = tw::NewSequence();
    s->AppendCallback(note("begin")).Append(part(a, 0.3f, "A")).AppendCallback(note("end"));
    int stepCount = 0, completes = 0;
    s->SetLoops(loops).OnStepComplete([&] { ++stepCount; }).OnComplete([&] { ++completes; });
    if (loops > 1) {
        steps(24);  // 0.4 s: 0.1 s into the second loop
        // One loop lasts 0.3 s, so 0.4 s leaves 0.1 of 0.3 played, a third of the way from 0
        // again.
        EXPECT_NEAR(a, 1.0f / 3, 0.02f) << "the child starts over";
    }
    // 200 steps are about 3.3 s, enough for the longest case, 7 loops of 0.3 s.
    steps(200);
    Journal expected;
    for (int i = 0; i < loops; ++i)
        for (const char* e : {"begin", "A", "end"}) expected.push_back(e);
    EXPECT_EQ(journal, expected);
    EXPECT_EQ(stepCount, loops);
    EXPECT_EQ(completes, 1);
    EXPECT_FLOAT_EQ(a, 1);
}

INSTANTIATE_TEST_SUITE_P(Counts, SequenceLoops,
                         ::testing::Values(SeqLoopCase{1}, SeqLoopCase{2}, SeqLoopCase{3}, SeqLoopCase{7}));

TEST_F(Sequences, KilledByItsOwnerWithoutCompleting) {
    GameObject* owner = GameObject::Create("Owner");
    auto s = tw::NewSequence(owner);
    s->Append(part(a, 1, "A")).AppendCallback(note("end"));
    s->OnComplete(note("sequence"));
    steps(30);
    float mid = a;
    // The part has no owner of its own, so it stops only through the sequence, and the count is 1
    // for the sequence alone.
    EXPECT_EQ(tw::Kill(owner), 1);
    steps(60);
    EXPECT_FLOAT_EQ(a, mid);
    EXPECT_TRUE(journal.empty());
}

TEST_F(Sequences, DelayedCallRunsOnceUnlessItsOwnerGoes) {
    GameObject* keeper = GameObject::Create("Keeper");
    GameObject* doomed = GameObject::Create("Doomed");
    tw::DelayedCall(keeper, 0.5f, note("kept"));
    tw::DelayedCall(doomed, 0.5f, note("doomed"));
    Destroy(doomed);
    // 29 steps end one short of the 0.5 s delay, so even the kept call must still be waiting.
    steps(29);
    EXPECT_TRUE(journal.empty());
    steps(40);
    EXPECT_THAT(journal, ElementsAre("kept"));
}

TEST_F(Sequences, EndlessSequenceKeepsLooping) {
    auto s = tw::NewSequence();
    s->AppendInterval(0.25f).AppendCallback(note("tick"));
    s->SetLoops(-1);
    steps(61);  // a little past 1 s
    // Ticks fall at 0.25, 0.5, 0.75 and 1 s; the 61st step clears the last boundary, and the fifth
    // is due only at 1.25 s.
    EXPECT_EQ(journal.size(), 4u);
}

}  // namespace
