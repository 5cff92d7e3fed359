/*
 * Drives the game from the command line as a small state machine: wait until the level is up and
 * still, replay its recorded events, wait for the win popup, then press next or quit. The start-up
 * service parses the range, stores the first level as the current one and creates a single object
 * that outlives scene loads. Update then moves on by at most one phase per call. since_ marks the
 * start of the current wait, and the time limits are measured from it. Failures go through fail,
 * which ends the run.
 */
#include "game/dev/Autoplay.hpp"

#include "engine/core/App.hpp"
#include "engine/core/CommandLine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/platform/AdService.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/ui/RateController.hpp"
#include "game/ui/RatePopup.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"

namespace game {

FR_OPTION("--autoplay", "A[-B]", "play levels A to B with their recorded solutions", false, true);

namespace {
constexpr double kLevelTimeout = 60;     // game seconds to win a level
constexpr double kAfterScriptWait = 10;  // seconds after the last event
constexpr double kPopupWait = 1.2;       // the next button unlocks after 1 s
constexpr double kSettle = 1.0;          // a full-screen fade lasts about a second

// Without the option this succeeds and creates nothing; it returns false just for a range that
// does not parse.
bool startAutoplay() {
    if (!fr::cli::args().has("--autoplay")) return true;
    int a = 1, b = 1;
    if (!Autoplay::parseRange(fr::cli::args().get("--autoplay"), a, b)) {
        fr::log::err("--autoplay needs A or A-B with 1 <= A <= B <= ", SectionSettings::TotalLevel);
        return false;
    }
    // Update waits for the controller to report level A, so the stored current level has to be set
    // to match.
    SectionSettings::SetCurrentLevel(a);
    auto* go = fr::GameObject::Create("Autoplay");
    go->DontDestroyOnLoad();
    auto* ap = go->AddComponent<Autoplay>();
    ap->first = a;
    ap->last = b;
    return true;
}
FR_SERVICE("autoplay", 900, startAutoplay, nullptr, true);
}  // namespace

// Writes a and b on success alone, so a caller's values survive a malformed text. Without a dash,
// find gives npos and the first substr is the whole text: "5" sets x to 5 and y copies it, while
// "2-7" overwrites y with 7.
bool Autoplay::parseRange(const std::string& text, int& a, int& b) {
    if (text.empty()) {
        a = 1;
        b = SectionSettings::TotalLevel;
        return true;
    }
    auto dash = text.find('-');
    long x = 0, y = 0;
    if (!fr::cli::toInt(text.substr(0, dash), x)) return false;
    y = x;
    if (dash != std::string::npos && !fr::cli::toInt(text.substr(dash + 1), y)) return false;
    // Checked while the values are still long, so the casts below cannot cut anything off.
    if (x < 1 || y < x || y > SectionSettings::TotalLevel) return false;
    a = int(x);
    b = int(y);
    return true;
}

// Ends the run: the exit code is set before quitting, and Phase::Done makes any later Update
// return at once.
void Autoplay::fail(const std::string& why) {
    fr::log::err("autoplay: Level_", level_, ": ", why);
    fr::ScriptedInput::instance().stop();
    fr::app::setExitCode(1);
    fr::app::quit();
    phase_ = Phase::Done;
}

// The rate prompt after a milestone level waits for the player; an
// autoplaying player declines it, as a person closing it would.
static bool dismissRatePrompt() {
    auto* rc = RateController::instance;
    if (!rc || !rc->ratePopup || !rc->ratePopup->isOpen()) return false;
    fr::log::info("autoplay: closing the rate prompt");
    rc->ratePopup->OnClose();
    return true;
}

void Autoplay::Update() {
    if (phase_ == Phase::Done) return;
    double now = fr::Time::time();
    // The prompt is looked for in this phase alone. Closing it clears settled_, so the settling
    // second is counted afresh.
    if (phase_ == Phase::WaitLevel && dismissRatePrompt()) settled_ = -1;
    auto* gc = GameController::instance;
    auto* ui = UIController::instance;
    // Zero marks the first Update. first is assigned after AddComponent has returned, so it is
    // picked up here and not when the component is made.
    if (level_ == 0) {
        level_ = first;
        since_ = now;
    }
    switch (phase_) {
        case Phase::WaitLevel: {
            bool ready =
                gc && gc->currentLevel && gc->currentLevelID == level_ && ui && ui->currentState == UIController::State::Play;
            if (!ready) {
                // since_ is not touched while waiting, so the 8 s cover the whole time the level
                // is not ready.
                if (now - since_ > 8) fail("the level did not start");
                settled_ = -1;
                return;
            }
            // Let a screen fade that brought the level in, or an ad that
            // covers it, finish first.
            if (fr::ads::service().fullScreenShowing()) settled_ = -1;
            // A negative settled_ means that no quiet time is being counted. While an ad shows, it
            // is cleared above and set to now here in each frame, so the second runs from the last
            // frame with the ad.
            if (settled_ < 0) settled_ = now;
            if (now - settled_ < kSettle) return;
            settled_ = -1;
            std::string file = "levels/Level_" + std::to_string(level_) + ".solve.json";
            auto doc = fr::Resources::LoadFile(file);
            auto& script = fr::ScriptedInput::instance();
            if (!doc || !script.load(*doc, file)) return fail("no usable recorded solution");
            // Ends up as the last numeric "at" in file order. Events without one are skipped, and
            // it stays 0 when none has one.
            lastEventAt_ = 0;
            for (auto& e : (*doc)["events"])
                if (e.contains("at") && e["at"].is_number()) lastEventAt_ = e["at"].get<double>();
            script.play(now);
            phase_ = Phase::Playing;
            // The same instant that was passed to play, so that now - since_ can be compared with
            // lastEventAt_ below.
            since_ = now;
            return;
        }
        case Phase::Playing: {
            if (!gc) return;
            // Tested before the win, so a level with both a loss and a win flag set counts as
            // lost.
            if (gc->isLose || gc->isFalse) return fail("the recorded solution lost");
            if (gc->isWin) {
                phase_ = Phase::WaitPopup;
                since_ = now;
                return;
            }
            if (fr::ScriptedInput::instance().failed()) return fail("the recorded solution names an object it cannot find");
            bool scriptDone = fr::ScriptedInput::instance().isFinished();
            // With the last event at 5 s, a finished script fails once 15 s have passed. A script
            // that has not finished, or whose last event comes after 50 s, is held to the 60 s
            // limit instead.
            if ((scriptDone && now - since_ > lastEventAt_ + kAfterScriptWait) || now - since_ > kLevelTimeout)
                fail("the recorded solution did not win (last event at " + std::to_string(lastEventAt_) + " s)");
            return;
        }
        case Phase::WaitPopup: {
            WinPopup* popup = ui ? ui->winPopup : nullptr;
            if (!popup || !popup->isOpen()) {
                if (now - since_ > 15) fail("the win popup did not open");
                return;
            }
            // The first sight of the open popup restarts since_, so the wait below counts from
            // then and not from the win.
            if (!popupSeen_) {
                popupSeen_ = true;
                since_ = now;
            }
            // The next button unlocks a second after the popup opens.
            if (now - since_ < kPopupWait) return;
            popupSeen_ = false;
            // For 2-7 the run stops here after level 7, without pressing next.
            if (level_ >= last) {
                fr::log::info("autoplay: levels ", first, " to ", last, " won");
                phase_ = Phase::Done;
                fr::app::quit();
                return;
            }
            popup->OnClickNextLevel();
            // Raised here by hand; WaitLevel then compares it with the controller's level ID, so
            // the level just won cannot pass for the next one.
            ++level_;
            phase_ = Phase::WaitLevel;
            since_ = now;
            return;
        }
        case Phase::Done:
            return;
    }
}

}  // namespace game
