#pragma once

namespace engine {
class ComponentRegistry;
}

namespace companions {

// The pets' and the turtle's components, by the names templates and the scene use.
void registerCompanionComponents(engine::ComponentRegistry& registry);

}  // namespace companions
