#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

// An axis-aligned rectangle in world units.
struct WorldBounds {
    Vec2 min;
    Vec2 max;
    bool overlaps(const WorldBounds& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
    }
};

// What an orthographic camera sees on a screen of a given size. Screen points are pixels
// from the top-left corner with y down; the world has y up; viewport points go 0..1 from
// the bottom-left corner.
struct CameraView {
    Vec2 center;              // world point at the middle of the screen
    float halfHeight = 5.0f;  // world units from the middle to the top edge
    Vec2 screen{1.0f, 1.0f};  // pixels

    float pixelsPerUnit() const { return screen.y / (2.0f * halfHeight); }
    Vec2 halfExtents() const { return {halfHeight * screen.x / screen.y, halfHeight}; }
    WorldBounds bounds() const { return {center - halfExtents(), center + halfExtents()}; }

    Vec2 worldToScreen(Vec2 world) const {
        const float k = pixelsPerUnit();
        return {screen.x * 0.5f + (world.x - center.x) * k,
                screen.y * 0.5f - (world.y - center.y) * k};
    }
    Vec2 screenToWorld(Vec2 pixel) const {
        const float k = pixelsPerUnit();
        return {center.x + (pixel.x - screen.x * 0.5f) / k,
                center.y - (pixel.y - screen.y * 0.5f) / k};
    }
    Vec2 worldToViewport(Vec2 world) const {
        const Vec2 h = halfExtents();
        return {(world.x - center.x + h.x) / (2.0f * h.x),
                (world.y - center.y + h.y) / (2.0f * h.y)};
    }
    Vec2 viewportToWorld(Vec2 viewport) const {
        const Vec2 h = halfExtents();
        return {center.x + (viewport.x * 2.0f - 1.0f) * h.x,
                center.y + (viewport.y * 2.0f - 1.0f) * h.y};
    }
    Vec2 viewportToScreen(Vec2 viewport) const {
        return {viewport.x * screen.x, (1.0f - viewport.y) * screen.y};
    }
    Vec2 screenToViewport(Vec2 pixel) const {
        return {pixel.x / screen.x, 1.0f - pixel.y / screen.y};
    }
};

// An orthographic camera at its object's world position (the object's rotation is not
// applied). The screen is the scene's, in pixels.
class Camera : public Component {
  public:
    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};

    void load(const nlohmann::json& fields, TemplateContext& context) override;

    // The first active camera whose object is tagged "MainCamera", else the first active
    // camera in tree order; nullptr when there is none.
    static Camera* main(Scene& scene);

    Vec2 position() const;
    // The view on the scene's screen, or on a screen of `pixels` (a screenshot's size).
    CameraView view() const;
    CameraView view(Vec2 pixels) const;

    Vec2 worldToScreenPoint(Vec2 world) const { return view().worldToScreen(world); }
    Vec2 screenToWorldPoint(Vec2 pixel) const { return view().screenToWorld(pixel); }
    Vec2 worldToViewportPoint(Vec2 world) const { return view().worldToViewport(world); }
    Vec2 viewportToWorldPoint(Vec2 viewport) const { return view().viewportToWorld(viewport); }
    Vec2 viewportToScreenPoint(Vec2 viewport) const { return view().viewportToScreen(viewport); }
    Vec2 screenToViewportPoint(Vec2 pixel) const { return view().screenToViewport(pixel); }
    // Half the visible width and height in world units.
    Vec2 halfExtents() const { return view().halfExtents(); }
};

}  // namespace engine
