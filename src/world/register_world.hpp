#pragma once

namespace engine {
class ComponentRegistry;
}

namespace world {
// Registers the sea's component types (pool, eatables, fish, zones, indicators).
void registerWorldComponents(engine::ComponentRegistry& registry);
}  // namespace world
