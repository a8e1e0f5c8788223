#pragma once

#include <map>
#include <vector>

#include "engine/ref.hpp"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace avatar {

// Leg units made ahead from their templates, waiting inactive under a holder (whose world
// scale is the legs'), for legs not built yet: the squid fills one during the egg, and the
// hatchling's legs take their units from it, so the frame it hatches in makes none.
class LegUnitStock {
  public:
    // Makes one unit of `templ` under `holder`. False when it could not be made (logged).
    bool make(const engine::Template& templ, engine::GameObject& holder);
    // The units of `templ` waiting.
    int count(const engine::Template& templ) const;
    // The oldest waiting unit of `templ`, no longer the stock's, or null when none waits.
    engine::GameObject* take(const engine::Template& templ);

  private:
    std::map<const engine::Template*, std::vector<engine::Ref<engine::GameObject>>> units_;
};

}  // namespace avatar
