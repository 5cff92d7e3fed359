/*
 * Runs a panel of wires that the player plugs into sockets, from the opening tap to the win. Start
 * records the resting places and hides the wires; TapToShowElectricalPanel then opens the picture
 * once. Drag moves a plug and previews the drop, and EndDrag passes it to connect or springBack.
 * The two ends of a wire lie half of listWire apart, so connect marks both and counts the wire
 * once in k. When k reaches the wire count, Win runs after a delay, shrinks the picture and asks
 * the controller to judge the level.
 */
#include "game/levels/wire/WirePanel.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Log.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"
#include "engine/tween/Tweens.hpp"
#include "engine/ui/Image.hpp"
#include "game/spine/GameController.hpp"
#include "game/core/TaskUtil.hpp"
#include "game/levels/common/Clips.hpp"
#include "game/levels/common/Moves.hpp"

namespace fr {

// Keys left out keep the value already in out, while an unknown key fails the whole read. On
// failure out may be partly filled, because keys are written as they are met.
bool FieldCodec<game::WireEnd>::read(const Json& j, LoadContext& c, game::WireEnd& out) {
    if (!j.is_object()) {
        c.fail("expected a wire end {\"objDrag\", \"rootPosLine\", \"endPos\", \"line\"}");
        return false;
    }
    // Each key is appended to the field path so that an error inside a nested read names the exact
    // key; the path must be put back on success, or the next field would be reported under this
    // one.
    std::string field = c.field;
    for (auto& [key, value] : j.items()) {
        c.field = field + "." + key;
        bool ok = true;
        if (key == "objDrag") ok = FieldCodec<GameObject*>::read(value, c, out.objDrag);
        else if (key == "rootPosLine") ok = FieldCodec<Transform*>::read(value, c, out.rootPosLine);
        else if (key == "endPos") ok = FieldCodec<Transform*>::read(value, c, out.endPos);
        else if (key == "line") ok = FieldCodec<LineRenderer*>::read(value, c, out.line);
        else if (key == "posDefault") ok = FieldCodec<Vec3>::read(value, c, out.posDefault);
        else {
            c.fail("unknown wire end key \"" + key + "\"");
            ok = false;
        }
        if (!ok) return false;
    }
    c.field = field;
    return true;
}

}  // namespace fr

namespace game {

FR_REGISTER(WirePanel) {
    t.base<Level>();
    t.field("rootObj", &WirePanel::rootObj)
        .field("electricalPanel", &WirePanel::electricalPanel)
        .field("panel", &WirePanel::panel)
        .field("electrical", &WirePanel::electrical)
        .field("posElectricalShow", &WirePanel::posElectricalShow)
        .field("hint_1", &WirePanel::hint_1)
        .field("hint_2", &WirePanel::hint_2)
        .field("listWire", &WirePanel::listWire)
        .field("listWireParent", &WirePanel::listWireParent)
        .field("listWireShow", &WirePanel::listWireShow)
        .field("audioClip", &WirePanel::audioClip)
        .field("reachGlow", &WirePanel::reachGlow)
        .handler("TapToShowElectricalPanel", &WirePanel::TapToShowElectricalPanel)
        .handler("Drag", &WirePanel::Drag)
        .handler("EndDrag", &WirePanel::EndDrag)
        .handler("Win", &WirePanel::Win);
}

namespace {
// Opening and closing run their move and scale as separate tweens, so the picture arrives before
// it has finished scaling in both directions.
constexpr float kBackdropAlpha = 0.4f;
constexpr float kBackdropFade = 0.5f;
constexpr float kOpenMove = 0.65f;
constexpr float kOpenScale = 1.25f;
constexpr float kSpringBack = 0.25f;
constexpr float kWinDelay = 0.5f;
constexpr float kCloseMove = 0.5f;
constexpr float kCloseScale = 1.0f;
constexpr const char* kReachGlowSprite = "art/kit/ripples/ripple.svg";
constexpr float kReachGlowSize = 110;                        // a ring just round a socket, in panel units
constexpr fr::Color kReachGlowTint{0.36f, 0.75f, 0.35f, 1};  // green: it reads on light and dark panels
}  // namespace

// The object pointers default to null and a level may leave them unset, so callers pass them here
// without a check.
void WirePanel::setVisible(fr::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void WirePanel::Start() {
    if (listWire.size() % 2 != 0) fr::log::err(gameObject()->name, ": listWire needs two ends per wire, has ", listWire.size());
    // The picture waits where rootObj stands, which is also the place Win sends it back to.
    if (electrical && rootObj) electrical->transform().setLocalPosition(rootObj->transform().localPosition());
    for (auto& w : listWire) {
        // springBack returns the plug here, so the place is taken before any drag; it replaces a
        // posDefault read from the level file.
        if (w.objDrag) w.posDefault = w.objDrag->transform().localPosition();
        if (w.line && w.rootPosLine) {
            // Both points start on the root, so the wire has no length until Drag moves its second
            // point.
            fr::Vec3 root = w.rootPosLine->position();
            w.line->SetPositions({root, root});
            w.line->gameObject()->SetActive(false);
        }
    }
    // One flag per end, not per wire. Until this runs isConnected finds an empty list and answers
    // false.
    connected_.assign(listWire.size(), false);
    drawHintsOverPanel();
    // A ring supplied by the level file is kept; either kind starts hidden.
    if (!reachGlow) makeReachGlow();
    setVisible(reachGlow, false);
}

// The level's skeleton lists its hints before the objects a level file adds,
// so the opened panel would cover the drag hint: the panel goes just under
// the hints instead.
void WirePanel::drawHintsOverPanel() {
    if (!electricalPanel || !Hints) return;
    fr::Transform& pan = electricalPanel->transform();
    fr::Transform& hints = Hints->transform();
    // Sibling indexes compare only under one parent, and a panel already below the hints needs no
    // move.
    if (pan.parent() != hints.parent() || pan.GetSiblingIndex() < hints.GetSiblingIndex()) return;
    pan.SetSiblingIndex(hints.GetSiblingIndex());
}

void WirePanel::makeReachGlow() {
    if (!electrical) return;
    reachGlow = fr::GameObject::Create("ReachGlow", &electrical->transform());
    reachGlow->transform().setSizeDelta({kReachGlowSize, kReachGlowSize});
    auto* ring = reachGlow->AddComponent<fr::Image>();
    ring->setSprite(kReachGlowSprite);
    // The ring lies over the socket where the plug is being dragged, so it must not be a target
    // for the pointer.
    ring->raycastTarget = false;
    ring->color = kReachGlowTint;
}

// The ring sits on the socket of the end within reach; the plug swells.
void WirePanel::showReach(const WireEnd* w) {
    // Every plug is rescaled on each call, which returns one that has just left reach to 1. The
    // end is matched by address, so w must point into listWire or be null, and a non-null w needs
    // an endPos.
    for (auto& e : listWire)
        if (e.objDrag) {
            float s = &e == w ? kReachPlugScale : 1.0f;
            e.objDrag->transform().setLocalScale({s, s, 1});
        }
    if (!reachGlow) return;
    reachGlow->SetActive(w != nullptr);
    if (w) reachGlow->transform().setPosition(w->endPos->position());
}

// The pointer leads into listWire and holds only while that list is not resized.
WireEnd* WirePanel::end(int idWire) {
    if (idWire < 0 || idWire >= int(listWire.size())) {
        fr::log::err(gameObject()->name, ": no wire end ", idWire);
        return nullptr;
    }
    return &listWire[size_t(idWire)];
}

// With 3 wires, ends 0 to 2 pair with 3 to 5: end 1 gives 4 and end 4 gives 1.
int WirePanel::partner(int idWire) const {
    int n = wireCount();
    return idWire < n ? idWire + n : idWire - n;
}

bool WirePanel::isConnected(int idWire) const {
    return idWire >= 0 && idWire < int(connected_.size()) && connected_[size_t(idWire)];
}

// The panel opens once: a tap on it while it is open, closing or closed
// after the win, or once the level is decided, does nothing.
void WirePanel::TapToShowElectricalPanel() {
    auto* gc = GameController::instance;
    // opened_ is not cleared again, so closing the panel in Win does not let a later tap reopen
    // it.
    if (opened_ || (gc && gc->decided())) return;
    opened_ = true;
    playClip(audioClip);
    setVisible(hint_1, false);
    setVisible(electricalPanel, true);
    if (panel) {
        panel->gameObject()->SetActive(true);
        fr::tw::Fade(panel, kBackdropAlpha, kBackdropFade);
    }
    if (!electrical) return;
    fr::Transform& pic = electrical->transform();
    electrical->gameObject()->SetActive(true);
    if (posElectricalShow) {
        // The hint may be gone by the time the move ends, so the callback holds a Ref and tests
        // it. The drag hint waits for the move, while the scale tween is still running.
        fr::Ref<fr::GameObject> hint(hint_2);
        fr::tw::LocalMove(pic, posElectricalShow->localPosition(), kOpenMove)->OnComplete([hint] {
            if (hint) hint->SetActive(true);
        });
    }
    fr::tw::Scale(pic, fr::Vec3{1, 1, 1}, kOpenScale);
}

void WirePanel::Drag(int idWire) {
    WireEnd* w = end(idWire);
    if (!w || !w->objDrag || isConnected(idWire)) return;
    fr::Transform& plug = w->objDrag->transform();
    followPointerFlat(plug);
    if (w->line) {
        w->line->gameObject()->SetActive(true);
        // Points 0 and 1 are written below, so both must exist first.
        if (w->line->positionCount() < 2) w->line->setPositionCount(2);
        // The panel has grown and moved since the start: the wire leaves from
        // where its root is now.
        if (w->rootPosLine) w->line->SetPosition(0, w->rootPosLine->position());
        // Read after followPointerFlat has moved the plug, or the wire would trail behind it.
        w->line->SetPosition(1, plug.position());
    }
    // The same test and reach as in EndDrag, so the ring shows exactly when a drop would connect.
    bool near = w->endPos && withinReach(plug, *w->endPos, kSocketReach);
    showReach(near ? w : nullptr);
}

void WirePanel::EndDrag(int idWire) {
    WireEnd* w = end(idWire);
    if (!w || !w->objDrag || !w->endPos || isConnected(idWire)) return;
    // Cleared before the drop is decided, so plug and ring return to normal whether it connects or
    // springs back.
    showReach(nullptr);
    if (withinReach(w->objDrag->transform(), *w->endPos, kSocketReach)) connect(idWire);
    else springBack(*w);
}

// Relies on the checks in EndDrag: a valid index, a plug, a socket, and a wire not yet connected.
void WirePanel::connect(int idWire) {
    WireEnd& w = listWire[size_t(idWire)];
    int n = wireCount();
    int j = idWire < n ? idWire : idWire - n;
    int other = partner(idWire);
    // The plug no longer takes the finger.
    w.objDrag->SetPointerEventsEnabled(false);
    // Marking the partner too makes Drag and EndDrag ignore the other plug, so one wire cannot
    // raise k twice.
    connected_[size_t(idWire)] = true;
    if (other >= 0 && other < int(connected_.size())) connected_[size_t(other)] = true;
    // Runs before the connected picture appears, so an override such as Level_95 can place the
    // line while it is still hidden.
    onConnect(j, w);
    // listWireShow is indexed by wire, listWireParent by end. With 3 wires, dropping end 4 shows
    // picture 1 and hides parents 4 and 1.
    if (j < int(listWireShow.size())) setVisible(listWireShow[size_t(j)], true);
    if (idWire < int(listWireParent.size())) setVisible(listWireParent[size_t(idWire)], false);
    if (other >= 0 && other < int(listWireParent.size())) setVisible(listWireParent[size_t(other)], false);
    // Equality holds once, at the last wire. Win starts after 0.5 and its scale takes 1.0, so the
    // controller is asked 1.5 after the last connection.
    if (++k == n)
        TaskUtil::Delay(
            this, [this] { Win(); }, kWinDelay);
}

void WirePanel::springBack(WireEnd& w) {
    fr::Transform& plug = w.objDrag->transform();
    fr::Ref<fr::GameObject> line(w.line ? w.line->gameObject() : nullptr);
    fr::Ref<fr::GameObject> plugObj(w.objDrag);
    fr::LineRenderer* lr = w.line;
    // The update below writes only point 1, so point 0 is made and set here.
    if (lr && w.rootPosLine) {
        if (lr->positionCount() < 2) lr->setPositionCount(2);
        lr->SetPosition(0, w.rootPosLine->position());
    }
    auto move = fr::tw::LocalMove(plug, w.posDefault, kSpringBack);
    // lr is a raw pointer, used only while the Ref to its object still holds.
    move->OnUpdate([line, plugObj, lr] {
        if (line && plugObj) lr->SetPosition(1, plugObj->transform().position());
    });
    move->OnComplete([line] {
        if (line) line->SetActive(false);
    });
}

void WirePanel::Win() {
    HideHint();
    for (auto* show : listWireShow) setVisible(show, false);
    // Without a picture there is no tween to wait for, so the level is judged at once.
    if (!electrical) {
        if (GameController::instance) GameController::instance->CheckWin(this);
        onWon();
        return;
    }
    fr::Transform& pic = electrical->transform();
    if (rootObj) fr::tw::LocalMove(pic, rootObj->transform().localPosition(), kCloseMove);
    // The level can be unloaded while the tweens run, so each callback tests a Ref instead of
    // trusting this.
    fr::Ref<WirePanel> self(this);
    fr::tw::Scale(pic, 0.0f, kCloseScale)->OnComplete([self] {
        if (!self) return;
        if (self->panel) {
            // The fade only starts here; CheckWin and onWon below do not wait for it, and the
            // objects are switched off when it ends.
            fr::tw::Fade(self->panel, 0.0f, kBackdropFade)->OnComplete([s = self] {
                if (!s) return;
                if (s->panel) s->panel->gameObject()->SetActive(false);
                if (s->electrical) s->electrical->gameObject()->SetActive(false);
                setVisible(s->electricalPanel, false);
            });
        }
        if (GameController::instance) GameController::instance->CheckWin(self.get());
        self->onWon();
    });
}

}  // namespace game
