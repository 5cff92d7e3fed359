#pragma once
// Base of every level script: the level's kind, poses, markers and the images
// that change when it is solved, and the success, pose and loss sequences.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/core/Markers.hpp"

namespace fr {
class Image;
class Collider2D;
}  // namespace fr

namespace game {

class LevelSound;
using Callback = std::function<void()>;

class Level : public fr::Component {
public:
    bool isDraw = false;
    bool isEraser = false;
    bool isFind = false;
    bool isPull = false;
    bool isDrag = false;
    bool isItem = false;
    bool isPlay = false;
    bool isDrop = false;
    bool isWin = false;
    fr::GameObject* tick = nullptr;
    fr::Collider2D* drawBoxCollider = nullptr;
    fr::Transform* offset = nullptr;
    fr::Transform* lineParent = nullptr;
    fr::GameObject* TextTitle = nullptr;
    fr::GameObject* poseBefor = nullptr;
    fr::GameObject* poseAfter = nullptr;
    fr::GameObject* poseLose = nullptr;
    std::vector<LevelHint*> listLevelHint;
    std::vector<HintDot*> listHintDot;
    std::vector<SumLevelHint*> listSumHint;
    std::vector<fr::Image*> imageErase;
    std::vector<fr::Image*> imageDraw;
    std::vector<fr::Image*> imageFind;
    std::vector<fr::Image*> imagePoseBefor;
    fr::GameObject* Hints = nullptr;
    LevelSound* levelSound = nullptr;

    void Awake() override;

    // World positions of the hint dots, closed by the first one again.
    std::vector<fr::Vec3> HintDotArray() const;

    void UseHint();
    void HideHint();
    void UseHintFennrig();
    void HideHintFennrig();
    bool PassAllHint() const;
    bool PassAllSumHint() const;
    void ResetHintPass();

    void Win(const Callback& callback);
    void ShowPoseAfterForCapture();
    void ShowPoseAfter1();
    void ShowPoseAfterFind();
    void ShowWinEraser();
    void ShowWinDraw();
    void ShowPoseLose();

private:
    void swapPoses();
    static void flatten(fr::GameObject* go);
    void flattenPoseAfterChildren();
    std::vector<fr::GameObject*> activeObjects();
    static void fadeImages(const std::vector<fr::Image*>& list, float alpha, float seconds);
};

}  // namespace game
