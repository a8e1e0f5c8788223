#pragma once

#include <span>
#include <vector>

#include "engine/render/renderer.hpp"

namespace engine {

// Draws a polyline whose width goes from startWidth to endWidth (world units) along it.
class LineRenderer : public Renderer {
  public:
    // Points are world positions; otherwise they are in the object's local space.
    bool useWorldSpace = true;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color color = Color::white();
    // Round ends reach half a width past the first and last points; square ones stop there.
    bool roundCaps = false;

    // Template fields: points ([[x, y], ...]), useWorldSpace, startWidth, endWidth, color,
    // roundCaps, sortingOrder.
    void load(const nlohmann::json& fields, TemplateContext& context) override;

    std::span<const Vec2> points() const { return points_; }
    void setPoints(std::span<const Vec2> points) { points_.assign(points.begin(), points.end()); }
    // Room for `count` points, so later setPoints up to that many do not allocate.
    void reservePoints(std::size_t count) { points_.reserve(count); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // New points start at the origin.
    void setPositionCount(int count);
    // False and no change when the index is out of range.
    bool setPosition(int index, Vec2 point);

    std::optional<WorldBounds> worldBounds() const override;
    void draw(const CameraView& view, RenderBackend& backend,
              RenderScratch& scratch) const override;

  private:
    Vec2 worldPoint(const Affine2& toWorld, Vec2 p) const {
        return useWorldSpace ? p : toWorld.apply(p);
    }

    std::vector<Vec2> points_;
};

}  // namespace engine
