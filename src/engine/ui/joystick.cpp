/*
 * Turns a press inside the element's rectangle into a direction and moves the base and knob to
 * match. Each process() call brings the pointer into the element's space, starts a drag on a
 * press, updates drag_ while held and calls release() at the end. release() also runs on awake and
 * on disable, so the stick starts and stops at zero in its idle look.
 */
#include "engine/ui/joystick.hpp"
#include "engine/ui/ui_system.hpp"

#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/input.hpp"
#include "engine/json_fields.hpp"
#include "engine/scene.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"

namespace engine {

namespace {

void tintGraphics(GameObject& obj, float alpha) {
    // Covers the whole subtree, so a knob below the base fades with it.
    for (Graphic* g : obj.getAll<Graphic>()) g->setTint(Color::white().withAlpha(alpha));
    for (const auto& child : obj.children()) tintGraphics(*child, alpha);
}

}  // namespace

Vec2 clampToUnit(Vec2 v) {
    // Short vectors, zero included, pass unchanged and are never normalized; (3, 4) becomes (0.6,
    // 0.8).
    return v.sqrLength() > 1.0f ? v.normalized() : v;
}

void Joystick::load(const nlohmann::json& fields, TemplateContext& context) {
    Component::load(fields, context);
    radius = field(fields, "radius", radius);
    idleAlpha = field(fields, "idleAlpha", idleAlpha);
    idlePosition = fieldVec2(fields, "idlePosition", idlePosition);
    const std::string base = field(fields, "base", std::string("base"));
    const std::string knob = field(fields, "knob", std::string("base/knob"));
    context.later([this, base, knob] {
        base_ = gameObject().find(base);
        knob_ = gameObject().find(knob);
    });
}

void Joystick::awake() {
    release();
}

void Joystick::onEnable() {
    UiSystem::of(scene()).enrol(*this);
}

void Joystick::onDisable() {
    release();
    if (auto* system = scene().sceneRoot().get<UiSystem>()) system->leave(*this);
}

Vec2 Joystick::direction() const {
    // Clamped after adding: drag (1, 0) with keys (0, 1) gives about (0.71, 0.71), not a longer
    // vector.
    return clampToUnit(drag_ + scene().input().keyboardAxes);
}

Joystick* Joystick::find(const Scene& scene) {
    const UiSystem* system = UiSystem::find(scene);
    return system && !system->joysticks().empty() ? system->joysticks().front() : nullptr;
}

void Joystick::release() {
    held_ = false;
    drag_ = {};
    if (!base_) return;
    if (idleAlpha > 0.0f) {
        const RectTransform* area = rectOf(gameObject());
        const Rect r = area ? area->rect() : Rect{};
        // For an area from (-540, -960) sized 1080 x 1920, the fractions (0.5, 0.2) give (0,
        // -576).
        showBase(r.min + scaled(r.size(), idlePosition), idleAlpha);
    } else if (base_->activeSelf()) {
        base_->setActive(false);
    }
}

void Joystick::showBase(Vec2 localPoint, float alpha) {
    if (!base_) return;
    if (!base_->activeSelf()) base_->setActive(true);
    base_->setPosition(gameObject().transformPoint(localPoint));
    if (knob_) knob_->setLocalPosition({});
    tintGraphics(*base_, alpha);
}

void Joystick::process(const Input& input) {
    const Canvas* canvas = Canvas::of(gameObject());
    const RectTransform* area = rectOf(gameObject());
    if (!canvas || !area) return;
    const Affine2 fromCanvas = toCanvasSpace(gameObject(), *canvas).inverse();
    // Screen pixels go to canvas units first, then through the inverse into the element's space,
    // where origin_ and the rectangle are.
    const Vec2 local = fromCanvas.apply(canvas->screenToCanvas(input.pointerPosition));

    // A press the interface has already captured does not start a drag.
    if (input.pointerDown && !input.pointerCapturedByUi && area->rect().contains(local)) {
        held_ = true;
        origin_ = local;
        drag_ = {};
        showBase(local, 1.0f);
    }
    if (!held_) return;
    if (input.pointerHeld || input.pointerDown) {
        // With radius 140, a 70-unit drag gives 0.5 and a 210-unit drag gives 1, so the knob stops
        // at the radius. A radius of zero or less gives no direction and avoids the division.
        drag_ = radius > 0.0f ? clampToUnit((local - origin_) / radius) : Vec2{};
        if (knob_) knob_->setPosition(gameObject().transformPoint(origin_ + drag_ * radius));
    }
    // Testing pointerHeld too ends the drag even when no pointerUp was seen. A press and lift
    // within one frame also ends here, back at zero.
    if (input.pointerUp || !input.pointerHeld) release();
}

}  // namespace engine
