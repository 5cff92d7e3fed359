/*
 * Drives a level attempt from loading to its outcome. LoadLevel clears the flags of the last
 * attempt, swaps the level prefab and makes a posed copy for snapshots. While the UI is in its
 * Play state, LateUpdate turns the pointer into line points and marks the hint colliders under
 * them, and the release lets CheckWin judge the stroke. CheckWin, CheckFalse and CheckLose also
 * take reports from other components, and each moves the UI out of Play, which stops stroke
 * handling. Delayed steps that must not reach the next level compare a saved attempt_ with the
 * current one, which DestroyLevel raises.
 */
#include "game/spine/GameController.hpp"
#include "game/core/WrongStroke.hpp"

#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/data/Resources.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/CanvasScaler.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/SectionSettings.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/core/TutorialManager.hpp"
#include "game/services/Bridge.hpp"
#include "game/sound/SoundManager.hpp"
#include "game/ui/FalsePopup.hpp"
#include "game/ui/GamePlay.hpp"
#include "game/ui/ImageCapturing.hpp"
#include "game/ui/UIController.hpp"
#include "game/ui/WinPopup.hpp"

namespace game {

FR_REGISTER(GameController) {
    t.field("line", &GameController::line)
        .field("levelParent", &GameController::levelParent)
        .field("canvasScaler", &GameController::canvasScaler)
        .field("captureCanvasScaler", &GameController::captureCanvasScaler)
        .field("captureParent", &GameController::captureParent)
        .field("imageCapturing", &GameController::imageCapturing)
        .field("Main", &GameController::Main)
        .field("listMaterial", &GameController::listMaterial)
        .field("unlockAllLevel", &GameController::unlockAllLevel)
        .handler("CapturePose2WhenWin", &GameController::CapturePose2WhenWin)
        .handler("PlaySoundHint", &GameController::PlaySoundHint);
}

namespace {
UIController* ui() { return UIController::instance; }
// Without a UIController nothing counts as playing, so LateUpdate handles no strokes.
bool playing() { return ui() && ui()->currentState == UIController::State::Play; }
void setState(UIController::State s) {
    if (ui()) ui()->SetState(s);
}
}  // namespace

void GameController::Awake() {
    instance = this;
    fr::Input::setMultiTouchEnabled(false);
    // Unlocking also moves the current level to the last one, so it is left out on a reload or a
    // step to the next level, which would otherwise lose their place.
    if (unlockAllLevel && !isReloadLevel && !isClickNextLevel) {
        SectionSettings::SetLastLevel(SectionSettings::TotalLevel);
        SectionSettings::SetCurrentLevel(SectionSettings::TotalLevel);
    }
    // The lambda looks up instance when it is called instead of capturing this, so it stays valid
    // after this controller is destroyed and then returns an empty path.
    TutorialManager::hintPath = [] {
        auto* gc = GameController::instance;
        return gc && gc->currentLevel ? gc->currentLevel->HintDotArray() : std::vector<fr::Vec3>{};
    };
}

void GameController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameController::openBar() {
    if (ui() && ui()->gamePlay) ui()->gamePlay->OnOpen();
}

// The three flags are tested in order and each is cleared as it is used, so one request loads one
// level. With none set, no level is loaded here. Interstitials on a reload or next step begin with
// level 3.
void GameController::Start() {
    currentLevelID = SectionSettings::CurrentLevel();
    fitScreen();
    if (firstOpen) {
        firstOpen = false;
        LoadLevel(currentLevelID);
        if (Main) Main->SetActive(false);
        openBar();
    } else if (isReloadLevel) {
        isReloadLevel = false;
        LoadLevel(currentLevelID);
        if (Main) Main->SetActive(false);
        if (currentLevelID > 2) Bridge::Interstitial(InterstitialPosition::NextButtonClick);
        openBar();
    } else if (isClickNextLevel) {
        isClickNextLevel = false;
        // LoadLevel sets playBeforeLastLevel when it loads level TotalLevel - 1. If there were 10
        // levels, a stored 10 after playing 9 would load level 10, while a stored 10 after playing
        // 10 would go back to level 1 and show Main.
        if (currentLevelID == SectionSettings::TotalLevel && !playBeforeLastLevel) {
            currentLevelID = 1;
            DestroyLevel();
            SectionSettings::SetCurrentLevel(1);
            if (Main) Main->SetActive(true);
            pointsList.clear();
            return;
        }
        LoadLevel(currentLevelID);
        if (Main) Main->SetActive(false);
        if (currentLevelID > 2) Bridge::Interstitial(InterstitialPosition::NextButtonClick);
        openBar();
    }
    pointsList.clear();
}

// Rounds to the given number of digits, with exact halves going to the even neighbour: at 0 digits
// 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Other values go to the nearest, so 0.5625 at 2
// digits becomes 56.25, then 56, then 0.56.
float GameController::Round(float value, int digits) {
    float scale = std::pow(10.0f, float(digits));
    float v = value * scale;
    double whole = 0;
    double frac = std::modf(double(v), &whole);
    bool odd = std::fmod(std::fabs(whole), 2.0) == 1.0;
    if (v >= 0) {
        if (frac != 0.5) return float(std::floor(double(v) + 0.5)) / scale;
        return float(odd ? whole + 1 : whole) / scale;
    }
    if (frac != -0.5) return float(std::ceil(double(v) - 0.5)) / scale;
    return float(odd ? whole - 1 : whole) / scale;
}

float GameController::CurrentScreenAspect() const {
    fr::Camera* cam = fr::Camera::main();
    float aspect = cam ? float(cam->pixelWidth()) / float(cam->pixelHeight()) : 720.0f / 1280.0f;
    return Round(aspect, 2);
}

void GameController::fitScreen() {
    float aspect = CurrentScreenAspect();
    // The exact float comparison works because Round returns 56 divided by 100, which is the same
    // float as the literal. A 720 by 1280 screen therefore keeps the scalers' own setting, 1080 by
    // 2400 (0.45) gets 0 and 1536 by 2048 (0.75) gets 1.
    if (aspect == 0.56f) return;
    float match = aspect < 0.56f ? 0.0f : 1.0f;
    if (canvasScaler) canvasScaler->matchWidthOrHeight = match;
    if (captureCanvasScaler) captureCanvasScaler->matchWidthOrHeight = match;
}

void GameController::fadeHintOut() {
    if (!ui() || !ui()->hintObj) return;
    fr::GameObject* hint = ui()->hintObj;
    // The hint may be destroyed before the fade completes; the Ref lets the callback notice that.
    // When no tween is returned, the hint is hidden at once.
    fr::Ref<fr::GameObject> ref(hint);
    if (auto f = fr::tw::Fade(hint, 0.0f, 0.1f))
        f->OnComplete([ref] {
            if (ref) ref->SetActive(false);
        });
    else hint->SetActive(false);
}

void GameController::LoadLevel(int id) {
    drawing = false;
    beginAttempt();
    if (ui() && ui()->gamePlay) {
        GamePlay* bar = ui()->gamePlay;
        if (bar->levelName) bar->levelName->text = "LEVEL " + std::to_string(id);
        for (fr::Button* b : {bar->btnBack, bar->btnHint, bar->btnSkip})
            if (b) b->interactable = true;
        // A tutorial before this level may have hidden the hint button; a
        // level with a tutorial of its own hides it again in its Start.
        if (bar->btnHint) bar->btnHint->gameObject()->SetActive(true);
    }
    setState(UIController::State::Play);
    if (ui() && ui()->hintObj) {
        ui()->hintObj->SetActive(true);
        // The fade back to 1 undoes fadeHintOut, which leaves the hint transparent as well as
        // inactive.
        fr::tw::Fade(ui()->hintObj, 1.0f, 0.1f);
    }
    std::string path = std::string(LevelPath) + std::to_string(id);
    // This has to come before the new level is instantiated: it destroys whatever
    // currentLevelPrefab points to, and it switches multi-touch off, which the new level's scripts
    // may want on.
    DestroyLevel();
    if (levelParent) levelParent->setLocalScale({1, 1, 1});
    currentLevelPrefab = fr::Resources::Instantiate(path, levelParent);
    // When the prefab or its Level script is missing, currentLevel stays null, and LateUpdate and
    // the three outcome checks then do nothing.
    currentLevel = currentLevelPrefab ? currentLevelPrefab->GetComponent<Level>() : nullptr;
    if (currentLevelPrefab && !currentLevel) fr::log::err(fr::Resources::fileOf(path), ": the level's root has no Level script");
    currentLevelID = id;
    // Read by Start to tell whether the last level is still to be played.
    playBeforeLastLevel = id == SectionSettings::TotalLevel - 1;
    if (currentLevel && captureParent) makeCaptureCopy(path);
}

// Nothing of an earlier attempt carries over: no outcome, and no marker
// touched in another level (level 18 loses on isSumHintLose, level 35 reads
// isPassSum). DestroyLevel, which every load runs, ends the earlier attempt.
void GameController::beginAttempt() {
    isWin = false;
    isFalse = false;
    isLose = false;
    isHint = false;
    isSumHint = false;
    isSumHintLose = false;
    isPassSum = false;
    totalPointInside = 0;
}

// The snapshot copy is a picture, not a second game: it is made in its solved
// pose and then kept inactive, so none of its scripts, actors, bodies, routines
// or sounds ever run. The snapshot wakes it only for the instant of rendering.
void GameController::makeCaptureCopy(const std::string& path) {
    currentLevelPrefabForCapture = fr::Resources::Instantiate(path, captureParent);
    fr::GameObject* copy = currentLevelPrefabForCapture;
    if (!copy) return;
    if (Level* lv = copy->GetComponent<Level>()) {
        lv->ShowPoseAfterForCapture();
        lv->HideHint();
    }
    copy->SetActive(false);
    // The argument includes inactive children, which is needed because the copy has just been
    // switched off. Disabling the sources keeps them quiet even while the snapshot has the copy
    // awake.
    for (auto* source : copy->GetComponentsInChildren<fr::AudioSource>(true)) source->setEnabled(false);
}

// Ends the attempt: delayed steps of its outcome are dropped, and the second
// finger goes off (pinch levels switch it on in their first frame).
void GameController::DestroyLevel() {
    // A delayed step that saved attempt 4 finds 5 here and returns without acting.
    ++attempt_;
    if (currentLevelPrefab) fr::Destroy(currentLevelPrefab);
    if (currentLevelPrefabForCapture) fr::Destroy(currentLevelPrefabForCapture);
    currentLevelPrefab = nullptr;
    currentLevelPrefabForCapture = nullptr;
    currentLevel = nullptr;
    fr::Input::setMultiTouchEnabled(false);
}

namespace {
// The root counts as being under itself, and a null object is under nothing.
bool under(const fr::GameObject* go, const fr::GameObject* root) {
    for (; go; go = go->parentObject())
        if (go == root) return true;
    return false;
}
}  // namespace

// A null reporter stands for a call with no component behind it and is accepted. Reports from the
// snapshot copy are refused, and so are those from objects outside the current level, such as a
// level that has been replaced. With no level prefab set, only the snapshot test applies.
bool GameController::IsLiveReporter(const fr::Component* reporter) const {
    if (!reporter) return true;
    const fr::GameObject* go = reporter->gameObject();
    if (captureParent && under(go, captureParent->gameObject())) return false;
    return !currentLevelPrefab || under(go, currentLevelPrefab);
}

// The stroke runs after every level script's Update, so a level rule that
// decides a loss at the release (level 18) acts before the stroke is judged,
// and rules that read what a release stored (level 35) see it that frame.
void GameController::LateUpdate() {
    if (!playing() || !currentLevel) return;
    // Only draw and eraser levels are judged by a stroke; the other kinds reach an outcome when
    // something calls the checks directly.
    if (!currentLevel->isDraw && !currentLevel->isEraser) return;
    strokeStep();
}

// The frame of the press only clears the old line; points are added from the following frames
// while the button is held, and the release judges the stroke and clears it.
void GameController::strokeStep() {
    if (fr::Input::GetMouseButtonDown(0) && !drawing) {
        isMousePressed = true;
        drawing = true;
        if (line) line->setPositionCount(0);
        pointsList.clear();
        return;
    }
    if (fr::Input::GetMouseButton(0) && isMousePressed) {
        fr::Camera* cam = fr::Camera::main();
        if (!cam || !line) return;
        fr::Vec3 w = cam->ScreenToWorldPoint(fr::Input::mousePosition());
        mousePos = {w.x, w.y, 60};
        fr::Vec3 pen = line->transform().position();
        fr::Vec3 p{mousePos.x - pen.x, mousePos.y - pen.y, 60 - pen.z};
        int count = line->positionCount();
        if (count > 0) {
            fr::Vec3 q = line->GetPosition(count - 1);
            fr::Vec3 d = mousePos - q;
            if (d.x * d.x + d.y * d.y + d.z * d.z <= 9e-4f) return;
            appendPoint(p);
        } else {
            appendPoint(p);
            bool overUi = false;
            if (auto* es = fr::EventSystem::current()) {
                overUi = es->IsPointerOverGameObject();
                for (int i = 0; i < fr::Input::touchCount() && !overUi; ++i)
                    overUi = es->IsPointerOverGameObject(fr::Input::GetTouch(i).fingerId);
            }
            if (overUi) isClickUI = true;
            if (isClickUI) return;
        }
        // More than 9 points are needed, so a tap or a very short mark makes no drawing sound.
        if (line->positionCount() > 9 && SoundManager::instance) SoundManager::instance->PlayDraw();
        return;
    }
    if (fr::Input::GetMouseButtonUp(0) && isMousePressed) {
        // The stroke is judged before anything is cleared, because CheckWin reads the line's point
        // count and totalPointInside. It needs at least 3 points, while the fail sound and the
        // wrong-stroke display need 10: a stroke of 5 points can win, but if it does not, it
        // vanishes quietly. CheckWin sets isWin before it returns, so the second test already sees
        // the result.
        int count = line ? line->positionCount() : 0;
        if (count > 2) CheckWin();
        if (count > 9 && !isWin) {
            if (SoundManager::instance) SoundManager::instance->PlayFail();
            WrongStroke::Show(line);  // seen with the sound off too
        }
        if (!currentLevel) return;
        if (currentLevel->isDraw) {
            // Each draw stroke is judged alone: neither its inside count nor its passed hints
            // carry over to the next one.
            totalPointInside = 0;
            drawing = false;
            if (line) line->setPositionCount(0);
            currentLevel->ResetHintPass();
        } else {
            // isPassSum outlasts the stroke, while isSumHint is cleared below. CheckWin refuses an
            // eraser stroke that touched a sum hint, and the next stroke starts free of that.
            if (currentLevel->PassAllSumHint()) isPassSum = true;
            drawing = false;
            currentLevel->ResetHintPass();
            if (line) line->setPositionCount(0);
            isSumHint = false;
        }
    }
}

// Keeps pointsList and the line the same length. The collider test uses mousePos, the world
// position, because p is relative to the line's object; mousePos must therefore be set before this
// call.
void GameController::appendPoint(fr::Vec3 p) {
    pointsList.push_back(p);
    line->setPositionCount(int(pointsList.size()));
    line->SetPosition(int(pointsList.size()) - 1, p);
    if (HasContainDrawBox(mousePos)) ++totalPointInside;
}

// Marks the hints under the point as a side effect, skipping those already passed. The result is
// true for any collider hit, tagged or not, and that is what totalPointInside counts.
bool GameController::HasContainDrawBox(fr::Vec3 point) {
    auto hits = fr::Physics2D::OverlapPointAll(point.xy());
    for (auto* c : hits) {
        fr::GameObject* go = c->gameObject();
        if (go->CompareTag("LevelHint")) {
            if (auto* h = go->GetComponent<LevelHint>(); h && !h->pass) {
                h->UpdateWhenCollision();
                isHint = true;
            }
        } else if (go->CompareTag("LevelSumHint")) {
            if (auto* s = go->GetComponent<SumLevelHint>(); s && !s->pass) {
                s->UpdateWhenCollision();
                isSumHintLose = true;
                isSumHint = true;
            }
        } else if (go->CompareTag("HintDot")) {
            if (auto* d = go->GetComponent<HintDot>(); d && !d->pass) d->UpdateWhenCollision();
        }
    }
    return !hits.empty();
}

// A draw level needs 85% of its points over colliders and all hints passed: with 20 points, 17
// inside are enough and 16 are not. An eraser level needs all hints passed and no sum hint
// touched. For the other kinds the call itself is the verdict, so the caller must have checked its
// own rule.
void GameController::CheckWin(const fr::Component* reporter) {
    if (decided() || !currentLevel || !IsLiveReporter(reporter)) return;
    Level* lv = currentLevel;
    if (lv->isDraw) {
        int count = line ? line->positionCount() : 0;
        if (count <= 0) return;
        float inside = float(totalPointInside) / float(count);
        if (!(inside >= 0.85f) || !lv->PassAllHint()) return;
    } else if (lv->isEraser) {
        if (!lv->PassAllHint() || isSumHint) return;
    }
    setState(UIController::State::None);
    fadeHintOut();
    lv->HideHint();
    if (TutorialManager::instance) TutorialManager::instance->Hidetutorial();

    auto shrinkTitle = [lv] {
        if (lv->TextTitle) fr::tw::Scale(lv->TextTitle->transform(), 0.0f, 0.5f);
    };
    // Time before Level::Win is called. A pull level gets 0.1 s because no pose is shown for it
    // here; the others leave half a second for the title to shrink.
    float delay = 0.5f;
    if (lv->isDraw) {
        lv->ShowWinDraw();
        shrinkTitle();
    } else if (lv->isEraser) {
        if (lv->lineParent) lv->lineParent->gameObject()->SetActive(false);
        shrinkTitle();
        lv->ShowWinEraser();
    } else if (lv->isFind) {
        shrinkTitle();
        lv->ShowPoseAfterFind();
    } else if (lv->isPull) {
        shrinkTitle();
        delay = 0.1f;
    } else {
        lv->ShowPoseAfter1();
        shrinkTitle();
    }
    bool pull = lv->isPull;
    // The level can be destroyed during the delays, so it is held by a Ref and the attempt number
    // is copied. Each stage compares that number again, because a new level may be loaded between
    // any two of them. The win popup follows the callback of Win after 0.25 s for a pull level and
    // 2 s otherwise.
    fr::Ref<Level> level(lv);
    int attempt = attempt_;
    TaskUtil::Delay(
        this,
        [this, level, pull, attempt] {
            if (!level || attempt != attempt_) return;
            level->Win([this, pull, attempt] {
                if (attempt != attempt_) return;
                Bridge::Interstitial(InterstitialPosition::ShowWinPopup);
                TaskUtil::Delay(
                    this,
                    [this, attempt] {
                        auto* u = UIController::instance;
                        if (attempt != attempt_ || !u) return;
                        if (u->gamePlay) u->gamePlay->OnClose();
                        if (u->winPopup) u->winPopup->OnOpen();
                    },
                    pull ? 0.25f : 2.0f);
            });
            if (auto* b = Bridge::instance()) b->SendEventCompleteLevel(currentLevelID);
        },
        delay);
    isWin = true;
}

void GameController::CheckFalse(const fr::Component* reporter) {
    if (decided() || !currentLevel || !IsLiveReporter(reporter)) return;
    setState(UIController::State::None);
    fadeHintOut();
    currentLevel->HideHint();
    if (currentLevel->isEraser && currentLevel->lineParent) {
        // No attempt number is needed here: the Ref names this level's own object and is empty
        // once that is destroyed, so the next level's lines are not touched.
        fr::Ref<fr::GameObject> lp(currentLevel->lineParent->gameObject());
        TaskUtil::Delay(
            this,
            [lp] {
                if (lp) lp->SetActive(false);
            },
            0.2f);
    }
    if (ui() && ui()->falsePopup) ui()->falsePopup->OnOpen();
    isFalse = true;
}

void GameController::CheckLose(const fr::Component* reporter) {
    if (decided() || !currentLevel || !IsLiveReporter(reporter)) return;
    setState(UIController::State::None);
    fadeHintOut();
    currentLevel->HideHint();
    currentLevel->ShowPoseLose();
    // The saved number keeps this late close from shutting a popup that belongs to a level loaded
    // within the 1.86 s.
    int attempt = attempt_;
    TaskUtil::Delay(
        this,
        [this, attempt] {
            if (attempt != attempt_) return;
            if (UIController::instance && UIController::instance->falsePopup) UIController::instance->falsePopup->OnClose();
        },
        1.86f);
    // The stroke is cleared here because the state is no longer Play: strokeStep will not run for
    // the release, so a line still being drawn would stay on the screen.
    drawing = false;
    currentLevel->ResetHintPass();
    if (line) line->setPositionCount(0);
    isPassSum = false;
    isSumHint = false;
    isHint = false;
    isLose = true;
    isSumHintLose = false;
}

// Passes the solved copy, not the level being played. The copy is null when no level was loaded or
// captureParent is not set.
void GameController::CapturePose2WhenWin() {
    if (imageCapturing)
        imageCapturing->TakeLevelScreenshot({0, 0, float(fr::Screen::width()), float(fr::Screen::height())},
                                            currentLevelPrefabForCapture);
}

void GameController::PlaySoundHint() {
    if (SoundManager::instance) SoundManager::instance->PlayAudioClip(SoundManager::instance->hintButton);
}

}  // namespace game
