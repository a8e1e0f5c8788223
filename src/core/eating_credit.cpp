#include <algorithm>

#include "core/game_manager.hpp"
#include "core/saturating.hpp"

namespace core {

bool GameManager::isGeneFull() const {
    const Generation* gen =
        gameData.getCurrentSquidGenerationInfo(squidGeneration.current_generation);
    // Without a generation row there is no bar to fill.
    if (!gen) return true;
    return gen->next_gene < 0 || squidGeneration.current_gene >= gen->next_gene;
}

int GameManager::getMaxFishLootCoin() const {
    int most = 0;
    for (const FishLevel& unlocked : fishLevel) {
        const Fish* fish = gameData.getFishInfo(unlocked.key);
        if (fish && !fish->is_charged_fish) most = std::max(most, fish->loot_coin);
    }
    return most;
}

// TODO(collection): the ending for the whale and the Halloween notice for the pumpkin
// come with the rest of the fish collection.
void GameManager::countEatFish(const std::string& key) {
    FishCount* entry = fishCount.find(key);
    if (!entry) {
        fishCount.add({key, 0});
        entry = fishCount.find(key);
    }
    entry->count = addSaturating(entry->count, 1);
    if (um) um->refreshFishBookItems();
}

}  // namespace core
