#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {

class Canvas;
class RenderBackend;
class RectTransform;
struct Rect;

// What a graphic is handed to draw itself.
struct UiDrawContext {
    RenderBackend& backend;
    const Canvas& canvas;
    Affine2 toCanvas;  // the element's space to canvas space
};

// Something an interface element draws in its rectangle: an image or a text. It is also
// what the pointer hits: a raycast target under the pointer takes the press (for the
// nearest control around it) and hides whatever lies below.
class Graphic : public Component {
  public:
    bool raycastTarget = true;

    // Fields: "color", "alpha", "raycastTarget".
    void load(const nlohmann::json& fields, TemplateContext& context) override;

    Color color() const { return color_; }
    void setColor(Color c) { color_ = c; }
    float alpha() const { return color_.a; }
    void setAlpha(float a) { color_.a = a; }
    // A multiplier over the colour owned by controls (the pressed and dimmed looks of a
    // button, the joystick's idle fade), so that they never fight a tween of the colour.
    Color tint() const { return tint_; }
    void setTint(Color c) { tint_ = c; }
    // The colour drawn: the colour times the tint.
    Color drawColor() const;

    RectTransform* rectTransform() const;

    virtual void draw(const UiDrawContext& context) const = 0;

  private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
};

}  // namespace engine
