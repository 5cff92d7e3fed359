// Audio clips and sources under the dummy driver: play state follows the
// clip's length, loops, one-shots, pause, activation, and bad files.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/data/Resources.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;

namespace {

// A 16-bit mono PCM WAV of `seconds` of a quiet tone.
void writeWav(const std::string& path, float seconds, int rate = 22050) {
    // The fraction is cut off: 0.25 s at 22050 Hz gives 5512 samples and 11024 bytes, which is why
    // the tests compare lengths with a tolerance.
    std::uint32_t samples = std::uint32_t(seconds * float(rate));
    std::uint32_t data = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Numbers are written in the host's byte order, while WAV expects little-endian, so the helper
    // relies on a little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for "WAVE", 24 for the format
    // chunk and 8 for the data chunk's header make 36, plus the samples.
    u32(36 + data);
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    u32(16);
    u16(1);
    u16(1);
    u32(std::uint32_t(rate));
    u32(std::uint32_t(rate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(data);
    // A sawtooth from -1000 to 960, far below the 16-bit limit. It repeats every 50 samples, which
    // is 441 Hz at the default rate.
    for (std::uint32_t i = 0; i < samples; ++i) u16(std::uint16_t(std::int16_t((i % 50) * 40 - 1000)));
}

// Gives each test its own temporary data directory with an "audio" folder, so clips are generated
// on the spot and loaded by relative path.
class AudioTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The data directory is shared by the whole process, so the old one is kept and put back
        // in TearDown.
        oldDataDir_ = Resources::dataDir();
        std::filesystem::create_directories(dir.file("audio"));
        Resources::setDataDir(dir.path());
    }
    void TearDown() override {
        Resources::setDataDir(oldDataDir_);
        CoreTest::TearDown();
    }
    // The file is written before it is loaded. Loading caches by path, so sounds that differ
    // within one test need different names.
    AudioClip* clip(const std::string& name, float seconds) {
        writeWav(dir.file("audio/" + name), seconds);
        return AudioClip::Load("audio/" + name);
    }
    AudioSource* source(AudioClip* c = nullptr) {
        auto* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = c;
        return s;
    }
    TempDir dir;

private:
    std::string oldDataDir_;
};

TEST_F(AudioTest, AudioClipLengthComesFromTheDecodedSound) {
    AudioClip* c = clip("quarter.wav", 0.25f);
    EXPECT_FALSE(c->silent());
    EXPECT_NEAR(c->length(), 0.25f, 0.005f);
    EXPECT_EQ(AudioClip::Load("audio/quarter.wav"), c);  // cached by path
}

// A step is 1/60 s, so 12 steps stay inside the 0.25 s clip and 16 steps, 0.267 s, go past it. The
// play time returns to 0 when the clip ends.
TEST_F(AudioTest, AudioSourceIsPlayingForTheClipsLengthThenStops) {
    AudioSource* s = source(clip("short.wav", 0.25f));
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    steps(12);  // 0.2 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 0.01f);
    steps(4);  // 0.267 s
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
}

TEST_F(AudioTest, AudioLoopingSourcePlaysUntilStoppedAndTimeWraps) {
    AudioSource* s = source(clip("loop.wav", 0.25f));
    s->loop = true;
    s->Play();
    // 1.05 s is four whole loops of 0.25 s plus 0.05 s, and time() reports only that rest.
    steps(63);  // 1.05 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.05f, 0.01f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

// isPlaying covers the one-shots as well, while time() follows only the source's own clip. After
// 12 steps the 0.1 s clip is over and the one-shots go on; after 36 steps, 0.6 s, those are over
// too.
TEST_F(AudioTest, AudioOneShotPlaysOverTheClipAndKeepsTheSourceBusy) {
    AudioClip* longer = clip("long.wav", 0.5f);
    AudioSource* s = source(clip("short.wav", 0.1f));
    s->Play();
    s->PlayOneShot(longer, 0.5f);
    s->PlayOneShot(longer, 0.5f);  // overlaps freely
    steps(12);                     // the clip is over, the one-shots are not
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0);
    steps(24);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AudioPauseHoldsThePlayPosition) {
    AudioSource* s = source(clip("held.wav", 0.3f));
    s->Play();
    steps(6);  // 0.1 s
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // The pause lasts 1 s, longer than the whole 0.3 s clip, so a position that kept running would
    // show. After UnPause, 15 steps bring the total to 0.35 s, past the end.
    steps(60);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.1f, 0.01f);
    steps(15);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AudioSourceStopsWithItsObjectAndPlayOnAwakeRestartsIt) {
    AudioSource* s = source(clip("song.wav", 1.0f));
    s->playOnAwake = true;
    s->loop = true;
    // The source was created active before playOnAwake was set, so the object is switched off and
    // on to make the flag take effect.
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);  // enabling starts it
    EXPECT_TRUE(s->isPlaying());
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // inactive: nothing plays
    EXPECT_FALSE(s->isPlaying());
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AudioClipChangeStopsTheOldClipAndVolumeChangesKeepItPlaying) {
    AudioSource* s = source(clip("a.wav", 1.0f));
    s->Play();
    // The fade takes half of the 1 s clip, so the clip cannot end by itself here. The last volume
    // is 1/30, never quite 0.
    for (int i = 0; i < 30; ++i) {  // a fade, one volume per frame
        s->setVolume(1.0f - i / 30.0f);
        steps(1);
    }
    EXPECT_TRUE(s->isPlaying());
    s->clip = clip("b.wav", 1.0f);  // a direct write is noticed at the end of the frame
    steps(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
}

// A null contents pointer means that the file is not created at all, which is the missing-file
// case.
struct BadFile {
    const char* name;
    const char* contents;
};

class AudioBadFile : public AudioTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(AudioBadFile, LogsOneErrorAndGivesASilentClip) {
    // Capturing starts before the first load, because the result is cached and the error is logged
    // only then.
    LogCapture log;
    const BadFile& k = GetParam();
    if (k.contents) std::ofstream(dir.file(std::string("audio/") + k.name)) << k.contents;
    AudioClip* c = AudioClip::Load(std::string("audio/") + k.name);
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->silent());
    EXPECT_EQ(c->length(), 0);
    AudioClip::Load(std::string("audio/") + k.name);  // cached: no second line
    // A silent clip is still a valid pointer that can be played: neither call starts anything, and
    // neither may add to the single error counted below.
    AudioSource* s = source(c);
    s->Play();
    s->PlayOneShot(c);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(k.name), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioBadFile,
                         ::testing::Values(BadFile{"missing.wav", nullptr},
                                           BadFile{"corrupt.wav", "RIFF this is not audio at all"},
                                           BadFile{"corrupt.ogg", "OggS garbage"}),
                         [](const auto& c) {
                             // Test names must be unique within a suite, so the index is added:
                             // Missing0, Corrupt1, Corrupt2.
                             return std::string(c.param.contents ? "Corrupt" : "Missing") + std::to_string(c.index);
                         });

TEST_F(AudioTest, AudioPathsOutsideTheDataDirectoryAreRefused) {
    LogCapture log;
    // The file exists and is a valid sound, so a silent clip can only come from its path leading
    // out of the data directory, now narrowed to "audio".
    writeWav(dir.file("outside.wav"), 0.1f);
    Resources::setDataDir(dir.file("audio"));
    EXPECT_TRUE(AudioClip::Load("../outside.wav")->silent());
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(AudioTest, AudioDataFilesNameClipsByPath) {
    AudioClip* c = clip("click.wav", 0.05f);
    LoadContext ctx;
    AudioClip* out = nullptr;
    EXPECT_TRUE(FieldCodec<AudioClip*>::read(Json("audio/click.wav"), ctx, out));
    EXPECT_EQ(out, c);
    // Null is a valid value that clears the pointer, while a number is refused.
    EXPECT_TRUE(FieldCodec<AudioClip*>::read(Json(nullptr), ctx, out));
    EXPECT_EQ(out, nullptr);
    LogCapture log;
    EXPECT_FALSE(FieldCodec<AudioClip*>::read(Json(3), ctx, out));
}

// The length is read before anything is played and the decoded flag is checked on both sides, so
// the test fails if loading already decodes the sound.
TEST_F(AudioTest, AudioEffectsAreDecodedWhenFirstPlayed) {
    AudioClip* c = clip("later.wav", 0.2f);
    EXPECT_FALSE(c->decoded());
    EXPECT_NEAR(c->length(), 0.2f, 0.005f);  // timed without decoding
    source()->PlayOneShot(c);
    EXPECT_TRUE(c->decoded());
}

// Sounds of about 0.4 MiB each once decoded (two seconds in the mixer's
// 44.1 kHz stereo): three of them are more than the budget holds.
TEST_F(AudioTest, AudioDecodedSoundsOverTheBudgetFreeTheLeastRecentlyPlayedIdleOne) {
    // The clip lengths are worked out from the mixer's byte rate, so without an open mixer there
    // is nothing to measure.
    if (!audio::ensureOpen() || audio::bytesPerSecond() <= 0) GTEST_SKIP() << "no mixer";
    // Each sound takes 0.4 of the budget: two fit at 0.8, a third makes 1.2, and freeing one
    // brings it back to 0.8.
    const float seconds = float(double(AudioClip::kDecodedBudgetBytes) * 0.4 / audio::bytesPerSecond());
    AudioClip* a = clip("a.wav", seconds);
    AudioClip* b = clip("b.wav", seconds);
    AudioClip* c = clip("c.wav", seconds);
    AudioSource* s = source();
    s->PlayOneShot(a);
    s->PlayOneShot(b);
    // Stopped so that both sounds are idle; one still sounding could not be chosen for freeing.
    s->Stop();
    a->chunk();  // a played again: b is now the one played longest ago
    s->PlayOneShot(c);
    EXPECT_TRUE(a->decoded());
    EXPECT_FALSE(b->decoded());
    EXPECT_TRUE(c->decoded());
    EXPECT_LE(AudioClip::decodedBytes(), AudioClip::kDecodedBudgetBytes);
    s->Stop();
    s->PlayOneShot(b);  // decoded again when played
    EXPECT_TRUE(b->decoded());
    EXPECT_TRUE(s->isPlaying(b));
}

TEST_F(AudioTest, AudioASoundingClipIsNeverFreedForTheBudget) {
    if (!audio::ensureOpen() || audio::bytesPerSecond() <= 0) GTEST_SKIP() << "no mixer";
    // At 0.6 of the budget each, two sounds already exceed it at 1.2, so the budget alone would
    // call for freeing one.
    const float seconds = float(double(AudioClip::kDecodedBudgetBytes) * 0.6 / audio::bytesPerSecond());
    AudioClip* looped = clip("loop.wav", seconds);
    AudioSource* music = source(looped);
    music->loop = true;
    music->Play();
    AudioClip* paused = clip("paused.wav", seconds);
    AudioSource* held = source(paused);
    held->Play();
    held->Pause();
    // Both sound (one paused) and are over the budget together: a third
    // decode may free neither.
    AudioSource* other = source();
    // The third decode raises the total to 1.8 of the budget, which shows that the limit gives way
    // to sounds in use, paused ones included.
    other->PlayOneShot(clip("third.wav", seconds));
    EXPECT_TRUE(looped->decoded());
    EXPECT_TRUE(paused->decoded());
    EXPECT_TRUE(audio::sounding(looped->chunk()));
    music->Stop();
    held->Stop();
    other->Stop();
    // Now idle, they go as soon as another sound needs the room.
    other->PlayOneShot(clip("fourth.wav", seconds));
    // The fourth sound fits only alone, since any other beside it would make 1.2, so all three
    // idle ones must have been freed.
    EXPECT_LE(AudioClip::decodedBytes(), AudioClip::kDecodedBudgetBytes);
}

TEST_F(AudioTest, AudioOggClipsDecode) {
    std::string music = std::string(FENNRIG_SOURCE_DIR) + "/assets";
    // Uses a real asset from the source tree and is skipped where that is absent. TearDown
    // restores the data directory afterwards.
    if (!std::filesystem::exists(music + "/audio/music_main_1.ogg")) GTEST_SKIP() << "no music asset";
    Resources::setDataDir(music);
    AudioClip* c = AudioClip::Load("audio/music_main_1.ogg");
    EXPECT_FALSE(c->silent());
    EXPECT_GT(c->length(), 1.0f);
}

}  // namespace
