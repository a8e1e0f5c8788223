#pragma once

#include <span>
#include <vector>

#include "avatar/line_smoother.hpp"
#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace avatar {

class CurvedLinePoint;

// Draws a chain of jointed units (a tentacle, a short leg) as one smooth line. After init
// it collects the active CurvedLinePoint markers on its object and below, in tree order
// (again whenever the scene's tree changed), and when any of them moved it smooths their
// positions and hands the result to the LineRenderer on its object. A chain hanging still
// costs one comparison per point per frame. All buffers are kept, and sized for a chain
// stretched further than its links allow when the markers are collected, so a curve does
// not allocate while its chain stretches and swings.
//
// A second LineRenderer on the object, if there is one, is the outline: it gets the same
// points, `outlineWidth` wider on each side (give it a lower sorting order).
//
// The line is lineWidth wide at its first point (a leg's root) and narrows evenly to
// `taper` times that at its last (the tip); the outline keeps its margin all the way.
//
// Template fields: lineSegmentSize (0.15), lineWidth (0.1), outlineWidth (0), taper (1),
// and for the scene editor showGizmos, gizmoSize, gizmoColor.
class CurvedLineRenderer : public engine::Component {
  public:
    // Two positions closer than this (squared) count as the same.
    static constexpr float kSamePositionSqr = 1e-10f;
    // Points the buffers keep room for between two markers: a pair up to five segments
    // apart, further than the links of a leg pull apart.
    static constexpr std::size_t kRoomPerPair = 4;

    float lineSegmentSize = 0.15f;
    float lineWidth = 0.1f;
    float outlineWidth = 0.0f;
    float taper = 1.0f;
    bool showGizmos = true;
    float gizmoSize = 0.1f;
    engine::Color gizmoColor{1.0f, 0.0f, 0.0f, 0.5f};

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void lateUpdate() override;

    // Starts drawing: from now on the line follows the chain every frame.
    void init();
    // Looks for the markers now if the chain's tree changed since they were found, as its
    // first drawing would (a squid built whole, once its last leg is on).
    void findMarkers();
    // The line's width (the legs use unit_width of the tier).
    void setWidth(float width);

    bool getIsInit() const { return isInit; }
    float getWidth() const { return lineWidth; }
    // The markers found in the last drawing step, in order.
    std::span<CurvedLinePoint* const> getLinePoints() const { return linePoints; }
    engine::LineRenderer* getLine() const { return line; }

  private:
    void findPointsIfChanged();
    void collectPoints(const engine::GameObject& obj);
    void keepRoom();
    bool hasMoved() const;
    void rebuild();
    void applyWidth();

    std::vector<CurvedLinePoint*> linePoints;
    std::vector<engine::Vec2> linePositions;
    std::vector<engine::Vec2> linePositionsOld;
    std::vector<engine::Vec2> smoothed;
    LineSmoother smoother;
    engine::LineRenderer* line = nullptr;
    engine::LineRenderer* outline = nullptr;
    bool isInit = false;
    std::uint64_t collectedAt = UINT64_MAX;  // the tree version of linePoints (none yet)
};

}  // namespace avatar
