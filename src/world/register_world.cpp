#include "world/register_world.hpp"

#include "engine/template.hpp"

namespace world {

void registerWorldComponents(engine::ComponentRegistry& registry) { (void)registry; }

}  // namespace world
