// Level 95: each connection draws its wire straight from the end's root to
// its socket, and takes that wire's child of the drag hint away.
#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace game {

class Level_95 : public WirePanel {
public:
    using Wire = WireEnd;

protected:
    void onConnect(int wire, const WireEnd& end) override {
        if (wire < int(listWireShow.size()) && listWireShow[size_t(wire)] && end.rootPosLine && end.endPos)
            if (auto* line = listWireShow[size_t(wire)]->GetComponent<fr::LineRenderer>())
                line->SetPositions({end.rootPosLine->position(), end.endPos->position()});
        if (!hint_2) return;
        auto& steps = hint_2->children();
        if (wire < int(steps.size())) steps[size_t(wire)]->SetActive(false);
    }
};

FR_REGISTER(Level_95) { t.base<WirePanel>(); }

}  // namespace game
