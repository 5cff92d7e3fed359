// Level 88: a wire panel with an item on the level that wobbles when tapped.
#include "engine/data/Registry.hpp"
#include "game/levels/common/Moves.hpp"
#include "game/levels/wire/WirePanel.hpp"

namespace game {

class Level_88 : public WirePanel {
public:
    using Wire = WireEnd;
    fr::Transform* item = nullptr;

    void TapItem() {
        if (isPlay || !item) return;
        shake(*item, 1.0f);
    }
};

FR_REGISTER(Level_88) {
    t.base<WirePanel>();
    t.required("item", &Level_88::item).handler("TapItem", &Level_88::TapItem);
}

}  // namespace game
