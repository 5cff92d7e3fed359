/*
 * Tests the track-based animation player, the skeleton parser and loader, and the particle burst.
 * The AnimState tests share a small skeleton written as JSON: they set animations on tracks,
 * advance time with Update and read the result through Apply. The fixture gathers completions as
 * "track:name" strings and log lines as text, so their order and number can be compared. Keys and
 * time steps are round numbers, so the expected poses can be worked out by hand. Tests that create
 * world objects reset the engine at both ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.hpp"
#include "engine/anim/AnimationState.hpp"
#include "engine/anim/ParticleBurst.hpp"
#include "engine/anim/SkeletonAnimation.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/data/Resources.hpp"

namespace fr::test {
namespace {

// Bones a, b, c; "base" turns a and b; "over" turns b only and moves c.
const char* kSkeleton = R"({
  "bones": [{"name": "a"}, {"name": "b", "parent": "a", "rotation": 5}, {"name": "c", "parent": "a"}],
  "parts": [{"bone": "b", "size": [10, 10]}],
  "animations": {
    "base": {"bones": {"a": {"rotate": [{"time": 0, "value": 10}, {"time": 1, "value": 20}]},
                       "b": {"rotate": [{"time": 0, "value": 30}, {"time": 1, "value": 30}]}}},
    "over": {"bones": {"b": {"rotate": [{"time": 0, "value": 90}, {"time": 0.5, "value": 90}]},
                       "c": {"translate": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [4, 2]}]}}},
    "step": {"bones": {"c": {"alpha": [{"time": 0, "value": 1, "curve": "stepped"}, {"time": 1, "value": 0}]}}}
  }})";

class AnimState : public ::testing::Test {
protected:
    void SetUp() override {
        std::string err;
        // The skeleton has to parse before any track is set; the assertion prints the parser's
        // reason and ends the setup if it does not.
        auto data = SkeletonData::Parse(Json::parse(kSkeleton), "test.skel.json", err);
        ASSERT_TRUE(data) << err;
        state.setData(data);
        state.onComplete.push_back(
            [this](int track, const std::string& name) { completed.push_back(std::to_string(track) + ":" + name); });
        // The sink captures the fixture itself, so TearDown has to remove it; otherwise a later
        // log line would call into a destroyed object.
        log::setSink([this](const std::string& l) { lines.push_back(l); });
    }
    void TearDown() override { log::setSink(nullptr); }
    // Builds a fresh vector for each call, so no value can be left over from an earlier Apply.
    // Entries follow the order of the bone list: 0 is a, 1 is b, 2 is c.
    std::vector<BonePose> pose() {
        std::vector<BonePose> p;
        state.Apply(p);
        return p;
    }
    AnimationState state;
    std::vector<std::string> completed, lines;
};

TEST_F(AnimState, HigherTrackOverridesOnlyWhatItAnimates) {
    state.SetAnimation(0, "base", true);
    state.Update(0.5f);
    auto p = pose();
    EXPECT_NEAR(p[0].rotation, 15, 1e-4f);      // a: base, halfway
    EXPECT_NEAR(p[1].rotation, 5 + 30, 1e-4f);  // b: setup + base

    state.SetAnimation(1, "over", false);
    // Track 0 is now at 0.75 s, so a is 10 + 0.75 * 10 = 17.5. Track 1 is at 0.25 s of its 0.5 s,
    // so c has moved half of 4 along x. Bone b takes 90 in place of 30, not the sum of both, on
    // top of its setup angle.
    state.Update(0.25f);
    p = pose();
    EXPECT_NEAR(p[0].rotation, 17.5f, 1e-4f);   // a still animated by track 0
    EXPECT_NEAR(p[1].rotation, 5 + 90, 1e-4f);  // b taken over by track 1
    EXPECT_NEAR(p[2].position.x, 2, 1e-4f);

    // Replacing track 1 with an animation that does not touch b gives b back to track 0.
    state.SetAnimation(1, "step", false);
    state.Update(0.1f);
    EXPECT_NEAR(pose()[1].rotation, 5 + 30, 1e-4f);
    // Track 1 still plays "step", which animates only c, so with track 0 cleared nothing drives b
    // and it falls back to its setup angle of 5.
    state.ClearTrack(0);
    EXPECT_NEAR(pose()[1].rotation, 5, 1e-4f);  // setup pose
    EXPECT_EQ(state.GetCurrent(0), nullptr);
}

TEST_F(AnimState, CompletionFiresOnceForOnceAndEveryLoop) {
    state.SetAnimation(0, "base", true);              // 1 s loop
    state.SetAnimation(1, "over", false);             // 0.5 s once
    for (int i = 0; i < 26; ++i) state.Update(0.1f);  // 2.6 s
    EXPECT_EQ(completed, (std::vector<std::string>{"1:over", "0:base", "0:base"}));
    EXPECT_TRUE(state.GetCurrent(1)->complete);
    EXPECT_NEAR(pose()[1].rotation, 5 + 90, 1e-4f);  // a finished once-animation holds its last frame

    // A queued animation starts when the current one ends and carries the leftover time.
    completed.clear();
    state.SetAnimation(2, "over", false);
    state.AddAnimation(2, "step", false);
    // The first animation lasts 0.5 s, so 0.1 s of this step is left over for the queued one.
    state.Update(0.6f);
    ASSERT_NE(state.GetCurrent(2), nullptr);
    EXPECT_EQ(state.GetCurrent(2)->name, "step");
    EXPECT_NEAR(state.GetCurrent(2)->time, 0.1f, 1e-4f);
    // Searched for instead of compared with the whole list, because track 0 keeps looping: it goes
    // from 2.6 s to 3.2 s in this step and reports a completion too.
    EXPECT_NE(std::find(completed.begin(), completed.end(), "2:over"), completed.end());
}

// A failed request must not disturb what is playing: after three of them the track still has
// "base" at 0.3 s. The missing name is logged once, even though it is asked for through both
// SetAnimation and AddAnimation.
TEST_F(AnimState, UnknownAnimationLogsOnceAndKeepsTheTrack) {
    state.SetAnimation(0, "base", true);
    state.Update(0.3f);
    EXPECT_EQ(state.SetAnimation(0, "missing", false), nullptr);
    EXPECT_EQ(state.SetAnimation(0, "missing", true), nullptr);
    EXPECT_EQ(state.AddAnimation(0, "missing", true), nullptr);
    int mentions = 0;
    // Adds 1 for each line that contains the name, as the comparison converts to 0 or 1.
    for (auto& l : lines) mentions += l.find("missing") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    ASSERT_NE(state.GetCurrent(0), nullptr);
    EXPECT_EQ(state.GetCurrent(0)->name, "base");
    EXPECT_NEAR(state.GetCurrent(0)->time, 0.3f, 1e-5f);
    EXPECT_TRUE(state.HasAnimation("over"));
    EXPECT_FALSE(state.HasAnimation("missing"));
}

// The first alpha key is stepped, so its value 1 holds right up to the second key at 1 s. Linear
// blending would give 0.1 at 0.9 s. At 1.1 s the last key applies and its 0 is kept.
TEST_F(AnimState, SteppedKeysHold) {
    state.SetAnimation(0, "step", false);
    state.Update(0.9f);
    EXPECT_NEAR(pose()[2].alpha, 1, 1e-5f);
    state.Update(0.2f);
    EXPECT_NEAR(pose()[2].alpha, 0, 1e-5f);
}

TEST(SkeletonFiles, BadDescriptionsAreRejectedWithAReason) {
    // One mistake per text, in order: no bones, an unknown parent, a part on an unknown bone, an
    // unknown channel, and keys that go back in time. Keeping them apart shows that each is
    // refused for itself.
    const char* bad[] = {
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "zzz"}]})",
        R"({"bones": [{"name": "a"}], "parts": [{"bone": "nope"}]})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"spin": [{"time": 0, "value": 1}]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate": [{"time": 1, "value": 1}, {"time": 0, "value": 2}]}}}}})",
    };
    for (const char* text : bad) {
        std::string err;
        EXPECT_EQ(SkeletonData::Parse(Json::parse(text), "x", err), nullptr) << text;
        // A null result alone is not enough; the caller must also get a reason. The text is
        // printed on failure to tell which entry it was.
        EXPECT_FALSE(err.empty()) << text;
    }
}

TEST(SkeletonFiles, MissingFileIsOneErrorLineAndNoCrash) {
    Engine::reset();
    Resources::setDataDir(FENNRIG_SOURCE_DIR "/assets");
    std::vector<std::string> lines;
    log::setSink([&](const std::string& l) { lines.push_back(l); });
    auto* go = GameObject::Create("Skel");
    auto* s = go->AddComponent<SkeletonAnimation>();
    s->skeletonData.path = "engine_gallery/none.skel.json";
    s->startAnimation = "idle";
    s->Initialize();
    // Initialize, three frames and a direct Load all meet the same missing file, and together they
    // may log only one line.
    for (int i = 0; i < 3; ++i) World::get().step(1.0f / 60);
    EXPECT_EQ(SkeletonData::Load("engine_gallery/none.skel.json"), nullptr);
    // The sink refers to the local vector, so it is removed before the first ASSERT, which could
    // leave the function early.
    log::setSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(lines[0].rfind("error: ", 0), 0u);
    EXPECT_NE(lines[0].find("none.skel.json"), std::string::npos);
    EXPECT_EQ(s->skeleton(), nullptr);

    // The gallery's own skeleton loads and has what the gallery plays.
    auto demo = SkeletonData::Load("engine_gallery/wave.skel.json");
    ASSERT_NE(demo, nullptr);
    EXPECT_TRUE(demo->HasAnimation("idle"));
    EXPECT_TRUE(demo->HasAnimation("wave"));
    Engine::reset();
}

TEST(ParticleBurst, PlayStopClearWithChildren) {
    Engine::reset();
    // A fixed seed makes the random throws the same on every run.
    Random::seed(7);
    auto* root = GameObject::Create("Fx");
    auto* burst = root->AddComponent<ParticleBurst>();
    burst->count = 30;
    auto* child = GameObject::Create("Sparks", &root->transform())->AddComponent<ParticleBurst>();
    child->count = 10;
    EXPECT_FALSE(burst->isPlaying());

    // Play without an argument reaches child bursts too, so each object throws its own count.
    burst->Play();
    EXPECT_EQ(burst->particleCount(), 30);
    EXPECT_EQ(child->particleCount(), 10);
    EXPECT_TRUE(child->isPlaying());

    burst->Stop();  // stops emitting; pieces already thrown finish their flight
    EXPECT_FALSE(burst->isEmitting());
    EXPECT_EQ(burst->particleCount(), 30);
    // Going just past the lifetime removes the last pieces, and only then does the stopped burst
    // report that it no longer plays.
    burst->Simulate(burst->lifetime + 0.1f);
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_FALSE(burst->isPlaying());

    burst->Play(false);  // only this one
    EXPECT_EQ(burst->particleCount(), 30);
    // These are the child's ten pieces from the first Play; a second throw would have changed the
    // number.
    EXPECT_EQ(child->particleCount(), 10);
    // Clear empties the children as well, although the Play just before it was for this burst
    // alone.
    burst->Clear();
    EXPECT_EQ(burst->particleCount(), 0);
    EXPECT_EQ(child->particleCount(), 0);

    // A looping burst throws a new wave every interval.
    burst->loop = true;
    burst->interval = 0.5f;
    burst->lifetime = 10;
    burst->Play(false);
    // One interval of 0.5 s fits into 0.6 s, so a second wave of 30 joins the first. The lifetime
    // of 10 s keeps the first wave in the count.
    burst->Simulate(0.6f);
    EXPECT_EQ(burst->particleCount(), 60);
    Engine::reset();
}

}  // namespace
}  // namespace fr::test
