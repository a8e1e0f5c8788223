#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/ui/selectable.hpp"

namespace engine {

// Runs its click actions when a press that began on it is released over it, while it is
// interactable.
class Button : public Selectable {
  public:
    void addClick(std::function<void()> action);
    void removeAllClicks();
    // Room for `count` actions, made ahead: a button that gets its first action later (a
    // row's button the row shows only once it changed) then touches no heap for it.
    void reserveClicks(std::size_t count) { clicks_.reserve(count); }
    std::size_t clickCount() const { return clicks_.size(); }

    // Clicks it as a tap would: false (and nothing runs) while it is not interactable or
    // not active.
    bool click();

  protected:
    void activate(const PointerEvent& event) override;

  private:
    std::vector<std::function<void()>> clicks_;
};

}  // namespace engine
