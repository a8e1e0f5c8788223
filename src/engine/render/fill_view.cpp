/*
 * Refits the object's scale on every lateUpdate, from the main camera's extents, the sprite's size
 * and the parent's scale. With no camera or sprite, or a degenerate size, it returns early and the
 * last scale stays.
 */
#include "engine/render/fill_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"

namespace engine {

void FillView::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    margin = std::max(1.0f, field(fields, "margin", margin));
}

void FillView::lateUpdate() {
    const Camera* camera = Camera::main(scene());
    const auto* renderer = gameObject().get<SpriteRenderer>();
    if (!camera || !renderer || !renderer->sprite()) return;
    const Vec2 sprite = renderer->sprite()->size();
    if (sprite.x <= 0.0f || sprite.y <= 0.0f) return;
    // The parent's scale (none for a child of the camera) is part of what is drawn.
    const GameObject* parent = gameObject().parent();
    const Vec2 parentScale = parent ? parent->lossyScale() : Vec2{1.0f, 1.0f};
    if (std::abs(parentScale.x) < 1e-6f || std::abs(parentScale.y) < 1e-6f) return;
    const Vec2 view = camera->halfExtents() * 2.0f;
    // The larger ratio wins so that both axes are covered: a 20 by 10 view over a 4 by 4 sprite
    // under an unscaled parent gives max(5, 2.5) = 5, times margin 1.02 = 5.1.
    const float scale = margin * std::max(view.x / (sprite.x * std::abs(parentScale.x)),
                                          view.y / (sprite.y * std::abs(parentScale.y)));
    gameObject().setLocalScale({scale, scale});
}

}  // namespace engine
