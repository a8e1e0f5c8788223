#pragma once

namespace engine {
class ComponentRegistry;
}

namespace avatar {
// Registers the squid's component types (controller, tentacles, mouth, body, legs).
void registerAvatarComponents(engine::ComponentRegistry& registry);
}  // namespace avatar
