#pragma once
// The hub of the screen layer: the screen state that tells the game
// controller whether touches belong to a level, the screens every other part
// reaches through it, and the shared screen effects: the full-screen fade
// that hides screen changes, the dimming panel behind small popups, the
// collapsible settings group with its sound switch, and the white strip
// behind the banner ad. Esc presses the topmost shown back button.
#include <functional>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"

namespace fr {
class Image;
}

namespace game {

class GamePlay;
class WinPopup;
class FalsePopup;
class ListLevel;
class CrossAdsEvent;
using Callback = std::function<void()>;

class UIController : public fr::Component {
public:
    enum class State { None = 0, Play = 1 };
    static inline UIController* instance = nullptr;

    State currentState = State::None;
    ListLevel* listLevel = nullptr;
    WinPopup* winPopup = nullptr;
    FalsePopup* falsePopup = nullptr;
    GamePlay* gamePlay = nullptr;
    fr::GameObject* hintObj = nullptr;  // hint indicator shown during play
    fr::GameObject* captureCanvasObj = nullptr;
    fr::Image* panelPopup = nullptr;
    fr::Transform* whiteBottomImage = nullptr;
    fr::Image* fadeScreen = nullptr;
    // The promotion slot of the win popup.
    CrossAdsEvent* crossAdsWinPopup = nullptr;
    std::vector<fr::Transform*> listSettingButton;  // each with "In" and "Out" tweens
    fr::Image* soundImage = nullptr;
    fr::AssetPath soundEnableSprite;
    fr::AssetPath soundDisableSprite;
    bool settingGroupShowing = false;
    bool isPlaySettingAnim = false;

    static constexpr float kPanelAlpha = 190.0f / 255.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetState(State s) { currentState = s; }

    void StartFadeScreen(const Callback& callback);
    void StartFadeScreenItem(const Callback& callback);
    void EndFadeScreen();
    void FadeInPanel();
    void FadeInPanelForLoading();
    void FadeOutPanel();
    void ShowWhiteImage();
    void HideWhiteImage();
    void ChangeWhiteImageSizeForIphoneX(float bottomSize);
    void OnSettingButtonClick();
    void OnSoundButtonClick();
    void ResetZoomSetting();
    void UpdateSoundIcon();

    // The win popup's promotion slot, when the scene has one.
    void ShowCrossAdsWin();
    void HideCrossAdsWin();

    fr::Routine FadeIn(fr::Image* image, float time, Callback callback);
    fr::Routine FadeOut(fr::Image* image, float time, Callback onComplete);

private:
    void fadeScreenFor(float cover, const Callback& callback);
    void startPanel(fr::Routine r);
    void pressBackKey();
    void toggleSoundByKey();
    fr::RoutineHandle panelRoutine_ = 0;
    static inline fr::Ref<UIController> published_;
};

}  // namespace game
