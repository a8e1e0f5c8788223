#pragma once

#include <map>
#include <vector>

#include "engine/ref.hpp"

namespace engine {
class GameObject;
struct Template;
}  // namespace engine

namespace avatar {

// Legs and leg units made ahead from their templates, waiting inactive under a holder, for
// a squid not built yet: the squid fills one during the egg, and the hatchling takes its
// legs and their units from it, so the frame it hatches in makes none.
class LegStock {
  public:
    // Makes one unit of `templ` under `holder`. False when it could not be made (logged).
    bool make(const engine::Template& templ, engine::GameObject& holder);
    // Keeps `unit`, made of `templ` elsewhere and never woken, waiting with the others.
    void keep(const engine::Template& templ, engine::GameObject& unit);
    // The units of `templ` waiting.
    int count(const engine::Template& templ) const;
    // The oldest waiting unit of `templ`, no longer the stock's, or null when none waits.
    engine::GameObject* take(const engine::Template& templ);
    // A waiting one of `templ` moved under `parent` in its template's own pose, as one made
    // there would stand; made there when none waits. Null when it could not be made.
    engine::GameObject* takeOrMake(const engine::Template& templ, engine::GameObject& parent);

  private:
    std::map<const engine::Template*, std::vector<engine::Ref<engine::GameObject>>> units_;
};

}  // namespace avatar
