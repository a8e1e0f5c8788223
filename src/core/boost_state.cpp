#include "core/game_manager.hpp"

namespace core {

bool GameManager::isPowerUp() const {
    return squidGeneration.left_ads_buff_time > 0.0f;
}

bool GameManager::isAutoMove() const {
    return isSim || isPowerUp();
}

}  // namespace core
