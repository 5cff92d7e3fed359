#pragma once
// Per-level tutorial flags and markers, and the tutorial hand that traces the
// hint path of the current level.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"

namespace game {

class TutorialManager : public fr::Component {
public:
    static inline TutorialManager* instance = nullptr;

    static constexpr const char* TutorialLevel1 = "TutorialLevel1";
    static constexpr const char* TutorialLevel2 = "TutorialLevel2";
    static constexpr const char* TutorialLv1 = "TutorialLv1";
    static constexpr const char* TutorialLv2 = "TutorialLv2";
    static constexpr const char* TutorialLv3 = "TutorialLv3";
    static constexpr const char* TutorialLv4 = "TutorialLv4";
    static constexpr const char* TutorialLv5 = "TutorialLv5";
    static constexpr const char* TutorialLv6 = "TutorialLv6";
    static constexpr const char* TutorialLv53 = "TutorialLv53";
    static constexpr const char* TutorialLv58 = "TutorialLv58";

    fr::GameObject* handObj = nullptr;

    // Stored tutorial flags, 0 when absent.
    static int Tutorial(int level);
    static void SetTutorial(int level, int value);
    static int Tutorial1() { return Tutorial(1); }
    static int Tutorial2() { return Tutorial(2); }
    static int Tutorial3() { return Tutorial(3); }
    static int Tutorial4() { return Tutorial(4); }
    static int Tutorial5() { return Tutorial(5); }
    static int Tutorial6() { return Tutorial(6); }
    static int Tutorial53() { return Tutorial(53); }
    static int Tutorial58() { return Tutorial(58); }

    // The hint path of the current level (its dots, closed by the first one);
    // the game controller provides it.
    static inline std::function<std::vector<fr::Vec3>()> hintPath;

    void Awake() override;
    void OnDestroy() override;

    void CheckTutorialLevel1();
    void CheckTutorialLevel2();
    void Hidetutorial();

    // Shows the hand and sends it endlessly along `path`, one run per `seconds`.
    void ShowHandPath(const std::vector<fr::Vec3>& path, float seconds);

private:
    void checkMarker(const char* key, float seconds);
};

}  // namespace game
