/*
 * Adds the render components to the caller's registry, pairing each class with the string name it
 * is registered under; a further component needs its own add call here to be included.
 */
#include "engine/render/register_render.hpp"

#include "engine/render/camera.hpp"
#include "engine/render/fill_view.hpp"
#include "engine/render/follow_camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/template.hpp"

namespace engine {

void registerRenderComponents(ComponentRegistry& registry) {
    registry.add<SpriteRenderer>("SpriteRenderer");
    registry.add<LineRenderer>("LineRenderer");
    registry.add<Camera>("Camera");
    registry.add<FollowCamera>("FollowCamera");
    registry.add<FillView>("FillView");
}

}  // namespace engine
