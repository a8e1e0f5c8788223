#include "core/game_manager.hpp"

namespace core {

// TODO(growth): the composed multipliers and the equipped pets arrive with the growth
// and pets work; until then there is nothing to compose or equip.
void GameManager::refreshBuff() {}
void GameManager::loadEquipPetList() {}
void GameManager::saveEquipPetList() {}

}  // namespace core
