#pragma once

#include <string>

#include "engine/component.hpp"

namespace ui {

// One row of the pet list: picture, name, the bonus lines, and the equip or unequip
// button, or for an event pet not yet won, a hint of how to win it.
class PetItem final : public engine::Component {
  public:
    void init(const std::string& key);
    void refresh();
    const std::string& key() const { return petKey; }

  private:
    std::string petKey;
};

}  // namespace ui
