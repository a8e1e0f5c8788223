#pragma once

namespace engine {
class ComponentRegistry;
// The interface's component types, by the names templates use.
void registerUiComponents(ComponentRegistry& registry);
}  // namespace engine
