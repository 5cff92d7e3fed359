#pragma once
// The rate popup's stars: a tap on one lights it and every star before it;
// they start unlit each time the popup opens. The rate button rates, as it
// always does, whatever the stars show.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"

namespace fr {
class Image;
}

namespace game {

class RateStars : public fr::Component {
public:
    std::vector<fr::Image*> stars;  // in order, first to last
    fr::AssetPath litSprite;
    fr::AssetPath unlitSprite;

    // Lights the stars 0..index; an index out of range lights none.
    void Light(int index);
    int lit() const { return lit_; }

    void OnEnable() override;

private:
    int lit_ = 0;
};

}  // namespace game
