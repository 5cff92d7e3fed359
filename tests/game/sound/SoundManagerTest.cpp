// The sound manager: the music source's states (silent, playing, fading)
// under the sound switch, effects that honour the setting, the drawing sound
// that never restarts, and empty lists.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/data/Resources.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/sound/LevelSound.hpp"
#include "game/sound/SoundManager.hpp"
#include "tests/engine/core/CoreTest.hpp"

using namespace fr;
using namespace frtest;
using game::SoundManager;

namespace {

// Each test builds its own manager from real clips with make, then steps frames at 60 a second and
// reads the music source to see where the fade stands. A null clip stands for silence, so most
// checks look at the clip as well as the volume.
class Sound : public PrefsTest {
protected:
    void SetUp() override {
        PrefsTest::SetUp();
        // The clip paths in make are relative to the data directory, so it has to be set before a
        // test builds its manager.
        Resources::setDataDir(std::string(FENNRIG_SOURCE_DIR) + "/assets");
    }
    // The manager as the scene sets it up; Start runs on the first step.
    SoundManager* make(bool soundOn) {
        // Stored before the manager exists, because Start decides from this setting whether music
        // begins.
        game::SectionSettings::SetSoundEnable(soundOn);
        GameObject* go = GameObject::Create("SoundManager");
        auto src = [&](const char* name, const char* clip, bool loop) {
            auto* s = GameObject::Create(name, &go->transform())->AddComponent<AudioSource>();
            // Effects and Music get no clip, so a clip found on the music source later was put
            // there by the manager.
            if (clip) s->clip = AudioClip::Load(clip);
            s->loop = loop;
            return s;
        };
        // The fields are filled after the component is added, which is early enough because Start
        // waits for the first step. A test can still change a list between make and steps.
        auto* sm = go->AddComponent<SoundManager>();
        sm->audioSource = src("Effects", nullptr, false);
        sm->backGroundSound = src("Music", nullptr, true);
        sm->drawAudioSource = src("Draw", "audio/draw_loop.wav", false);
        sm->nextPageLevelAudioSource = src("PageTurn", "audio/page_turn.wav", false);
        sm->listMusicMain = {AudioClip::Load("audio/music_main_1.ogg"), AudioClip::Load("audio/music_main_2.ogg")};
        sm->listMusicGamePlay = {AudioClip::Load("audio/music_game_1.ogg"), AudioClip::Load("audio/music_game_2.ogg")};
        sm->listDialogWin = {AudioClip::Load("audio/voice_win_1.wav")};
        sm->listDialogLose = {AudioClip::Load("audio/voice_lose_1.wav")};
        sm->fail = AudioClip::Load("audio/fail.wav");
        return sm;
    }
    // The lists hold more than one song and the pick is random, so tests ask for membership and
    // not for a certain clip. A null clip is in no list.
    static bool inList(AudioClip* c, const std::vector<AudioClip*>& list) {
        return c && std::find(list.begin(), list.end(), c) != list.end();
    }
    static AudioSource& music() { return *SoundManager::instance->backGroundSound; }
    // Switches the setting as the settings group's sound button does.
    static void toggle() {
        auto* sm = SoundManager::instance;
        // The setting has to change first: UpdateSoundBG takes no argument and acts on what is
        // stored.
        sm->SetSoundEnable(!sm->SoundEnable());
        sm->UpdateSoundBG();
    }
};

TEST_F(Sound, OffAtStartPlaysNothingAndSwitchingOnStartsMainMusicAtOnce) {
    SoundManager* sm = make(false);
    steps(2);
    EXPECT_EQ(music().clip, nullptr);
    // An effect requested while the sound is off must leave its source silent.
    sm->PlayFail();
    EXPECT_FALSE(sm->audioSource->isPlaying());

    toggle();
    EXPECT_TRUE(game::SectionSettings::SoundEnable()) << "stored";
    EXPECT_TRUE(inList(music().clip, sm->listMusicMain));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_FALSE(sm->isFading()) << "no fade from silence";
    EXPECT_FLOAT_EQ(music().volume, 1);
}

// One fade lasts 2 s: the volume falls to 0 in the first second, the clip is cleared at the
// midpoint, and the volume climbs back to 1 in the second. The checks fall at 30 frames (0.5 s),
// 61 frames (just past 1 s) and 123 frames (just past 2 s).
TEST_F(Sound, SwitchingOffFadesOutOverOneSecondThenStopsAndRestoresTheVolume) {
    SoundManager* sm = make(true);
    steps(2);
    ASSERT_TRUE(inList(music().clip, sm->listMusicMain)) << "main music starts with the manager";
    toggle();
    EXPECT_FALSE(game::SectionSettings::SoundEnable());
    steps(30);
    EXPECT_NEAR(music().volume, 0.5f, 0.03f) << "half way down after 0.5 s";
    EXPECT_NE(music().clip, nullptr);
    steps(31);
    EXPECT_EQ(music().clip, nullptr) << "stopped at the midpoint";
    EXPECT_FALSE(music().isPlaying());
    steps(62);
    EXPECT_FLOAT_EQ(music().volume, 1) << "two seconds after the call";
    EXPECT_FALSE(music().isPlaying());
    EXPECT_FALSE(sm->isFading());
}

TEST_F(Sound, OffAndOnAgainWithinTheFirstSecondCancelsTheStop) {
    SoundManager* sm = make(true);
    steps(2);
    AudioClip* first = music().clip;
    toggle();  // off
    steps(30);
    toggle();  // on: a new 2 s fade from full volume
    // The volume was near 0.5 here, so a value near 1 shows that a new fade began and the old one
    // did not go on.
    EXPECT_NEAR(music().volume, 1.0f, 0.03f);
    EXPECT_EQ(music().clip, first) << "the clip was not cleared";
    // 65 frames are 1.08 s, just past the midpoint of the second fade; the 60 after them pass its
    // end.
    steps(65);
    EXPECT_TRUE(inList(music().clip, sm->listMusicMain)) << "switched at the new midpoint";
    EXPECT_TRUE(music().isPlaying());
    steps(60);
    EXPECT_FLOAT_EQ(music().volume, 1);
    EXPECT_TRUE(music().isPlaying());
}

TEST_F(Sound, OffAndOnAgainDuringTheSecondSecondStartsAClipAtOnce) {
    SoundManager* sm = make(true);
    steps(2);
    toggle();   // off
    steps(90);  // 1.5 s: the clip is gone, the fade raises the silent source
    ASSERT_EQ(music().clip, nullptr);
    // Halfway through the rise the volume is near 0.5. Since the source is silent, switching on
    // sets a clip at once and starts no new fade, so the volume must not jump.
    float raised = music().volume;
    toggle();  // on
    EXPECT_TRUE(inList(music().clip, sm->listMusicMain));
    EXPECT_TRUE(music().isPlaying());
    EXPECT_NEAR(music().volume, raised, 0.02f) << "the running fade goes on raising the volume";
    steps(40);
    EXPECT_FLOAT_EQ(music().volume, 1);
}

// The clip changes at the midpoint of the fade, so the old song is still set after 30 frames and
// the new one after 62.
TEST_F(Sound, PickingALevelCrossFadesToGameplayMusic) {
    SoundManager* sm = make(true);
    steps(2);
    sm->PlayBackgroundSound(sm->listMusicGamePlay);
    steps(30);
    EXPECT_TRUE(inList(music().clip, sm->listMusicMain)) << "still fading out";
    steps(32);
    EXPECT_TRUE(inList(music().clip, sm->listMusicGamePlay));
    // Back to the list mid-fade: the fade restarts from full volume.
    sm->PlayBackgroundSound(sm->listMusicMain);
    EXPECT_NEAR(music().volume, 1.0f, 0.03f);
    steps(62);
    EXPECT_TRUE(inList(music().clip, sm->listMusicMain));
}

TEST_F(Sound, DrawingSoundIsNeverRestartedWhilePlaying) {
    SoundManager* sm = make(true);
    steps(2);
    sm->PlayDraw();
    steps(20);
    float t = sm->drawAudioSource->time();
    EXPECT_GT(t, 0.25f);
    // No frame passes between the two calls, so a restart would show as a playback time back near
    // 0.
    sm->PlayDraw();
    EXPECT_GE(sm->drawAudioSource->time(), t);
}

TEST_F(Sound, RandomPicksHonourTheSettingWithoutDrawingNumbers) {
    SoundManager* sm = make(false);
    steps(1);
    Random::seed(7);
    int expected = Random::Range(0, 1000);
    // Seeding again rewinds the generator. The next draw equals expected only if
    // PlayRandomAudioClip took no number in between.
    Random::seed(7);
    sm->PlayRandomAudioClip(sm->listDialogWin);
    EXPECT_FALSE(sm->audioSource->isPlaying());
    EXPECT_EQ(Random::Range(0, 1000), expected) << "no random number was drawn";
    sm->PlayRandom(sm->listDialogWin);
    EXPECT_TRUE(sm->audioSource->isPlaying()) << "PlayRandom ignores the setting";
}

TEST_F(Sound, EmptyMusicListPlaysNothingAndLogsOnce) {
    // Captured before make, so that errors logged during setup and Start count too.
    LogCapture log;
    SoundManager* sm = make(true);
    // Emptied before the first step, so Start already meets the empty list. The later requests for
    // the same list must not log a second error.
    sm->listMusicMain.clear();
    steps(2);
    sm->PlayBackgroundSound(sm->listMusicMain);
    sm->StopMusicSound();
    steps(130);
    sm->PlayBackgroundSound(sm->listMusicMain);
    EXPECT_EQ(music().clip, nullptr);
    EXPECT_EQ(log.errors().size(), 1u);
}

TEST_F(Sound, ASecondManagerRemovesItselfAndTheFirstSurvivesSceneLoads) {
    SoundManager* first = make(true);
    EXPECT_TRUE(first->gameObject()->persistent());
    make(true);
    // The second manager gets a frame to remove itself before the roots are counted.
    steps(1);
    EXPECT_EQ(SoundManager::instance, first);
    int managers = 0;
    for (auto& r : World::get().roots()) managers += r->GetComponent<SoundManager>() != nullptr;
    EXPECT_EQ(managers, 1);
}

TEST_F(Sound, LevelJinglePlaysOnlyWithSoundOn) {
    SoundManager* sm = make(true);
    auto* jingleGo = GameObject::Create("Jingle");
    auto* src = jingleGo->AddComponent<AudioSource>();
    src->clip = AudioClip::Load("audio/jingle_win.wav");
    auto* jingle = jingleGo->AddComponent<game::LevelSound>();
    steps(1);
    // Only the setting changes; UpdateSoundBG is not called. The jingle therefore has to read the
    // setting at the moment it is asked to play.
    sm->SetSoundEnable(false);
    jingle->PlayWinSound();
    EXPECT_FALSE(src->isPlaying());
    sm->SetSoundEnable(true);
    jingle->PlayWinSound();
    EXPECT_TRUE(src->isPlaying());
}

}  // namespace
