/*
 * Binds the component classes of this namespace to text names in the registry the caller passes
 * in, keeping no state of its own.
 */
#include "world/register_world.hpp"

#include "engine/template.hpp"
#include "world/coin_in_game.hpp"
#include "world/fish_in_game.hpp"
#include "world/fish_indicator.hpp"
#include "world/gate_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"
#include "world/pool.hpp"
#include "world/pool_item.hpp"
#include "world/pool_manager.hpp"
#include "world/sea_view.hpp"
#include "world/zone.hpp"

namespace world {

void registerWorldComponents(engine::ComponentRegistry& registry) {
    // The names are plain strings, not derived from the classes, so renaming a class leaves its
    // registered name as it was.
    registry.add<PoolManager>("PoolManager");
    registry.add<Pool>("Pool");
    registry.add<PoolItem>("PoolItem");
    registry.add<FishInGame>("FishInGame");
    registry.add<CoinInGame>("CoinInGame");
    registry.add<GeneInGame>("GeneInGame");
    registry.add<MeatInGame>("MeatInGame");
    registry.add<GateInGame>("GateInGame");
    registry.add<Zone>("Zone");
    registry.add<FishIndicator>("FishIndicator");
    registry.add<SeaView>("SeaView");
}

}  // namespace world
