/*
 * Turns a bound pointer event, a swipe across this object or the drop of a line end into one
 * report to the game controller. The handlers and `Update` both end in `report`, which asks
 * `listening` first, so the gate holds for each way in. A deciding report sets the level's
 * `isPlay`, which closes that gate to later ones; a "step" leaves it open.
 */
#include "game/levels/common/SceneControl.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "engine/input/Input.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/ParentLine.hpp"
#include "game/core/Swipe.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/RopeCut.hpp"
#include "game/levels/common/Show.hpp"
#include "game/ui/UIController.hpp"

namespace game {

namespace {
bool knownOutcome(const std::string& s) { return s == "win" || s == "lose" || s == "fail" || s == "step"; }
}  // namespace

FR_REGISTER(SceneControl) {
    t.field("outcome", &SceneControl::outcome)
        .field("show", &SceneControl::show)
        .field("hide", &SceneControl::hide)
        .field("audioClip", &SceneControl::audioClip)
        .field("cutBy", &SceneControl::cutBy)
        .field("dropOf", &SceneControl::dropOf)
        .field("within", &SceneControl::within)
        .handler("Report", &SceneControl::Report)
        .handler("ReportWin", &SceneControl::ReportWin)
        .handler("ReportLose", &SceneControl::ReportLose)
        .handler("ReportFail", &SceneControl::ReportFail)
        .handler("PlaySoundHint", &SceneControl::PlaySoundHint)
        .check([](const SceneControl& c) -> std::optional<fr::Problem> {
            // `report` sends a name it does not know to CheckFalse, so a misspelt outcome has to
            // be stopped here at load.
            if (!knownOutcome(c.outcome)) return fr::Problem{"outcome", "expected \"win\", \"lose\", \"fail\" or \"step\""};
            if (!c.gameObject()->GetComponentInParent<Level>())
                return fr::Problem{"components", "a scene control belongs inside a level"};
            return std::nullopt;
        });
}

Level* SceneControl::level() const { return gameObject()->GetComponentInParent<Level>(); }

bool SceneControl::listening() const {
    auto* gc = GameController::instance;
    auto* ui = UIController::instance;
    Level* l = level();
    return gc && ui && l && !l->isPlay && !gc->decided() && ui->currentState == UIController::State::Play &&
           gc->IsLiveReporter(this);
}

void SceneControl::Update() {
    // The overlap query comes last, so it runs only with a swipe assigned and the gate open.
    if (cutBy && listening() && swipeCuts(cutBy, gameObject())) {
        report(outcome);
        gameObject()->SetActive(false);
    }
    if (dropOf && !dropOf->isLine && fr::Input::GetMouseButtonUp(0) && listening()) {
        fr::Vec2 end = dropOf->transform().position().xy(), here = transform().position().xy();
        // World distance times 100 gives canvas units: an end let go 0.3 away counts as 30, inside
        // the default 35.
        if (fr::Vec2::distance(end, here) * 100 > within) return;
        // Locking the end stops this branch from firing again for it, and SpringBack leaves a
        // locked end where it is.
        dropOf->isLine = true;
        report(outcome);
    }
}

void SceneControl::Report() { report(outcome); }
void SceneControl::ReportWin() { report("win"); }
void SceneControl::ReportLose() { report("lose"); }
void SceneControl::ReportFail() { report("fail"); }

void SceneControl::PlaySoundHint() {
    if (listening()) GameController::instance->PlaySoundHint();
}

void SceneControl::report(const std::string& how) {
    if (!listening()) return;
    // Hiding comes first, so an object named in both lists ends up shown.
    showAll(hide, false);
    showAll(show, true);
    playClip(audioClip);
    if (how == "step") return;
    // Set before the controller is called, so a report made from within that call is already
    // turned away by `listening`.
    level()->isPlay = true;
    auto* gc = GameController::instance;
    if (how == "win") gc->CheckWin(this);
    else if (how == "lose") gc->CheckLose(this);
    else gc->CheckFalse(this);
}

}  // namespace game
