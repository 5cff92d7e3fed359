#pragma once
// A tween set up on an object in a data file and restarted by id ("In",
// "Out", "Display"). It is built before the first frame, plays at once when
// autoPlay is set, and stays available for restarts after it completes.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/tween/Tween.hpp"

namespace fr {

class TweenAnimation : public Component {
public:
    std::string id;
    std::string animation = "scale";  // move, localMove, anchorPos, scale, rotate, localRotate, fade
    Vec3 endValue{};                  // vector targets; endValue.x for rotate and fade
    float duration = 1;
    float delay = 0;
    std::string ease = "OutQuad";
    int loops = 1;
    std::string loopType = "Restart";
    bool autoPlay = true;
    bool relative = false;
    bool from = false;  // play from endValue to where the object stands
    bool unscaledTime = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void DORestart();
    void DOPlay();
    void DOPause();
    void DOKill();
    // Restarts every TweenAnimation of `go` with this id; returns how many.
    static int DORestartById(GameObject* go, const std::string& id);
    TweenPtr tween() const { return tween_; }

private:
    void build();
    TweenPtr tween_;
};

}  // namespace fr
