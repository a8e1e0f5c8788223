/*
 * Reads a graphic's colour and pointer flag from its template and multiplies the colour by the
 * tint for drawing.
 */
#include "engine/ui/graphic.hpp"

#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Graphic::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    color_ = fieldColor(fields, "color", color_);
    // Read after "color", so a given "alpha" replaces the one that came with the colour.
    color_.a = field(fields, "alpha", color_.a);
    raycastTarget = field(fields, "raycastTarget", raycastTarget);
}

Color Graphic::drawColor() const {
    return {color_.r * tint_.r, color_.g * tint_.g, color_.b * tint_.b, color_.a * tint_.a};
}

RectTransform* Graphic::rectTransform() const {
    return rectOf(gameObject());
}

}  // namespace engine
