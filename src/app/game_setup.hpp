#pragma once

namespace engine {
class ComponentRegistry;
}

namespace app {

// Registers every game component type that scene files and templates may name.
void registerGameComponents(engine::ComponentRegistry& registry);

}  // namespace app
