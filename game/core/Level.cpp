/*
 * Holds what the kinds of level share: an audit of the scene references, the hint display, the
 * pass checks over the marker lists, and the win and loss sequences. The kind flags choose which
 * images fade and whether a tick is shown. The sequences are built from delayed tasks and tweens
 * that overlap, so their timings depend on each other. Sounds and other outside effects go through
 * the optional callbacks of levelCues.
 */
#include "game/core/Level.hpp"

#include <algorithm>

#include "engine/data/Registry.hpp"
#include "engine/platform/Prefs.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/render/Prewarm.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/LevelCues.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/core/TutorialManager.hpp"

namespace game {

namespace {

// Calling an empty std::function throws, so a cue that nobody has set is skipped.
void cue(const std::function<void()>& step) {
    if (step) step();
}

// What every level needs besides its references: the poses and tick that
// its win and loss show, markers a stroke can pass, and no marker left out
// of the lists the judgement reads.
std::optional<fr::Problem> auditLevel(const Level& l) {
    auto missing = [&l](const char* field) { return fr::Problem{l.typeName() + "." + field, "required, but not set"}; };
    if (!l.offset) return missing("offset");
    if (!l.TextTitle) return missing("TextTitle");
    if (!l.Hints) return missing("Hints");
    if (!l.isPull) {  // pulling levels are photographed as they stand and show no tick
        if (!l.tick) return missing("tick");
        if (!l.poseBefor) return missing("poseBefor");
        if (!l.poseAfter) return missing("poseAfter");
        if (!l.poseLose) return missing("poseLose");
    }
    if (l.isDraw || l.isEraser) {
        // PassAllHint is true for an empty list, so without a marker such a level would count as
        // passed before a stroke is made.
        if (l.listLevelHint.empty())
            return fr::Problem{l.typeName() + ".listLevelHint", "a drawing or erasing level needs a marker to pass"};
        if (l.listHintDot.empty()) return fr::Problem{l.typeName() + ".listHintDot", "the hint needs dots to show"};
    }
    // Reports the first marker found under the level but absent from its list. Such a marker would
    // be ignored by the pass checks, by ResetHintPass and by the hint display, since they walk the
    // lists and not the scene.
    auto unlisted = [&l]<typename M>(const std::vector<M*>& list, const char* field) -> std::optional<fr::Problem> {
        for (M* m : l.gameObject()->GetComponentsInChildren<M>(true))
            if (std::find(list.begin(), list.end(), m) == list.end())
                return fr::Problem{l.typeName() + "." + field, "does not list the marker " + m->gameObject()->path()};
        return std::nullopt;
    };
    if (auto p = unlisted(l.listLevelHint, "listLevelHint")) return p;
    if (auto p = unlisted(l.listSumHint, "listSumHint")) return p;
    return unlisted(l.listHintDot, "listHintDot");
}

}  // namespace

FR_REGISTER(Level) {
    t.field("isDraw", &Level::isDraw)
        .field("isEraser", &Level::isEraser)
        .field("isFind", &Level::isFind)
        .field("isPull", &Level::isPull)
        .field("isDrag", &Level::isDrag)
        .field("isItem", &Level::isItem)
        .field("isPlay", &Level::isPlay)
        .field("isDrop", &Level::isDrop)
        .field("isWin", &Level::isWin)
        .field("tick", &Level::tick)
        .field("drawBoxCollider", &Level::drawBoxCollider)
        .field("offset", &Level::offset)
        .field("lineParent", &Level::lineParent)
        .field("TextTitle", &Level::TextTitle)
        .field("poseBefor", &Level::poseBefor)
        .field("poseAfter", &Level::poseAfter)
        .field("poseLose", &Level::poseLose)
        .field("listLevelHint", &Level::listLevelHint)
        .field("listHintDot", &Level::listHintDot)
        .field("listSumHint", &Level::listSumHint)
        .field("imageErase", &Level::imageErase)
        .field("imageDraw", &Level::imageDraw)
        .field("imageFind", &Level::imageFind)
        .field("imagePoseBefor", &Level::imagePoseBefor)
        .field("Hints", &Level::Hints)
        .audit(auditLevel)
        .handler("UseHint", &Level::UseHint)
        .handler("HideHint", &Level::HideHint)
        .handler("UseHintFennrig", &Level::UseHintFennrig)
        .handler("HideHintFennrig", &Level::HideHintFennrig);
}

void Level::Awake() {
    if (const auto& find = levelCues().findLevelSound) levelSound = find(*this);
    // The won pose swaps in at once; its pictures are made while the level is played.
    if (poseAfter && !poseAfter->GetComponent<fr::Prewarm>()) poseAfter->AddComponent<fr::Prewarm>();
}

std::vector<fr::Vec3> Level::HintDotArray() const {
    std::vector<fr::Vec3> out;
    for (auto* d : listHintDot)
        if (d) out.push_back(d->transform().position());
    // Closes the outline: dots A, B, C give A, B, C, A. A single dot gives two equal points, and
    // no dots give an empty result.
    if (!out.empty()) out.push_back(out.front());
    return out;
}

// Drawing and erasing levels show their hint through the dots and leave Hints alone; the other
// kinds switch Hints on. HideHint must choose by the same flags to undo it.
void Level::UseHint() {
    if (isDraw || isEraser) {
        for (auto* d : listHintDot)
            if (d) d->UseHint();
    } else if (Hints) {
        Hints->SetActive(true);
    }
}

void Level::HideHint() {
    if (isDraw || isEraser) {
        for (auto* d : listHintDot)
            if (d) d->HideHint();
    } else if (Hints) {
        Hints->SetActive(false);
    }
}

// Switches Hints whatever the kind of level, including the drawing and erasing ones where UseHint
// would not touch it.
void Level::UseHintFennrig() {
    if (Hints) Hints->SetActive(true);
}
void Level::HideHintFennrig() {
    if (Hints) Hints->SetActive(false);
}

bool Level::PassAllHint() const {
    for (auto* h : listLevelHint)
        if (h && !h->pass) return false;
    return true;
}

// An empty list passes here too, and the audit does not demand entries in listSumHint as it does
// for listLevelHint.
bool Level::PassAllSumHint() const {
    for (auto* h : listSumHint)
        if (h && !h->pass) return false;
    return true;
}

void Level::ResetHintPass() {
    for (auto* h : listLevelHint)
        if (h) h->ResetPass();
    for (auto* d : listHintDot)
        if (d) d->ResetPass();
    for (auto* s : listSumHint)
        if (s) s->ResetPassSum();
}

// Drops the local depth only: a position of (3, 4, -2) becomes (3, 4, 0).
void Level::flatten(fr::GameObject* go) {
    fr::Vec3 p = go->transform().localPosition();
    go->transform().setLocalPosition({p.x, p.y, 0});
}

void Level::flattenPoseAfterChildren() {
    if (!poseAfter) return;
    for (auto& ch : poseAfter->children()) flatten(ch.get());
}

// The level's own active objects: the snapshot copy sits under a capture
// canvas that is off during play, and still counts its active objects.
std::vector<fr::GameObject*> Level::activeObjects() {
    std::vector<fr::GameObject*> out;
    std::vector<fr::GameObject*> stack{gameObject()};
    while (!stack.empty()) {
        fr::GameObject* g = stack.back();
        stack.pop_back();
        // Tests the object's own flag, not its ancestors', and skipping it leaves out its whole
        // subtree.
        if (!g->activeSelf()) continue;
        out.push_back(g);
        // Pushed in reverse so that the first child is popped first, which keeps parents before
        // children and siblings in scene order.
        for (auto it = g->children().rbegin(); it != g->children().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

void Level::fadeImages(const std::vector<fr::Image*>& list, float alpha, float seconds) {
    for (auto* img : list)
        if (img) fr::tw::Fade(img, alpha, seconds);
}

void Level::swapPoses() {
    if (poseBefor) poseBefor->SetActive(false);
    if (poseAfter) poseAfter->SetActive(true);
}

// Timeline in seconds: at 0 the tick starts fading in, at 1.25 it starts fading out and the
// callback runs, at 1.5 the listed objects are flattened, and at about 1.6 (1.25 + 0.35) the win
// sound plays. A pulling level has no tick and so no win sound from here, but its callback still
// comes at 1.25.
void Level::Win(const Callback& callback) {
    // The list is taken now, so objects activated later are not in it. Refs are kept because an
    // object may be gone by the time the delay ends.
    std::vector<fr::Ref<fr::GameObject>> objects;
    for (auto* g : activeObjects()) objects.emplace_back(g);
    TaskUtil::Delay(
        this,
        [objects] {
            for (auto& g : objects)
                if (g) flatten(g.get());
        },
        1.5f);
    // Done separately because activeObjects skips the won pose while it is inactive.
    flattenPoseAfterChildren();
    const LevelCues& cues = levelCues();
    if (cues.currentLevelID && cues.currentLevelID() == 3) fr::Prefs::SetInt(TutorialManager::TutorialLevel1, 1);
    if (!isPull) {
        cue(cues.playTrueTick);
        if (tick) fr::tw::Fade(tick, 1.0f, 0.35f);
    }
    TaskUtil::Delay(
        this,
        [this, callback] {
            if (!isPull && tick) {
                if (auto f = fr::tw::Fade(tick, 0.0f, 0.35f))
                    f->OnComplete([this] {
                        if (levelSound && levelCues().playWinSound) levelCues().playWinSound(*levelSound);
                    });
            }
            // Does not wait for the fade-out started just above.
            if (callback) callback();
        },
        1.25f);
}

// Applies the won look without the two-second wait of the ShowWin and ShowPoseAfter methods,
// though its fades still take half a second. The first matching flag decides: a level with both
// isFind and isDraw fades only imageFind.
void Level::ShowPoseAfterForCapture() {
    for (auto* g : activeObjects()) flatten(g);
    flattenPoseAfterChildren();
    if (isFind) {
        fadeImages(imageFind, 0, 0.5f);
        swapPoses();
    } else if (isEraser) {
        for (auto* img : imageErase)
            if (img) img->gameObject()->SetActive(false);
        fadeImages(imagePoseBefor, 1, 0.5f);
        swapPoses();
    } else if (isDraw) {
        fadeImages(imageDraw, 0, 0.5f);
        fadeImages(imagePoseBefor, 1, 0.5f);
        swapPoses();
    } else if (isPull) {
        // the pulling scene is photographed as it stands
    } else {
        swapPoses();
    }
}

void Level::ShowPoseAfter1() {
    TaskUtil::Delay(
        this, [this] { swapPoses(); }, 2.0f);
}

void Level::ShowPoseAfterFind() {
    // The fade ends at 0.5 s, so the cleared picture stays for another 1.5 s before the poses
    // swap.
    fadeImages(imageFind, 0, 0.5f);
    TaskUtil::Delay(
        this, [this] { swapPoses(); }, 2.0f);
}

void Level::ShowWinEraser() {
    for (auto* img : imageErase)
        if (img) img->gameObject()->SetActive(false);
    // These images belong to the look before the swap, so they must finish appearing before
    // swapPoses replaces it at 2 s.
    fadeImages(imagePoseBefor, 1, 0.5f);
    TaskUtil::Delay(
        this, [this] { swapPoses(); }, 2.0f);
}

void Level::ShowWinDraw() {
    fadeImages(imageDraw, 0, 0.5f);
    fadeImages(imagePoseBefor, 1, 0.5f);
    TaskUtil::Delay(
        this, [this] { swapPoses(); }, 2.0f);
}

// Everything waits one second, then the losing pose is put in place before the interstitial cue is
// called. poseAfter is left as it is.
void Level::ShowPoseLose() {
    TaskUtil::Delay(
        this,
        [this] {
            cue(levelCues().playLose);
            if (poseBefor) poseBefor->SetActive(false);
            if (poseLose) poseLose->SetActive(true);
            cue(levelCues().showLoseInterstitial);
        },
        1.0f);
}

}  // namespace game
