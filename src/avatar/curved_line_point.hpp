#pragma once

#include <nlohmann/json.hpp>

#include "engine/component.hpp"
#include "engine/json_fields.hpp"
#include "engine/math.hpp"

namespace avatar {

// Marks a point of a curve: every unit of a leg carries one, and the leg's
// CurvedLineRenderer draws its line through the active markers below it.
//
// Template fields (for the scene editor only): showGizmo, gizmoSize, gizmoColor.
class CurvedLinePoint : public engine::Component {
  public:
    bool showGizmo = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor{1.0f, 0.0f, 0.0f, 0.5f};

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override {
        Component::load(fields, context);
        showGizmo = engine::field(fields, "showGizmo", showGizmo);
        gizmoSize = engine::field(fields, "gizmoSize", gizmoSize);
        gizmoColor = engine::fieldColor(fields, "gizmoColor", gizmoColor);
    }
};

}  // namespace avatar
