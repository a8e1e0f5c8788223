#pragma once

#include "engine/component.hpp"
#include "engine/math.hpp"
#include "engine/ui/pointer_event.hpp"

namespace engine {

class Graphic;

// The base of the controls that take presses (button, toggle, slider, text input). It
// tints its target graphic for its state: normal, pressed, and a dimmed look while not
// interactable. A control that is not interactable still takes the press, so it never lets
// a tap through to what lies below, but it does nothing with it.
class Selectable : public Component {
  public:
    Color normalColor = Color::white();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    // Fields: "interactable", "targetGraphic" (path below the object; default the object's
    // own graphic), "normalColor", "pressedColor", "disabledColor".
    void load(const nlohmann::json& fields, TemplateContext& context) override;
    void awake() override;
    void onDisable() override;

    bool interactable() const { return interactable_; }
    void setInteractable(bool on);
    Graphic* targetGraphic() const { return target_; }
    void setTargetGraphic(Graphic* graphic);
    bool isPressed() const { return pressed_; }

    // From the interface's event system.
    virtual void pointerDown(const PointerEvent& event);
    virtual void pointerMove(const PointerEvent& /*event*/) {}
    // Released: `inside` when the pointer is still over this control.
    void pointerUp(const PointerEvent& event, bool inside);
    // The press became a drag of a scroll view around the control.
    void pointerCancel();
    // A drag that starts on this control stays with it (a slider) instead of scrolling.
    virtual bool keepsDrag() const { return false; }

  protected:
    // A completed press on an interactable control: a click.
    virtual void activate(const PointerEvent& /*event*/) {}
    void refreshLook();

  private:
    bool interactable_ = true;
    bool pressed_ = false;
    Graphic* target_ = nullptr;
};

}  // namespace engine
