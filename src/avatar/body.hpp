#pragma once

#include "engine/component.hpp"

namespace core {
class GameManager;
}

namespace engine {
class SpriteRenderer;
}

namespace avatar {

// The squid's body sprite for its tier, with a circle collider fitted to it.
class Body : public engine::Component {
  public:
    void init();
    // The current tier's sprite and the collider fitted to it.
    void refresh();

  private:
    engine::SpriteRenderer* bodySr = nullptr;
    core::GameManager* gm = nullptr;
};

}  // namespace avatar
