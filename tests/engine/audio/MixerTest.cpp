// The mixer itself: summing and clipping, loops, freed channels, the music
// stream's length and end, and the device's play tokens on reused channels.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/audio/AudioDevice.hpp"
#include "engine/audio/Decode.hpp"
#include "engine/audio/Mixer.hpp"
#include "engine/audio/MusicStream.hpp"
#include "engine/audio/OggFile.hpp"
#include "engine/audio/Pcm.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace fr::audio;

namespace {

// A stereo sound whose frames hold `values` on both sides.
Pcm pcmOf(const std::vector<std::int16_t>& values) {
    // Each value goes in twice, left and right, so {1, 2} becomes the samples 1, 1, 2, 2 and makes
    // two frames.
    Pcm p;
    for (std::int16_t v : values) p.samples.insert(p.samples.end(), {v, v});
    return p;
}
Pcm constant(std::int16_t value, std::size_t frames) { return pcmOf(std::vector<std::int16_t>(frames, value)); }

// The left side of `frames` mixed frames.
std::vector<int> mixLeft(Mixer& m, int frames) {
    // The buffer starts at 99, not at zero, so a frame the mixer leaves untouched shows up. Zeros
    // expected as silence therefore prove that mix() wrote them.
    std::vector<std::int16_t> out(std::size_t(frames) * kOutChannels, 99);
    m.mix(out.data(), frames);
    std::vector<int> left;
    left.reserve(std::size_t(frames));
    for (int i = 0; i < frames; ++i) left.push_back(out[std::size_t(i) * kOutChannels]);
    return left;
}

struct SumCase {
    std::int16_t a, b;
    float volumeA;
    int expected;
};

class MixerSum : public ::testing::TestWithParam<SumCase> {};

TEST_P(MixerSum, TwoVoicesSumAndClipInsteadOfWrapping) {
    const SumCase& k = GetParam();
    Pcm a = constant(k.a, 8), b = constant(k.b, 8);
    Mixer m(4);
    ASSERT_EQ(m.start(&a, 0, toVolume(k.volumeA)), 0);
    ASSERT_EQ(m.start(&b, 0, kFullVolume), 1);
    for (int v : mixLeft(m, 8)) EXPECT_EQ(v, k.expected);
}

// A 16-bit sample ends at 32767 and -32768: 30000 + 10000 would wrap to -25536 if the sum were
// merely cast. At half volume the first voice gives 15000, so 25000 fits unclipped.
INSTANTIATE_TEST_SUITE_P(Mixer, MixerSum,
                         ::testing::Values(SumCase{30000, 10000, 1.0f, 32767},     // over the top: held at the top
                                           SumCase{-30000, -10000, 1.0f, -32768},  // under the bottom
                                           SumCase{32767, 32767, 1.0f, 32767},
                                           SumCase{30000, 10000, 0.5f, 25000},  // half volume, in range
                                           SumCase{30000, -10000, 1.0f, 20000},
                                           SumCase{-32768, 1000, 0.0f, 1000}));  // a muted voice adds nothing

// The second argument of start() counts the extra rounds: -1 repeats without end, 0 plays once, 1
// plays twice.
TEST(Mixer, ALoopedVoiceGoesRoundAndACountedOneStops) {
    Pcm ramp = pcmOf({1, 2, 3, 4});
    Mixer m(2);
    int forever = m.start(&ramp, -1, kFullVolume);
    EXPECT_EQ(mixLeft(m, 10), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 1, 2}));
    EXPECT_EQ(mixLeft(m, 3), (std::vector<int>{3, 4, 1})) << "the loop carries over from one buffer to the next";
    EXPECT_TRUE(m.playing(forever));
    // Without this halt the endless voice would add its samples to the counted one's and keep
    // playing(&ramp) true below.
    m.halt(forever);

    int twice = m.start(&ramp, 1, kFullVolume);
    EXPECT_EQ(mixLeft(m, 10), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4, 0, 0}));
    EXPECT_FALSE(m.playing(twice));
    EXPECT_FALSE(m.playing(&ramp));
}

TEST(Mixer, AnEndedOrHaltedChannelIsFreeAndPausedOneHoldsItsPlace) {
    Pcm ramp = pcmOf({1, 2, 3, 4}), other = constant(100, 4);
    Mixer m(1);
    ASSERT_EQ(m.start(&ramp, 0, kFullVolume), 0);
    EXPECT_EQ(m.start(&other, 0, kFullVolume), -1) << "the only channel is busy";
    mixLeft(m, 2);
    m.setPaused(0, true);
    // Two frames have been heard. The pause gives silence without moving the position, so the
    // sound later goes on at 3, 4 and ends within that buffer.
    EXPECT_EQ(mixLeft(m, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(m.playing(&ramp)) << "paused still holds the channel";
    m.setPaused(0, false);
    EXPECT_EQ(mixLeft(m, 3), (std::vector<int>{3, 4, 0}));
    EXPECT_EQ(m.start(&other, 0, kFullVolume), 0) << "the ended sound left its channel";
    // forget() takes the sound, not a channel, and must stop the voice playing it, though none of
    // its frames were mixed yet.
    m.forget(&other);
    EXPECT_FALSE(m.playing(0));
}

std::string assetPath(const char* name) { return std::string(FENNRIG_SOURCE_DIR) + "/assets/audio/" + name; }

// Frames a stream gives until it ends.
std::size_t framesUntilEnd(MusicStream& s) {
    // Adds up what read() reports, as a block may come back short. The loop leaves when the stream
    // has ended, so the stream needs a finite count of rounds; one opened with -1 would stay here.
    std::vector<std::int16_t> block(4096 * kOutChannels);
    std::size_t total = 0;
    while (!s.ended()) total += std::size_t(s.read(block.data(), 4096));
    return total;
}

// The main menu's music with its length, as a streamed clip knows it.
struct MusicAsset {
    // Kept apart from `error`, so that an absent file skips the test, while one that is there but
    // does not open makes it fail.
    bool present = false;
    std::string error;  // when it is there but does not open
    Music music;
};
MusicAsset mainMusic() {
    MusicAsset a;
    const std::string path = assetPath("music_main_1.ogg");
    a.present = std::filesystem::exists(path);
    auto file = a.present ? OggFile::open(path, a.error) : nullptr;
    if (file) a.music = Music{path, float(file->seconds())};
    return a;
}

TEST(Mixer, AMusicStreamLastsItsDurationThenEndsOrLoops) {
    const MusicAsset asset = mainMusic();
    if (!asset.present) GTEST_SKIP() << "no music asset";
    ASSERT_TRUE(asset.error.empty()) << asset.error;
    const Music& music = asset.music;
    ASSERT_GT(music.seconds, 1.0f);
    const double expected = double(music.seconds) * kRate;

    auto once = MusicStream::open(music, 0);
    ASSERT_TRUE(once);
    // The length has passed through a float of seconds, so the product may miss the true frame
    // count by rounding; two frames of slack cover one round, four cover two.
    EXPECT_NEAR(double(framesUntilEnd(*once)), expected, 2.0);
    auto twice = MusicStream::open(music, 1);
    EXPECT_NEAR(double(framesUntilEnd(*twice)), 2 * expected, 4.0);

    // In the mixer: it plays, then falls silent and says so.
    Mixer m(1);
    m.setMusic(MusicStream::open(music, 0), kFullVolume);
    std::vector<std::int16_t> out(4096 * kOutChannels);
    int peak = 0;
    std::size_t mixed = 0;
    // The second condition is a stop for the test itself: music that did not end would otherwise
    // keep it here. At twice the expected length the loop gives up and the next check fails.
    while (m.musicPlaying() && mixed < std::size_t(2 * expected)) {
        m.mix(out.data(), 4096);
        mixed += 4096;
        for (std::int16_t v : out) peak = std::max(peak, std::abs(int(v)));
    }
    EXPECT_FALSE(m.musicPlaying());
    EXPECT_GT(peak, 1000) << "the music was heard";
    // The buffer still holds the last mixed block, so zeros in it now mean that the mixer wrote
    // silence after the music's end.
    m.mix(out.data(), 4096);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t v) { return v == 0; }));
}

// With no sound card, nothing is decoded or summed, but every sound ends
// when it would have been heard to its end.
TEST(Mixer, ASilentDeviceKeepsEverySoundsTimeAndGivesSilence) {
    const MusicAsset asset = mainMusic();
    if (!asset.present) GTEST_SKIP() << "no music asset";
    ASSERT_TRUE(asset.error.empty()) << asset.error;
    const Music& music = asset.music;
    const double twice = 2.0 * double(music.seconds) * kRate;

    Pcm ramp = pcmOf({1, 2, 3, 4});
    Mixer m(2);
    m.setSilent(true);
    int once = m.start(&ramp, 1, kFullVolume);
    // One extra round of the four-frame ramp makes eight frames. After seven the voice must still
    // count as playing, so its time has to advance by frames, not by rounds or buffers.
    EXPECT_EQ(mixLeft(m, 7), (std::vector<int>(7, 0)));
    EXPECT_TRUE(m.playing(once));
    mixLeft(m, 1);
    EXPECT_FALSE(m.playing(once)) << "a sound played twice ends after its eighth frame";

    m.setMusic(MusicStream::open(music, 1), kFullVolume);
    std::size_t mixed = 0;
    bool heard = false;
    std::vector<std::int16_t> out(4096 * kOutChannels);
    while (m.musicPlaying() && mixed < std::size_t(3 * twice)) {
        m.mix(out.data(), 4096);
        mixed += 4096;
        heard = heard || std::any_of(out.begin(), out.end(), [](std::int16_t v) { return v != 0; });
    }
    EXPECT_FALSE(heard);
    // Time is counted here in whole blocks of 4096 frames, so the end can be noticed up to one
    // block late.
    EXPECT_NEAR(double(mixed), twice, 4096.0) << "the music went round once and ended";
}

// An effect over the music comes out as their sum, clipped: compared
// sample by sample with the two decoded on their own. FENNRIG_MIXDOWN may
// name a WAV file to keep the mix for listening.
TEST(Mixer, AnEffectOverMusicIsTheirClippedSum) {
    const std::string song = assetPath("music_game_1.ogg"), boom = assetPath("explosion.wav");
    if (!std::filesystem::exists(song) || !std::filesystem::exists(boom)) GTEST_SKIP() << "no audio assets";
    std::string error;
    Pcm music, effect;
    ASSERT_TRUE(decodeOgg(song, music, error)) << error;
    ASSERT_TRUE(decodeWav(boom, effect, error)) << error;
    // The compared stretch runs until the effect is over or the song ends, whichever is earlier,
    // so music.samples reaches at least as far as `out`.
    const int frames = int(std::min(music.frames(), effect.frames() + std::size_t(kRate) / 2));
    const int effectAt = kRate / 2;  // the boom comes in half a second into the song

    auto file = OggFile::open(song, error);
    Mixer m(2);
    m.setMusic(MusicStream::open(Music{song, float(file->seconds())}, -1), toVolume(0.8f));
    std::vector<std::int16_t> out(std::size_t(frames) * kOutChannels);
    // The first half second is mixed before the effect is started. A started voice begins with the
    // next mixed frame, so splitting the work into two mix() calls puts the effect exactly at
    // frame effectAt.
    m.mix(out.data(), effectAt);
    ASSERT_EQ(m.start(&effect, 0, kFullVolume), 0);
    m.mix(out.data() + std::size_t(effectAt) * kOutChannels, frames - effectAt);

    constexpr int lo = std::numeric_limits<std::int16_t>::min(), hi = std::numeric_limits<std::int16_t>::max();
    const int musicVolume = toVolume(0.8f);
    std::size_t clipped = 0, wrong = 0;
    double squares = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The volume is applied in whole numbers, multiplying before dividing and dropping the
        // fraction. The mixer has to round the same way, since a single differing sample counts as
        // wrong.
        int sum = music.samples[i] * musicVolume / kFullVolume;
        // Before the effect starts, this subtraction wraps round to a huge unsigned number; the
        // test of `i` in the next line keeps it from being used as an index.
        std::size_t e = i - std::size_t(effectAt) * kOutChannels;
        if (i >= std::size_t(effectAt) * kOutChannels && e < effect.samples.size()) sum += effect.samples[e];
        if (sum > hi || sum < lo) ++clipped;
        if (out[i] != std::clamp(sum, lo, hi)) ++wrong;
        squares += double(out[i]) * out[i];
    }
    EXPECT_EQ(wrong, 0u);
    // Two silent decodes would match sample by sample as well, so the loudness of the mix is
    // checked too.
    const double rms = std::sqrt(squares / double(out.size()));
    EXPECT_GT(rms, 500.0) << "a mix that is heard";
    RecordProperty("clipped_samples", int(clipped));
    RecordProperty("rms", int(rms));

    if (const char* keep = std::getenv("FENNRIG_MIXDOWN")) {
        SDL_RWops* rw = SDL_RWFromFile(keep, "wb");
        ASSERT_NE(rw, nullptr);
        const Uint32 bytes = Uint32(out.size() * sizeof(std::int16_t));
        auto u32 = [&](Uint32 v) { SDL_WriteLE32(rw, v); };
        auto u16 = [&](Uint16 v) { SDL_WriteLE16(rw, v); };
        SDL_RWwrite(rw, "RIFF", 1, 4);
        // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of format chunk and 8 of data
        // header make 36, then come the samples.
        u32(36 + bytes);
        SDL_RWwrite(rw, "WAVEfmt ", 1, 8);
        u32(16);
        u16(1);
        u16(kOutChannels);
        u32(kRate);
        u32(kRate * Uint32(kFrameBytes));
        u16(Uint16(kFrameBytes));
        u16(16);
        SDL_RWwrite(rw, "data", 1, 4);
        u32(bytes);
        for (std::int16_t v : out) u16(Uint16(v));
        SDL_RWclose(rw);
    }
}

// The device's tokens: a voice halted or ended leaves its channel to the
// next play, and the old voice no longer reaches it.
class MixerDevice : public frtest::CoreTest {
protected:
    frtest::TempDir dir;
};

TEST_F(MixerDevice, HaltingAVoiceWhoseChannelWasReusedDoesNothing) {
    if (!ensureOpen()) GTEST_SKIP() << "no audio device";
    // Both are played in an endless loop, so a voice goes when it is halted and not because its
    // 4410 frames ran out.
    Pcm a = constant(1000, 4410), b = constant(2000, 4410);
    Voice first = play(&a, -1, 1.0f);
    ASSERT_GE(first.channel, 0);
    halt(first);
    Voice second = play(&b, -1, 1.0f);
    ASSERT_EQ(second.channel, first.channel) << "the freed channel is taken again";
    // Both tokens now name the same channel, yet the first must not own it: a token has to tell
    // apart more than the channel number.
    EXPECT_FALSE(owns(first));
    halt(first);
    pause(first);
    setVolume(first, 0);
    EXPECT_TRUE(sounding(&b));
    EXPECT_TRUE(owns(second));
    halt(second);
    EXPECT_FALSE(sounding(&b));
}

TEST_F(MixerDevice, TheNextMusicReplacesTheStreamAndTheOldVoiceLetsItBe) {
    const std::string path = assetPath("music_main_1.ogg");
    if (!std::filesystem::exists(path) || !ensureOpen()) GTEST_SKIP() << "no music asset or device";
    // Both plays below use this one Music object, so ownership has to follow the single play and
    // not the music's address.
    Music music{path, 10};
    Voice first = playMusic(&music, -1, 1.0f);
    ASSERT_TRUE(owns(first));
    Voice second = playMusic(&music, -1, 0.5f);
    EXPECT_FALSE(owns(first));
    EXPECT_TRUE(owns(second));
    halt(first);  // the stream it started is gone: the new one plays on
    EXPECT_TRUE(owns(second));
    halt(second);
    EXPECT_FALSE(owns(second));
    Music missing{dir.file("gone.ogg"), 10};
    EXPECT_EQ(playMusic(&missing, 0, 1.0f).channel, -1) << "a file gone since it loaded plays nothing";
}

}  // namespace
