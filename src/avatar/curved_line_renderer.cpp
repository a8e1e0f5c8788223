#include "avatar/curved_line_renderer.hpp"

#include <algorithm>

#include "avatar/curved_line_point.hpp"
#include "engine/application.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene.hpp"

namespace avatar {

using engine::Vec2;

void CurvedLineRenderer::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    lineSegmentSize = engine::field(fields, "lineSegmentSize", lineSegmentSize);
    lineWidth = engine::field(fields, "lineWidth", lineWidth);
    outlineWidth = engine::field(fields, "outlineWidth", outlineWidth);
    taper = engine::field(fields, "taper", taper);
    showGizmos = engine::field(fields, "showGizmos", showGizmos);
    gizmoSize = engine::field(fields, "gizmoSize", gizmoSize);
    gizmoColor = engine::fieldColor(fields, "gizmoColor", gizmoColor);
}

void CurvedLineRenderer::awake() {
    // The first two line renderers, found without making a list of them.
    line = outline = nullptr;
    for (const auto& c : gameObject().components())
        if (auto* found = dynamic_cast<engine::LineRenderer*>(c.get())) {
            if (line) {
                outline = found;
                break;
            }
            line = found;
        }
}

void CurvedLineRenderer::init() {
    isInit = true;
    // The markers are found now, as the chain is built: its first drawing only redraws.
    findMarkers();
}

void CurvedLineRenderer::findMarkers() {
    if (isInit && scene().application().drawn) findPointsIfChanged();
}

void CurvedLineRenderer::setWidth(float width) {
    lineWidth = width;
    applyWidth();
}

// The outline adds its width on both sides at both ends, so the border stays even along the taper.
// With lineWidth 0.4, taper 0.5 and outlineWidth 0.05, the line runs from 0.4 to 0.2 and the
// outline from 0.5 to 0.3.
void CurvedLineRenderer::applyWidth() {
    const float tipWidth = lineWidth * taper;
    if (line) {
        line->startWidth = lineWidth;
        line->endWidth = tipWidth;
    }
    if (outline) {
        outline->startWidth = lineWidth + 2.0f * outlineWidth;
        outline->endWidth = tipWidth + 2.0f * outlineWidth;
    }
}

void CurvedLineRenderer::lateUpdate() {
    if (!isInit || !scene().application().drawn) return;
    findPointsIfChanged();
    linePositions.resize(linePoints.size());
    std::transform(linePoints.begin(), linePoints.end(), linePositions.begin(),
                   [](const CurvedLinePoint* p) { return p->gameObject().position(); });
    // A chain that gained or lost points is redrawn even where the new points sit still.
    const bool recounted = linePositionsOld.size() != linePositions.size();
    if (recounted) linePositionsOld.assign(linePositions.size(), Vec2{});
    if ((recounted || hasMoved()) && line) rebuild();
}

// The markers are looked for again only when the tree this line is in changed (a panel
// opening elsewhere leaves them where they were).
void CurvedLineRenderer::findPointsIfChanged() {
    if (const std::uint64_t version = scene().treeVersion(gameObject()); version != collectedAt) {
        collectedAt = version;
        linePoints.clear();
        collectPoints(gameObject());
        keepRoom();
    }
}

// Parent before children, children in sibling order; inactive branches hold no points.
void CurvedLineRenderer::collectPoints(const engine::GameObject& obj) {
    if (!obj.activeSelf()) return;
    if (auto* point = obj.get<CurvedLinePoint>(); point && point->enabled())
        linePoints.push_back(point);
    for (const auto& child : obj.children()) collectPoints(*child);
}

void CurvedLineRenderer::keepRoom() {
    const std::size_t count = linePoints.size();
    linePositions.reserve(count);
    linePositionsOld.reserve(count);
    // The test for more than one point also stops the unsigned count - 1 from wrapping when there
    // are none.
    const std::size_t room = count + (count > 1 ? (count - 1) * kRoomPerPair : 0);
    smoothed.reserve(room);
    for (engine::LineRenderer* l : {line, outline})
        if (l) l->reservePoints(room);
}

// Compares with the positions last drawn, not last frame's, so a slow drift adds up until it
// passes the threshold and is drawn.
bool CurvedLineRenderer::hasMoved() const {
    for (std::size_t i = 0; i < linePositions.size(); ++i)
        if ((linePositions[i] - linePositionsOld[i]).sqrLength() >= kSamePositionSqr) return true;
    return false;
}

// The caller has checked that line is set; only the outline is optional here.
void CurvedLineRenderer::rebuild() {
    smoother.smoothLine(linePositions, lineSegmentSize, smoothed);
    line->setPoints(smoothed);
    if (outline) outline->setPoints(smoothed);
    applyWidth();
    std::copy(linePositions.begin(), linePositions.end(), linePositionsOld.begin());
}

}  // namespace avatar
