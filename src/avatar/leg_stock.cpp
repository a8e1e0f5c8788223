#include "avatar/leg_stock.hpp"

#include <algorithm>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"

namespace avatar {

bool LegStock::make(const engine::Template& templ, engine::GameObject& holder) {
    // Inactive under the holder, it is not woken, has no body and draws nothing until taken.
    engine::GameObject* unit = holder.scene().instantiate(templ, &holder);
    if (!unit) {
        engine::log().error("leg unit {} could not be made ahead", templ.path);
        return false;
    }
    units_[&templ].emplace_back(unit);
    return true;
}

void LegStock::keep(const engine::Template& templ, engine::GameObject& unit) {
    units_[&templ].emplace_back(&unit);
}

int LegStock::count(const engine::Template& templ) const {
    const auto it = units_.find(&templ);
    if (it == units_.end()) return 0;
    return static_cast<int>(
        std::count_if(it->second.begin(), it->second.end(), [](const auto& u) { return bool(u); }));
}

engine::GameObject* LegStock::take(const engine::Template& templ) {
    const auto it = units_.find(&templ);
    if (it == units_.end()) return nullptr;
    auto& waiting = it->second;
    while (!waiting.empty()) {
        engine::GameObject* unit = waiting.front().get();
        waiting.erase(waiting.begin());
        if (unit) return unit;
    }
    return nullptr;
}

engine::GameObject* LegStock::takeOrMake(const engine::Template& templ,
                                         engine::GameObject& parent) {
    if (engine::GameObject* waiting = take(templ)) {
        // Its local pose is still the template's: kept, it wakes where one made here would.
        waiting->setParent(&parent, false);
        return waiting;
    }
    return parent.scene().instantiate(templ, &parent);
}

}  // namespace avatar
