// Level 7: a drawing level with the wide pen.
#include "engine/data/Registry.hpp"
#include "game/core/Level.hpp"
#include "game/levels/draw/PenStyle.hpp"

namespace game {

class Level_7 : public Level {
public:
    void Start() override { applyPen(Pen::Wide); }
};

FR_REGISTER(Level_7) { t.base<Level>(); }

}  // namespace game
