#include "world/register_world.hpp"

#include "engine/template.hpp"
#include "world/pool.hpp"
#include "world/pool_item.hpp"
#include "world/pool_manager.hpp"

namespace world {

void registerWorldComponents(engine::ComponentRegistry& registry) {
    registry.add<PoolManager>("PoolManager");
    registry.add<Pool>("Pool");
    registry.add<PoolItem>("PoolItem");
}

}  // namespace world
