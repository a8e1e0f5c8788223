/*
 * Declares the call that adds the render components to a registry.
 */
#pragma once

namespace engine {
class ComponentRegistry;
void registerRenderComponents(ComponentRegistry& registry);
}  // namespace engine
