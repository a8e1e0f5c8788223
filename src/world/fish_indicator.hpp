#pragma once

#include <vector>

#include "engine/ref.hpp"
#include "world/eatable_in_game.hpp"

namespace core {
class GameManager;
}
namespace engine {
class SpriteRenderer;
}

namespace world {

// An arrow at the edge of the view pointing at a fish near the squid but off screen. The
// squid's scan takes it from the pool and binds it to one eatable; from then on it follows
// by itself and goes back to the pool once its eatable comes into view or leaves the sea.
class FishIndicator final : public PointingIndicator {
  public:
    void init(EatableInGame& injectEig) override;
    bool isActive() const override { return active; }
    void fixedUpdate() override;

  private:
    void inActive();
    void fade(float from, float to, bool thenBack);

    bool active = false;
    engine::Ref<EatableInGame> eig;
    core::GameManager* gm = nullptr;
    std::vector<engine::SpriteRenderer*> renderers;  // the arrow and its parts, faded together
    float alpha = 0.0f;
};

}  // namespace world
