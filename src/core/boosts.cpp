#include "core/game_manager.hpp"

namespace core {

// TODO(boosts): boosts, the turtle's timer, the seasonal event and the attendance
// calendar arrive with the boosts work; until then the checks pass straight through.
void GameManager::showEvent(Done then) {
    if (then) then();
}
void GameManager::showAtt() {}
void GameManager::checkBoostCoolTime() {}
void GameManager::checkTurtleTime() {}
void GameManager::checkAdsBuffTime() {}

}  // namespace core
