#pragma once
// The mechanism of the wire-panel levels: a tap opens the panel picture over
// a dimmed backdrop; each wire has two loose ends, and dropping either end
// within reach of its own socket connects the wire, anywhere else it springs
// back; the last connection closes the panel and the level is judged won.
#include <vector>

#include "engine/data/FieldCodec.hpp"
#include "game/core/Level.hpp"

namespace fr {
class AudioClip;
class Image;
class LineRenderer;
}  // namespace fr

namespace game {

// One draggable wire end as the level file describes it.
struct WireEnd {
    fr::GameObject* objDrag = nullptr;     // the plug the player drags
    fr::Vec3 posDefault{};                 // its local position at the start
    fr::Transform* rootPosLine = nullptr;  // where its wire leaves the panel
    fr::Transform* endPos = nullptr;       // its socket
    fr::LineRenderer* line = nullptr;      // the rubber wire while dragged
};

class WirePanel : public Level {
public:
    fr::GameObject* rootObj = nullptr;
    fr::GameObject* electricalPanel = nullptr;
    fr::Image* panel = nullptr;
    fr::Image* electrical = nullptr;
    fr::Transform* posElectricalShow = nullptr;
    fr::GameObject* hint_1 = nullptr;
    fr::GameObject* hint_2 = nullptr;
    std::vector<WireEnd> listWire;
    std::vector<fr::GameObject*> listWireParent;
    std::vector<fr::GameObject*> listWireShow;
    int k = 0;
    fr::AudioClip* audioClip = nullptr;
    // Shown on the socket while the dragged end is within reach of it, so the
    // player sees the drop will connect; without one the panel makes a ring
    // of the kit's ripple under `electrical`.
    fr::GameObject* reachGlow = nullptr;

    static constexpr float kSocketReach = 0.35f;
    static constexpr float kReachPlugScale = 1.15f;  // the plug swells within reach

    void Start() override;

    void TapToShowElectricalPanel();
    void Drag(int idWire);
    void EndDrag(int idWire);
    void Win();

    int wireCount() const { return int(listWire.size()) / 2; }
    bool isConnected(int idWire) const;
    bool isOpened() const { return opened_; }

protected:
    // After the panel closed and the controller was told.
    virtual void onWon() {}
    // Wire `wire` is being connected from `end`, before its connected
    // picture is shown.
    virtual void onConnect(int wire, const WireEnd& end) { (void)wire, (void)end; }

private:
    WireEnd* end(int idWire);
    int partner(int idWire) const;
    void connect(int idWire);
    void springBack(WireEnd& w);
    void showReach(const WireEnd* w);  // null: nothing within reach
    void makeReachGlow();
    void drawHintsOverPanel();
    static void setVisible(fr::GameObject* go, bool on);

    std::vector<bool> connected_;  // per end: its wire is connected
    bool opened_ = false;          // the panel has been opened
};

}  // namespace game

namespace fr {
// {"objDrag": path, "rootPosLine": path, "endPos": path, "line": path}
template <>
struct FieldCodec<game::WireEnd> {
    static bool read(const Json& j, LoadContext& c, game::WireEnd& out);
};
}  // namespace fr
