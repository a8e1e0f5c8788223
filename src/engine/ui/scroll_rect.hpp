#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// A scroll view: its content moves inside a viewport (which clips it with a RectMask),
// dragged by the pointer, carried on by inertia after a fling and moved by the mouse
// wheel. The content never leaves the viewport uncovered: it stays between its two ends,
// and content smaller than the viewport sits at the top (or left). All motion runs on
// real time, so lists scroll while the game is paused.
class ScrollRect : public Component {
  public:
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // the part of the speed left after one second
    float wheelStep = 120.0f;         // canvas units per wheel step

    // Fields: "content" (path; default "Viewport/Content"), "viewport" (default "Viewport",
    // else the object itself), "horizontal", "vertical", "inertia", "decelerationRate",
    // "wheelStep".
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;
    void lateUpdate() override;

    RectTransform* content() const { return content_; }
    RectTransform* viewport() const { return viewport_; }
    void setContent(RectTransform* content) { content_ = content; }
    void setViewport(RectTransform* viewport) { viewport_ = viewport; }

    Vec2 velocity() const { return velocity_; }
    bool isDragging() const { return dragging_; }
    // 1 with the content's top at the viewport's top, 0 with its bottom at the bottom.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    // The content's rectangle in the viewport's space.
    Rect contentBounds() const;

    // From the interface's event system; deltas in canvas units.
    void beginDrag();
    void dragBy(Vec2 canvasDelta);
    void endDrag();
    void scrollWheel(float steps);

  private:
    // Moves the content by a vector of the viewport's space and keeps it in bounds.
    void moveContent(Vec2 delta);

    RectTransform* content_ = nullptr;
    RectTransform* viewport_ = nullptr;
    Vec2 velocity_;
    Vec2 dragSinceUpdate_;
    bool dragging_ = false;
};

}  // namespace engine
