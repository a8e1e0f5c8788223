/*
 * Keeps one on/off state and mirrors it onto two optional graphic objects. A click reaches
 * activate, which goes through setIsOn; that updates the state and the graphics first and runs the
 * change actions afterwards. The graphics are looked up in a step that load defers.
 */
#include "engine/ui/toggle.hpp"

#include <nlohmann/json.hpp>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/template.hpp"

namespace engine {

void Toggle::load(const nlohmann::json& fields, TemplateContext& context) {
    Selectable::load(fields, context);
    isOn_ = field(fields, "isOn", isOn_);
    const std::string on = field(fields, "graphic", std::string("on"));
    const std::string off = field(fields, "offGraphic", std::string("off"));
    // Shown in awake: activating objects while the tree is still being built would wake
    // them before their references are linked.
    context.later([this, on, off] {
        onGraphic_ = on.empty() ? nullptr : gameObject().find(on);
        offGraphic_ = off.empty() ? nullptr : gameObject().find(off);
    });
}

void Toggle::awake() {
    Selectable::awake();
    show();
}

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    setIsOnWithoutNotify(on);
    // The loop runs over a copy, so an action may add or remove actions without invalidating it;
    // such changes count from the next flip.
    const auto actions = changes_;
    for (const auto& action : actions) action(on);
}

void Toggle::setIsOnWithoutNotify(bool on) {
    isOn_ = on;
    show();
}

void Toggle::addChange(std::function<void(bool)> action) {
    if (action) changes_.push_back(std::move(action));
}

void Toggle::removeAllChanges() {
    changes_.clear();
}

void Toggle::setGraphics(GameObject* onGraphic, GameObject* offGraphic) {
    onGraphic_ = onGraphic;
    offGraphic_ = offGraphic;
    show();
}

void Toggle::activate(const PointerEvent&) {
    setIsOn(!isOn_);
}

void Toggle::show() {
    // An object is touched only when its active state differs, so showing the same state twice
    // activates nothing again.
    if (onGraphic_ && onGraphic_->activeSelf() != isOn_) onGraphic_->setActive(isOn_);
    if (offGraphic_ && offGraphic_->activeSelf() == isOn_) offGraphic_->setActive(!isOn_);
}

}  // namespace engine
