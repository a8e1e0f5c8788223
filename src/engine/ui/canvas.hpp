#pragma once

#include <optional>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"

namespace engine {

class Scene;

// The root of a screen-space interface tree. The canvas fills the screen and is laid out
// in reference pixels: the reference resolution fits the screen whole, so the scale
// matches the width on screens narrower than the reference's aspect and the height on
// wider ones, and the other side grows. Canvas space is the canvas object's own space:
// y up, the origin at the middle of the screen; the canvas object's pose is not applied.
// Canvases draw over the world, by sorting order (ties in tree order); a canvas inside
// another one is drawn as a canvas of its own.
class Canvas : public Component {
  public:
    static constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};
    LayoutRole layoutRole() const override { return kCanvasRole; }

    Vec2 referenceResolution = kReferenceResolution;
    int sortingOrder = 0;

    // Fields: "referenceResolution" ([w, h]), "sortingOrder".
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;
    void onEnable() override;
    void onDisable() override;

    // Screen pixels per canvas unit for a screen.
    static float scaleFor(Vec2 screenPixels, Vec2 reference);
    float scale() const { return scale_; }
    Vec2 screenSize() const { return screen_; }
    Vec2 size() const { return screen_ / scale_; }  // canvas units

    Vec2 screenToCanvas(Vec2 pixel) const;
    Vec2 canvasToScreen(Vec2 point) const;

    // Fits the canvas to a screen and lays its active tree out: safe areas, anchored
    // positions, layout groups. Cheap when nothing changed; runs before input and drawing.
    void layout(Vec2 screenPixels);

    RectTransform& rectTransform() const { return *rect_; }

    // The active canvases of a scene from back to front.
    static const std::vector<Canvas*>& ordered(const Scene& scene);
    // The canvas that draws an element: its nearest canvas, itself included.
    static Canvas* of(const GameObject& element);

  private:
    void fitRect();

    // What the last layout was made from; a layout of the same again changes nothing.
    struct LaidOut {
        Vec2 screen;
        std::uint64_t rects = 0;
        ScreenArea safeArea;
        bool operator==(const LaidOut&) const = default;
    };

    RectTransform* rect_ = nullptr;
    LaidOut laidOut_;
    Vec2 screen_{540.0f, 960.0f};
    float scale_ = 0.5f;
};

// An element's space to its canvas's space.
Affine2 toCanvasSpace(const GameObject& element, const Canvas& canvas);

// Where an element's rectangle lies on the screen (pixels, y down), as the bounding box of
// its turned and scaled corners; nullopt when it is not under a canvas or has no rectangle.
std::optional<Rect> screenRectOf(const GameObject& element);
// The screen point at the middle of an element's rectangle (tests tap it).
std::optional<Vec2> screenCenterOf(const GameObject& element);

}  // namespace engine
