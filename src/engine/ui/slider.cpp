/*
 * Keeps a number within a range, mirrors it in the anchors of a fill and a handle, and lets the
 * pointer set it. Pointer events become a fraction of the track's width in dragTo and then take
 * the same route as the value setters: set clamps, stores, updates the look and, if asked and the
 * value changed, runs the change actions.
 */
#include "engine/ui/slider.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/ui/child_link.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

void Slider::load(const nlohmann::json& fields, TemplateContext& context) {
    Selectable::load(fields, context);
    min_ = field(fields, "minValue", min_);
    max_ = field(fields, "maxValue", max_);
    if (max_ < min_) std::swap(min_, max_);
    whole_ = field(fields, "wholeNumbers", whole_);
    // Read last, because clamping needs the final range and the whole-number flag.
    value_ = clamped(field(fields, "value", value_));
    linkChild(context, *this, fields, "fill", "fill_area/fill", fill_);
    linkChild(context, *this, fields, "handle", "handle_area/handle", handle_);
}

void Slider::awake() {
    // Must come before Selectable::awake, which would otherwise fill the empty target with the
    // object's own graphic.
    if (!targetGraphic() && handle_)
        if (auto* g = handle_->gameObject().get<Graphic>()) setTargetGraphic(g);
    Selectable::awake();
    show();
}

float Slider::clamped(float v) const {
    // std::clamp lets a NaN through, since its comparisons are false, so it is replaced by the
    // minimum first.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    return whole_ ? std::round(v) : v;
}

void Slider::set(float v, bool notify) {
    const float next = clamped(v);
    const bool changed = next != value_;
    value_ = next;
    show();
    if (!changed || !notify) return;
    // The loop runs over a copy, so an action may add or remove actions without invalidating it;
    // such edits count from the next change.
    const auto actions = changes_;
    for (const auto& action : actions) action(value_);
}

void Slider::setValue(float v) {
    set(v, true);
}

void Slider::setValueWithoutNotify(float v) {
    set(v, false);
}

void Slider::setMinValue(float v) {
    min_ = v;
    // Passing the other end pulls it along: a minimum of 5 on a range of 0 to 1 gives 5 to 5,
    // where load would swap the ends.
    if (max_ < min_) max_ = min_;
    set(value_, true);
}

void Slider::setMaxValue(float v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    set(value_, true);
}

void Slider::setWholeNumbers(bool on) {
    whole_ = on;
    set(value_, true);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::addChange(std::function<void(float)> action) {
    if (action) changes_.push_back(std::move(action));
}

void Slider::removeAllChanges() {
    changes_.clear();
}

void Slider::setFillRect(RectTransform* fill) {
    fill_ = fill;
    show();
}

void Slider::setHandleRect(RectTransform* handle) {
    handle_ = handle;
    show();
}

void Slider::show() {
    const float t = normalizedValue();
    // Only the horizontal anchors follow the value: at 0.25 the fill spans 0 to 0.25 of its parent
    // and both handle anchors sit at 0.25.
    if (fill_) fill_->setAnchors({0.0f, fill_->anchorMin().y}, {t, fill_->anchorMax().y});
    if (handle_) handle_->setAnchors({t, handle_->anchorMin().y}, {t, handle_->anchorMax().y});
}

void Slider::pointerDown(const PointerEvent& event) {
    // The press itself already moves the value to the pointer, before any drag.
    Selectable::pointerDown(event);
    dragTo(event);
}

void Slider::pointerMove(const PointerEvent& event) {
    dragTo(event);
}

void Slider::dragTo(const PointerEvent& event) {
    if (!interactable()) return;
    // The value follows the pointer across the area the fill or the handle moves in.
    const RectTransform* track = handle_ ? handle_ : fill_;
    const GameObject* area =
        track && track->gameObject().parent() ? track->gameObject().parent() : &gameObject();
    const RectTransform* areaRect = rectOf(*area);
    if (!areaRect) return;
    const Rect r = areaRect->rect();
    if (r.size().x <= 0.0f) return;
    const float x = localPoint(*area, event).x;
    // In an area from -100 to 100, a pointer at 50 gives 0.75; positions beyond the ends are
    // clamped to 0 or 1.
    setNormalizedValue((x - r.min.x) / r.size().x);
}

}  // namespace engine
