/*
 * Builds a separate line beside the pen's and animates it on its own clock until it destroys its
 * own object. Show takes the shape, widths and transform at the moment of the call, and Update
 * then works from the stored line and rest position alone, without looking at the pen again.
 */
#include "game/core/WrongStroke.hpp"

#include <cmath>

#include "engine/core/GameObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/data/Registry.hpp"
#include "engine/render/LineRenderer.hpp"

namespace game {

FR_REGISTER(WrongStroke) {}

namespace {
const fr::Color kRed{0.89f, 0.24f, 0.27f, 1};
}

WrongStroke* WrongStroke::Show(fr::LineRenderer* pen) {
    if (!pen || pen->positionCount() == 0) return nullptr;
    fr::Transform& from = pen->transform();
    fr::GameObject* go = fr::GameObject::Create("WrongStroke", from.parent());
    go->layer = pen->gameObject()->layer;
    go->transform().setLocalPosition(from.localPosition());
    go->transform().setLocalRotation(from.localRotation());
    go->transform().setLocalScale(from.localScale());
    auto* line = go->AddComponent<fr::LineRenderer>();
    line->positions = pen->positions;
    line->useWorldSpace = pen->useWorldSpace;
    line->startWidth = pen->startWidth;
    line->endWidth = pen->endWidth;
    line->numCornerVertices = pen->numCornerVertices;
    line->numCapVertices = pen->numCapVertices;
    line->material = fr::Material{kRed, {}};
    auto* w = go->AddComponent<WrongStroke>();
    w->line_ = line;
    w->rest_ = from.localPosition();
    return w;
}

void WrongStroke::Update() {
    time_ += fr::Time::deltaTime();
    // Each frame starts again from the rest position, so offsets never add up and the copy stands
    // exactly at rest once the shake is over.
    fr::Vec3 p = rest_;
    if (time_ < kShake) {
        // Side to side, dying away.
        float phase = time_ / kShake;
        // The sine makes three full turns in 0.3 s. At 0.025 s phase is 1/12 and the sine is at
        // its first peak, so the offset is 0.08 * 11/12, about 0.073.
        p.x += kAmplitude * (1 - phase) * std::sin(phase * float(kShakes) * 2 * 3.14159265f);
    }
    transform().setLocalPosition(p);
    // Negative during the shake, which keeps alpha at 1; at 0.475 s fade is 0.5 and so is alpha.
    float fade = (time_ - kShake) / kFade;
    alpha_ = fade <= 0 ? 1 : std::max(0.0f, 1 - fade);
    if (line_) line_->startColor.a = line_->endColor.a = alpha_;
    if (time_ >= kShake + kFade) fr::Destroy(gameObject());
}

}  // namespace game
