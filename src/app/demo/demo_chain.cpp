/*
 * Builds a hanging chain of jointed copies of one template and draws a line through it. Loading
 * reads the settings and defers the anchor lookup, awake spawns the units and joins each to the
 * body before it, and lateUpdate passes their current positions to the line renderer. The anchor
 * and the list of links are shared by these steps.
 */
#include "app/demo/demo_chain.hpp"

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/template.hpp"

namespace app {

using engine::Vec2;

void DemoChain::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    // Each field falls back to the member's present value, so the defaults are those set on the
    // component.
    unitTemplate = engine::field(fields, "unitTemplate", unitTemplate);
    units = engine::field(fields, "units", units);
    spacing = engine::field(fields, "spacing", spacing);
    root = engine::fieldVec2(fields, "root", root);
    const std::string anchorPath = engine::field(fields, "anchor", std::string(".."));
    // The callback captures `this` and refers to the context, so both must still exist when it
    // runs; the path is copied.
    context.later([this, anchorPath, &context] {
        anchor_ = anchorPath == ".." ? gameObject().parent() : context.find(anchorPath);
    });
}

void DemoChain::awake() {
    // Falls back to the parent if the deferred lookup found no anchor.
    if (!anchor_) anchor_ = gameObject().parent();
    auto* anchorBody = anchor_ ? anchor_->get<engine::Rigidbody2D>() : nullptr;
    auto templ = scene().resources().templ(unitTemplate);
    // Fetched before the early return, so lateUpdate still sets the root point when no chain can
    // be built.
    line_ = gameObject().get<engine::LineRenderer>();
    if (!anchorBody || !templ) return;
    engine::Rigidbody2D* previous = anchorBody;
    // The first unit attaches at `root`, in the anchor's local space; `start` is the same point in
    // world space, for placing the units.
    Vec2 connected = root;
    const Vec2 start = anchor_->transformPoint(root);
    for (int k = 0; k < units; ++k) {
        // With a spacing of 0.5, units 0, 1 and 2 start 0, 0.5 and 1 below the root point.
        const Vec2 at = start + Vec2{0.0f, -spacing * static_cast<float>(k)};
        engine::GameObject* unit = scene().instantiate(*templ, at, 0.0f, &gameObject());
        if (!unit) return;
        for (auto* hinge : unit->getAll<engine::HingeJoint2D>()) {
            hinge->setConnectedBody(previous);
            hinge->setConnectedAnchor(connected);
        }
        for (auto* rope : unit->getAll<engine::DistanceJoint2D>()) {
            rope->setConnectedBody(previous);
            rope->setConnectedAnchor(connected);
        }
        previous = unit->get<engine::Rigidbody2D>();
        // From the second unit on, the joint attaches `spacing` below the origin of the unit
        // before, which is where the new unit was placed.
        connected = {0.0f, -spacing};
        links_.push_back(unit);
    }
}

// Rebuilds the line from the anchor's root point and then the links in spawn order, so a full
// chain of 5 units gives 6 points. The links are plain pointers, so the units must outlive these
// calls.
void DemoChain::lateUpdate() {
    if (!line_ || !anchor_) return;
    points_.clear();
    points_.push_back(anchor_->transformPoint(root));
    for (auto* link : links_) points_.push_back(link->position());
    line_->setPoints(points_);
}

}  // namespace app
