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
// Arrows whose fish lie the same way fan out along the ring instead of stacking: each keeps
// at least "spacing" (world units along the ring) from its neighbours.
class FishIndicator final : public PointingIndicator {
  public:
    float spacing = 0.9f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    // Finds its renderers as it is built (ahead, in its pool), not at its first use in play.
    void awake() override;
    void init(EatableInGame& injectEig) override;
    bool isActive() const override { return active; }
    void fixedUpdate() override;
    void onDestroy() override;

    // The way its fish lies from the squid, and the way the arrow shows, in degrees.
    float wantedAngle() const { return wanted; }
    float shownAngle() const { return shown; }

  private:
    void inActive();
    void fade(float from, float to, bool thenBack);
    // Where on the ring this arrow sits, given where every pointing arrow of its scene wants.
    float placeOnRing(float radius) const;

    bool active = false;
    engine::Ref<EatableInGame> eig;
    core::GameManager* gm = nullptr;
    std::vector<engine::SpriteRenderer*> renderers;  // the arrow and its parts, faded together
    float alpha = 0.0f;
    float wanted = 0.0f;
    float shown = 0.0f;
};

}  // namespace world
