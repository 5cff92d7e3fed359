#pragma once
// A bomb: explodes when an actor, an enemy trigger or spikes touch it (stops
// dead, plays its blast, is gone half a second later); a carrier adopts it.
#include "engine/core/Component.hpp"
#include "game/actors/TagRules.hpp"

namespace fr {
class AudioClip;
class SkeletonAnimation;
}  // namespace fr

namespace game {

class Bom : public fr::Component {
public:
    fr::SkeletonAnimation* bom = nullptr;
    fr::AudioClip* boom = nullptr;
    fr::Transform* ParentBoom = nullptr;

    void Start() override;
    void OnCollisionEnter2D(fr::GameObject* other) override;
    void OnTriggerEnter2D(fr::GameObject* other) override;

    void Explode();

private:
    static const TagRules<Bom> kRules;
    void ride();
};

}  // namespace game
