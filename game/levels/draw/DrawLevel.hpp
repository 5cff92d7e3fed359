#pragma once
// The script of a drawing (or erasing) level: its row of the drawing table
// sets the pen up before the first frame; the stroke, its judgement and the
// win belong to the game controller. Levels with a rule of their own derive
// from it: tutorials add to Start, loss rules override the release hooks.
#include "game/core/Level.hpp"

namespace game {

class GameController;
struct DrawRow;

class DrawLevel : public Level {
public:
    const DrawRow* row = nullptr;  // set by the level's variant or class

    DrawLevel() = default;
    void Start() override;
    void Update() override;

protected:
    explicit DrawLevel(int level);

    // Loss at the release of a stroke: asked in the frame the pointer goes
    // up while the level is undecided. True hides what `showLoss` hides, sets
    // `isPlay` and reports the loss.
    virtual bool losesAtRelease(const GameController&) const { return false; }
    virtual void showLoss(const GameController&) {}
};

}  // namespace game
