#pragma once
// The cross-promotion view: the video frame `tv`, the outer object, the name
// text, the grow-in curve and the tap action. Its button calls ClickCross.
#include <functional>

#include "engine/core/Component.hpp"
#include "engine/data/FieldCodec.hpp"
#include "engine/tween/Ease.hpp"

namespace fr {
class Text;

// A curve as a list of [time, value] keys.
template <>
struct FieldCodec<EaseCurve> {
    static bool read(const Json& j, LoadContext& c, EaseCurve& out);
};
}  // namespace fr

namespace game {

class CrossAdsPrefab : public fr::Component {
public:
    fr::GameObject* tv = nullptr;
    fr::GameObject* obcrossinstall = nullptr;
    fr::Text* txtShowName = nullptr;
    fr::EaseCurve curveIn;
    std::function<void()> OnClickCross;

    void ClickCross() {
        if (OnClickCross) OnClickCross();
    }
};

}  // namespace game
