/*
 * Declares physics registration against a forward-declared registry, sparing includers its header.
 */
#pragma once

namespace engine {
class ComponentRegistry;
void registerPhysicsComponents(ComponentRegistry& registry);
}  // namespace engine
