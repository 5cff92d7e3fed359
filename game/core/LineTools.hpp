#pragma once
// Small followers of the finger that level scenes carry: a trail spawner on
// a plane facing the camera, a brush stamping onto 3-D colliders, an object
// kept under the finger, and the named pen materials.
#include "engine/core/Component.hpp"
#include "engine/render/Material.hpp"

namespace game {

class LineRender : public fr::Component {
public:
    std::string drawPrefab;  // resource of the trail object
    fr::GameObject* theTrail = nullptr;
    fr::Vec3 startPos{};
    void Start() override;
    void Update() override;

private:
    float planeZ_ = 0;  // the plane faces the camera, so it is z = const
};

class NewBehaviourScript : public fr::Component {
public:
    std::string Brush;  // resource of the stamp
    float BrushSize = 0.1f;
    void Update() override;
};

class followCamera : public fr::Component {
public:
    void Update() override;
};

class Linerender : public fr::Component {
public:
    fr::Material Tiger;
    fr::Material lipStick;
    fr::Material penCandy;
    fr::Material PenHouse;
    fr::Material penClasic;
    fr::Material DogFoot;
    fr::Material penWaterMelon;
    fr::Material penCil;
    fr::Material penRainbow;
    fr::Material penCream;
    LineRender* Line = nullptr;
};

}  // namespace game
