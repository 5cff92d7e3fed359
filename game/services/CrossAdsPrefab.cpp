/*
 * Registers the view's fields and tap handler, and decodes its grow-in curve from JSON.
 */
#include "game/services/CrossAdsPrefab.hpp"

#include "engine/data/Registry.hpp"
#include "engine/ui/Text.hpp"

namespace fr {

bool FieldCodec<EaseCurve>::read(const Json& j, LoadContext& c, EaseCurve& out) {
    if (!j.is_array() || j.empty()) {
        c.fail("expected a curve [[time, value], ...]");
        return false;
    }
    // Keys gather in a local curve, so a failed read leaves `out` untouched.
    EaseCurve curve;
    // The first time may not be below -1. Equal times pass: 0, 0.5, 0.5 is accepted, while 0.5
    // followed by 0.4 fails.
    float last = -1;
    for (auto& k : j) {
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number() || k[0].get<float>() < last) {
            c.fail("expected a curve [[time, value], ...] with times in order");
            return false;
        }
        last = k[0].get<float>();
        curve.keys.emplace_back(last, k[1].get<float>());
    }
    out = std::move(curve);
    return true;
}

}  // namespace fr

namespace game {

FR_REGISTER(CrossAdsPrefab) {
    t.field("tv", &CrossAdsPrefab::tv)
        .field("obcrossinstall", &CrossAdsPrefab::obcrossinstall)
        .field("txtShowName", &CrossAdsPrefab::txtShowName)
        .field("curveIn", &CrossAdsPrefab::curveIn)
        .handler("ClickCross", &CrossAdsPrefab::ClickCross);
}

}  // namespace game
