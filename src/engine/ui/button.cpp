#include "engine/ui/button.hpp"

#include <deque>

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
    // An action may rewire this button (a reused dialog) or end it, so the actions it had
    // run from a list of their own. The lists are kept from tap to tap, one for each depth
    // of clicks within clicks (a deque does not move them as it grows), so a tap touches
    // no heap; nothing of the button is touched once its actions ran.
    thread_local std::deque<std::vector<std::function<void()>>> running;
    thread_local std::size_t depth = 0;
    if (running.size() <= depth) running.emplace_back();
    std::vector<std::function<void()>>& actions = running[depth];
    actions.assign(clicks_.begin(), clicks_.end());
    struct Deeper {
        std::size_t& depth;
        explicit Deeper(std::size_t& d) : depth(d) { ++depth; }
        ~Deeper() { --depth; }
    } deeper(depth);
    for (const auto& action : actions) action();
    actions.clear();
    return true;
}

void Button::activate(const PointerEvent&) {
    click();
}

}  // namespace engine
