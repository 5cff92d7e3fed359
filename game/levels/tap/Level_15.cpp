// Level 15: stop the leak. The cabinet under the sink opens and shuts; the
// broken drain behind its doors is mended with one stroke, the missing bend of
// the pipe, which the game controller judges (the level file makes it a
// drawing level with a StrokePath, and a must-pass marker that only exists
// while the doors are open). This script only swings the doors.
#include "engine/audio/AudioClip.hpp"
#include "engine/data/Registry.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/Level.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Show.hpp"
#include "game/levels/draw/PenStyle.hpp"

namespace game {

class Level_15 : public Level {
public:
    fr::GameObject* Open = nullptr;   // the shut doors, tapped to open them
    fr::GameObject* Close = nullptr;  // the doors swung open, tapped to shut them
    fr::AudioClip* audioClip = nullptr;

    // A pipe is drawn with the wide pen, whatever the level before left.
    void Start() override { applyPen(Pen::Wide); }

    void TapOpen() { swing(Open, Close); }
    void TapClose() { swing(Close, Open); }

private:
    // Once the level is won the doors stay as the win found them.
    void swing(fr::GameObject* from, fr::GameObject* to) {
        auto* gc = GameController::instance;
        if (isPlay || (gc && gc->decided())) return;
        playClip(audioClip);
        show(from, false);
        show(to, true);
    }
};

FR_REGISTER(Level_15) {
    t.base<Level>();
    t.required("Open", &Level_15::Open)
        .required("Close", &Level_15::Close)
        .field("audioClip", &Level_15::audioClip)
        .handler("TapOpen", &Level_15::TapOpen)
        .handler("TapClose", &Level_15::TapClose);
}

}  // namespace game
