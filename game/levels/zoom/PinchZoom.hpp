#pragma once
// The mechanism of the pinch-zoom levels: while a drag is held on the zoom
// area, every frame in which exactly two fingers move in the right sense
// scales the picture by a fixed step; reaching the goal size wins at once.
// The tappable item wobbles.
#include "game/core/Level.hpp"

namespace fr {
class AudioClip;
}

namespace game {

class PinchZoom : public Level {
public:
    fr::GameObject* parentObject = nullptr;
    float scale_factor = 0.07f;
    float MAXSCALE = 6;
    float MIN_SCALE = 0.5f;
    fr::Vec2 prevDist{};
    fr::Vec2 curDist{};
    bool _bool = false;
    bool _boolItem = false;
    fr::Transform* item = nullptr;
    fr::AudioClip* audioClip = nullptr;

    void Start() override;
    void Update() override;

    void Drag();
    void Exit();
    void TapItem();

    void checkForMultiTouch();
    // The level is solved by spreading the picture to `scale` or more
    // (zoom in) instead of pinching it to its goal or less.
    void solveByZoomingIn(float scale) {
        sense = Sense::In;
        goal = scale;
    }
    // Degrees the tapped item turns each way when it wobbles.
    void wobbleBy(float deg) { wobble = deg; }
    void scaleFromPosition(fr::Vec3 scale, fr::Vec3 fromPos);

protected:
    enum class Sense { Out, In };
    Sense sense = Sense::Out;
    float goal = 0.5f;    // zoom out wins at or below, zoom in at or above
    float wobble = 1.0f;  // degrees of the item's wobble
    virtual void onSolved() {}
    virtual bool tapBlocked() const { return _boolItem; }
};

}  // namespace game
