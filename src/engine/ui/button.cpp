#include "engine/ui/button.hpp"

#include "engine/game_object.hpp"

namespace engine {

void Button::addClick(std::function<void()> action) {
    if (action) clicks_.push_back(std::move(action));
}

void Button::removeAllClicks() {
    clicks_.clear();
}

bool Button::click() {
    if (!interactable() || !isActiveAndEnabled()) return false;
    // An action may rewire this button (a reused dialog), so run the actions it had.
    const auto actions = clicks_;
    for (const auto& action : actions) action();
    return true;
}

void Button::activate(const PointerEvent&) {
    click();
}

}  // namespace engine
