#pragma once
// A control laid on a level's scene that tells the game controller how the
// attempt ends, for levels whose pictures decide and whose script has no rule
// of its own. It reports when a pointer event of the level file is bound to
// one of its handlers ({"click": "SceneControl.Report"}); with `cutBy` set,
// when that swipe cuts through its own collider as a rope would be cut; and
// with `dropOf` set, when that draggable line end is let go within `within`
// canvas units of this object (a wrong socket; the end then stays put).
// Reporting shows and hides the pictures of its lists, plays its clip, marks
// the level done (`isPlay`) and calls CheckWin, CheckLose or CheckFalse; a
// "step" only shows, hides and plays (a door opened on the way). A level
// already decided, or a screen not in play, hears nothing more.
#include <string>
#include <vector>

#include "engine/core/Component.hpp"

namespace fr {
class AudioClip;
}

namespace game {

class Level;
class ParentLine;
class Swipe;

class SceneControl : public fr::Component {
public:
    std::string outcome = "win";  // what Report and a cut tell: "win", "lose", "fail" or "step"
    std::vector<fr::GameObject*> show;
    std::vector<fr::GameObject*> hide;
    fr::AudioClip* audioClip = nullptr;
    Swipe* cutBy = nullptr;  // a cut hides this control's own object, the rope
    ParentLine* dropOf = nullptr;
    float within = 35;

    void Update() override;

    // Bindable handlers: the control's own outcome, or a named one.
    void Report();
    void ReportWin();
    void ReportLose();
    void ReportFail();
    // The controller's hint sound, for a control that only answers a touch.
    void PlaySoundHint();

    // True while a report would still be heard.
    bool listening() const;

private:
    void report(const std::string& how);
    Level* level() const;
};

}  // namespace game
