#pragma once
// A 3-D box for ray casts (the brush tool): `center` and `size` in the local
// units of its object. Its world frame is the object's: x and y through the
// transform (rotation about z, scale), z from the world position's z and the
// lossy scale's z. It takes no part in the 2-D simulation.
#include "engine/core/Component.hpp"

namespace fr {

class BoxCollider : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
};

}  // namespace fr
