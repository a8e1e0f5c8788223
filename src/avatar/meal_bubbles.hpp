#pragma once

#include <string>
#include <vector>

#include "engine/component.hpp"
#include "engine/math.hpp"

namespace engine {
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace avatar {

// A few bubbles puffed out at the mouth when a meal is finished. The bubbles are a fixed
// pool of sprite objects under this one, made once; a puff wakes the ones asleep, and each
// rises from where it was let go, wobbling, growing a little and fading, then sleeps
// again. A puff when all are awake takes fewer, so nothing is made or freed in play.
//
// Template fields: sprite (resource path), poolSize, perMeal, seconds (a bubble's life),
// rise (world units over its life), spread (how far from the mouth a bubble starts),
// wobble (sideways sway), minScale, maxScale, sortingOrder.
class MealBubbles : public engine::Component {
  public:
    std::string sprite = "Img/Env/bg_bubble";
    int poolSize = 8;
    int perMeal = 4;
    float seconds = 0.9f;
    float rise = 0.8f;
    float spread = 0.15f;
    float wobble = 0.06f;
    float minScale = 0.25f;
    float maxScale = 0.45f;
    int sortingOrder = 80;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void update() override;

    // Lets out up to perMeal bubbles around `worldPoint`; how many were let out.
    int puff(engine::Vec2 worldPoint);
    int awakeCount() const;
    const std::vector<engine::GameObject*>& bubbles() const { return pool; }

  private:
    struct Bubble {
        engine::Vec2 from;
        float age = 0.0f;
        float scale = 1.0f;
        float phase = 0.0f;
    };
    void makePool();

    std::vector<engine::GameObject*> pool;  // owned children
    std::vector<engine::SpriteRenderer*> renderers;
    std::vector<Bubble> state;
    int nextSeed = 0;
};

}  // namespace avatar
