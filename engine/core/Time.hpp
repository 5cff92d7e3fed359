#pragma once
// Frame and game time of the running world.
#include <cstdint>

namespace fr {

struct Time {
    static constexpr float fixedDeltaTime = 0.02f;  // physics step
    static constexpr int targetFrameRate = 60;

    static float deltaTime();  // scaled frame time
    static float unscaledDeltaTime();
    static double time();  // scaled game time since start
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float s);
    static std::uint64_t frameCount();
};

}  // namespace fr
