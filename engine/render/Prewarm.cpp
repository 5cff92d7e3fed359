/*
 * Registers Prewarm, a marker component with no fields of its own.
 */
#include "engine/render/Prewarm.hpp"

#include "engine/data/Registry.hpp"

namespace fr {

FR_REGISTER(Prewarm) {}

}  // namespace fr
