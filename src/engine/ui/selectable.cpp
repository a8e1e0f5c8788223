/*
 * Turns pointer events into a pressed flag, a tint on the target graphic and, on a valid release,
 * a call to activate, which derived controls can override. After loading, state changes go through
 * refreshLook, which picks the tint from the interactable and pressed flags.
 */
#include "engine/ui/selectable.hpp"

#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/child_link.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

Vec2 localPoint(const GameObject& element, const PointerEvent& event) {
    // Without a canvas there is no space to convert from, so the result is the zero point.
    if (!event.canvas) return {};
    return toCanvasSpace(element, *event.canvas).inverse().apply(event.canvasPoint);
}

void Selectable::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    interactable_ = field(fields, "interactable", interactable_);
    normalColor = fieldColor(fields, "normalColor", normalColor);
    pressedColor = fieldColor(fields, "pressedColor", pressedColor);
    disabledColor = fieldColor(fields, "disabledColor", disabledColor);
    if (fields.contains("targetGraphic"))
        linkChild(context, *this, fields, "targetGraphic", "", target_);
}

void Selectable::awake() {
    if (!target_) target_ = gameObject().get<Graphic>();
    refreshLook();
}

void Selectable::onDisable() {
    pressed_ = false;
    refreshLook();
}

void Selectable::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Drops a press in progress, so its release makes no click even if the control is made
    // interactable again first.
    if (!on) pressed_ = false;
    refreshLook();
}

void Selectable::setTargetGraphic(Graphic* graphic) {
    // The old graphic gets white back, or it would keep the tint of the last state.
    if (target_ && target_ != graphic) target_->setTint(Color::white());
    target_ = graphic;
    refreshLook();
}

void Selectable::refreshLook() {
    if (!target_) return;
    target_->setTint(!interactable_ ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::pointerDown(const PointerEvent&) {
    if (!interactable_) return;
    pressed_ = true;
    refreshLook();
}

void Selectable::pointerUp(const PointerEvent& event, bool inside) {
    // The flag is cleared before activate runs, so a click action already sees the control as
    // released.
    const bool wasPressed = pressed_;
    pressed_ = false;
    refreshLook();
    if (wasPressed && inside && interactable_) activate(event);
}

void Selectable::pointerCancel() {
    pressed_ = false;
    refreshLook();
}

}  // namespace engine
