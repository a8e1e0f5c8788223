/*
 * Loads the sorting order after the base component's fields, with its current value as the
 * fallback.
 */
#include "engine/render/renderer.hpp"

#include "engine/json_fields.hpp"

namespace engine {

void Renderer::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    sortingOrder = field(fields, "sortingOrder", sortingOrder);
}

}  // namespace engine
