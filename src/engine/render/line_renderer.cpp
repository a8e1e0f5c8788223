/*
 * Keeps a list of points and turns it into one polyline call whenever it is drawn. load and the
 * setters fill the list, worldBounds gives the box that decides whether the line is drawn, and
 * draw maps the points to world and then to screen pixels in the shared scratch buffer. Box and
 * stroke use the same transform, so they agree.
 */
#include "engine/render/line_renderer.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/render_backend.hpp"

namespace engine {

void LineRenderer::load(const nlohmann::json& fields, TemplateContext& context) {
    Renderer::load(fields, context);
    useWorldSpace = field(fields, "useWorldSpace", useWorldSpace);
    startWidth = field(fields, "startWidth", startWidth);
    endWidth = field(fields, "endWidth", endWidth);
    color = fieldColor(fields, "color", color);
    roundCaps = field(fields, "roundCaps", roundCaps);
    // A missing or non-array entry keeps the current points; an empty array removes them.
    if (const auto it = fields.find("points"); it != fields.end() && it->is_array()) {
        points_.clear();
        for (const auto& p : *it) points_.push_back(toVec2(p, {}, "points"));
    }
}

// A negative count acts as 0. Shrinking drops points from the end and keeps the earlier ones.
void LineRenderer::setPositionCount(int count) {
    points_.resize(static_cast<std::size_t>(std::max(count, 0)));
}

bool LineRenderer::setPosition(int index, Vec2 point) {
    if (index < 0 || index >= positionCount()) return false;
    points_[static_cast<std::size_t>(index)] = point;
    return true;
}

std::optional<WorldBounds> LineRenderer::worldBounds() const {
    if (points_.size() < 2 || color.a <= 0.0f) return std::nullopt;
    const Affine2 toWorld = useWorldSpace ? Affine2{} : gameObject().localToWorld();
    // Starts from the first point, not from zero, which would pull the world origin into the box.
    WorldBounds b{worldPoint(toWorld, points_[0]), worldPoint(toWorld, points_[0])};
    for (const Vec2 local : points_) {
        const Vec2 p = worldPoint(toWorld, local);
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    // The stroke reaches half a width (and a soft pixel) from the centre line; a full
    // width leaves room to spare.
    const float margin = std::max(startWidth, endWidth);
    // Widths 0.1 and 0.4 grow the box by 0.4 on each side.
    b.min -= Vec2{margin, margin};
    b.max += Vec2{margin, margin};
    return b;
}

void LineRenderer::draw(const CameraView& view, RenderBackend& backend,
                        RenderScratch& scratch) const {
    const Affine2 toWorld = useWorldSpace ? Affine2{} : gameObject().localToWorld();
    scratch.points.clear();
    for (const Vec2 p : points_)
        scratch.points.push_back(view.worldToScreen(worldPoint(toWorld, p)));
    // Widths are in world units and the back end takes pixels: 0.1 at 50 pixels per unit becomes
    // 5.
    const float k = view.pixelsPerUnit();
    backend.drawPolyline(scratch.points, startWidth * k, endWidth * k, color,
                         roundCaps ? LineCap::Round : LineCap::Butt);
}

}  // namespace engine
