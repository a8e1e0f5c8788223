#include "core/game_manager.hpp"

namespace core {

// TODO(simulation): the balance simulation timer arrives with the simulation work.
void GameManager::checkSimTime() {}

}  // namespace core
