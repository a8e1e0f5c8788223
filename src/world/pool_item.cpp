/*
 * Gives a pooled object back through PoolManager without its user asking: timed from the OnSpawn
 * message, or by height at a fixed update.
 */
#include "world/pool_item.hpp"

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "world/pool_manager.hpp"

namespace world {

void PoolItem::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    deSpawnDelay = engine::field(fields, "deSpawnDelay", deSpawnDelay);
    isDespawnYpos = engine::field(fields, "isDespawnYpos", isDespawnYpos);
    deSpawnYpos = engine::field(fields, "deSpawnYpos", deSpawnYpos);
}

void PoolItem::onMessage(const std::string& name) {
    if (name == "OnSpawn" && deSpawnDelay > 0.0f) PoolManager::Despawn(gameObject(), deSpawnDelay);
}

void PoolItem::fixedUpdate() {
    // Strictly above: an object resting exactly at deSpawnYpos stays out. Both ways of giving back
    // may be set on one object.
    if (isDespawnYpos && gameObject().position().y > deSpawnYpos)
        PoolManager::Despawn(gameObject());
}

}  // namespace world
