#pragma once

#include <string>

#include "engine/component.hpp"

namespace world {

// Lets a pooled object give itself back: a set time after each spawn, or once it rises
// above a height (bubbles reaching the surface).
class PoolItem : public engine::Component {
  public:
    float deSpawnDelay = 0.0f;  // seconds; 0 or less: no timed give-back
    bool isDespawnYpos = false;
    float deSpawnYpos = 0.0f;  // world units

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onMessage(const std::string& name) override;
    void fixedUpdate() override;
};

}  // namespace world
