#include "core/game_manager.hpp"

namespace core {

// TODO(boosts): the turtle's timer, the seasonal event and the attendance calendar
// arrive later; until then the checks pass straight through.
void GameManager::showEvent(Done then) {
    if (then) then();
}
void GameManager::showAtt() {}
void GameManager::checkTurtleTime() {}

}  // namespace core
