#include "engine/tween/tween_manager.hpp"

namespace engine {

void TweenManager::update() {}

}  // namespace engine
