#pragma once
// Plays levels A to B with their recorded solutions through the game's own
// flow (--autoplay A[-B]): load, replay the stroke or gestures, wait for the
// win popup, press next. A level that does not win ends the run with an
// error line naming the level and its last event, and exit status 1.
#include <string>

#include "engine/core/Component.hpp"

namespace game {

class Autoplay : public fr::Component {
public:
    int first = 1, last = 1;
    void Update() override;

    // "5" -> 5..5, "2-7" -> 2..7, "" -> 1..101; false when malformed.
    static bool parseRange(const std::string& text, int& a, int& b);

private:
    enum class Phase { WaitLevel, Playing, WaitPopup, Done };
    void fail(const std::string& why);
    Phase phase_ = Phase::WaitLevel;
    int level_ = 0;
    double since_ = 0;
    double lastEventAt_ = 0;
    bool popupSeen_ = false;
    double settled_ = -1;
};

}  // namespace game
