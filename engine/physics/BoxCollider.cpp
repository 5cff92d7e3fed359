/*
 * Registers the 3-D box's centre and size as named fields.
 */
#include "engine/physics/BoxCollider.hpp"

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(BoxCollider) { t.field("center", &BoxCollider::center).field("size", &BoxCollider::size); }

}  // namespace fr
