#pragma once
// The spine of playing a level: which level to show at start, loading it and
// its snapshot copy, the drawn stroke and its judgement, and the three ends
// of a level (win, failure, loss).
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"
#include "game/core/Level.hpp"

namespace fr {
class LineRenderer;
class CanvasScaler;
}  // namespace fr

namespace game {

class ImageCapturing;

class GameController : public fr::Component {
public:
    static inline GameController* instance = nullptr;

    // Flags that outlive scene reloads.
    static inline bool playBeforeLastLevel = false;
    static inline bool isClickNextLevel = false;
    static inline bool isReloadLevel = false;
    static inline bool firstOpen = true;

    static constexpr const char* LevelPath = "Levels/Level_";

    fr::LineRenderer* line = nullptr;
    bool isMousePressed = false;
    std::vector<fr::Vec3> pointsList;
    fr::Vec3 mousePos{};
    int totalPointInside = 0;
    Level* currentLevel = nullptr;
    fr::GameObject* currentLevelPrefab = nullptr;
    fr::GameObject* currentLevelPrefabForCapture = nullptr;
    fr::Transform* levelParent = nullptr;
    fr::CanvasScaler* canvasScaler = nullptr;
    fr::CanvasScaler* captureCanvasScaler = nullptr;
    int currentLevelID = 1;
    fr::Transform* captureParent = nullptr;
    ImageCapturing* imageCapturing = nullptr;
    fr::GameObject* Main = nullptr;
    std::vector<fr::Material> listMaterial;
    bool unlockAllLevel = false;
    bool isClickUI = false;
    bool isWin = false;
    bool isFalse = false;
    bool isSumHint = false;
    bool isHint = false;
    bool isLose = false;
    bool isSumHintLose = false;
    bool isPassSum = false;
    bool drawing = false;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void LoadLevel(int id);
    void NextLevel() { LoadLevel(currentLevelID); }
    void DestroyLevel();
    // The three ends of an attempt. The first of them to start its sequence
    // decides the attempt (a loss after a win, or a win after a failure, is
    // ignored) until the next LoadLevel starts a new one. A `reporter` outside
    // the live level (the snapshot copy above all) is never heard.
    void CheckWin(const fr::Component* reporter = nullptr);
    void CheckFalse(const fr::Component* reporter = nullptr);
    void CheckLose(const fr::Component* reporter = nullptr);
    bool decided() const { return isWin || isFalse || isLose; }
    // A report from `reporter` counts: it is the controller itself (null) or
    // part of the live level, and not of anything under `captureParent`.
    bool IsLiveReporter(const fr::Component* reporter) const;
    void CapturePose2WhenWin();
    void PlaySoundHint();

    // The point query of the stroke: marks the markers under the point.
    bool HasContainDrawBox(fr::Vec3 point);
    // Rounds half to even at `digits` decimals.
    static float Round(float value, int digits);
    float CurrentScreenAspect() const;

private:
    void fitScreen();
    void strokeStep();
    void appendPoint(fr::Vec3 p);
    void fadeHintOut();
    void openBar();
    void beginAttempt();
    void makeCaptureCopy(const std::string& path);

    // Counts attempts, so that the controller's own delayed steps of an
    // outcome never act on a later attempt (a level skipped or left meanwhile).
    int attempt_ = 0;
};

}  // namespace game
