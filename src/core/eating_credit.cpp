#include "core/game_manager.hpp"

namespace core {

bool GameManager::isGeneFull() const {
    const Generation* gen =
        gameData.getCurrentSquidGenerationInfo(squidGeneration.current_generation);
    // Without a generation row there is no bar to fill.
    if (!gen) return true;
    return gen->next_gene < 0 || squidGeneration.current_gene >= gen->next_gene;
}

}  // namespace core
