/*
 * Lets a fixed set of sprite objects rise and fade as bubbles. puff builds the pool on first use
 * and starts sleeping bubbles; update then moves each awake one along its path and puts it to
 * sleep when its time is up. An object's active flag is the only record of whether its bubble is
 * in use. pool, renderers and state run in parallel, so one index must mean the same bubble in all
 * three.
 */
#include "avatar/meal_bubbles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"

namespace avatar {

namespace {

// A spread of values in 0..1 that does not repeat soon, without the scene's random source
// (the sea's other draws stay as they were).
float scatter(int n) {
    // Successive n land far apart: 1, 2 and 3 give about 0.62, 0.24 and 0.85.
    const float golden = 0.61803398875f;
    const float v = static_cast<float>(n) * golden;
    return v - std::floor(v);
}

}  // namespace

void MealBubbles::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    sprite = engine::field(fields, "sprite", sprite);
    poolSize = std::max(0, engine::field(fields, "poolSize", poolSize));
    perMeal = engine::field(fields, "perMeal", perMeal);
    seconds = engine::field(fields, "seconds", seconds);
    rise = engine::field(fields, "rise", rise);
    spread = engine::field(fields, "spread", spread);
    wobble = engine::field(fields, "wobble", wobble);
    minScale = engine::field(fields, "minScale", minScale);
    maxScale = engine::field(fields, "maxScale", maxScale);
    sortingOrder = engine::field(fields, "sortingOrder", sortingOrder);
}

void MealBubbles::makePool() {
    const auto art = scene().resources().sprite(sprite);
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject& obj = scene().createObject("bubble", &gameObject());
        auto& sr = obj.add<engine::SpriteRenderer>();
        sr.setSprite(art);
        sr.sortingOrder = sortingOrder;
        obj.setActive(false);
        pool.push_back(&obj);
        renderers.push_back(&sr);
    }
    state.assign(pool.size(), Bubble{});
}

int MealBubbles::puff(engine::Vec2 worldPoint) {
    if (pool.empty()) makePool();
    int made = 0;
    for (std::size_t i = 0; i < pool.size() && made < perMeal; ++i) {
        if (pool[i]->activeSelf()) continue;
        const float a = scatter(++nextSeed);
        const float b = scatter(++nextSeed);
        Bubble& bubble = state[i];
        // Starts within `spread` to either side of the point and half that above or below. b also
        // sets the scale, so the bubbles that start higher are the larger ones.
        bubble.from = worldPoint + engine::Vec2{(a - 0.5f) * 2.0f * spread, (b - 0.5f) * spread};
        bubble.age = 0.0f;
        bubble.scale = engine::lerp(minScale, maxScale, b);
        bubble.phase = a * 6.2831853f;
        pool[i]->setActive(true);
        pool[i]->setPosition(bubble.from);
        // The same 0.6 that update starts its growth from, so the size does not jump on the first
        // frame.
        pool[i]->setLocalScale({bubble.scale * 0.6f, bubble.scale * 0.6f});
        ++made;
    }
    return made;
}

int MealBubbles::awakeCount() const {
    return static_cast<int>(
        std::count_if(pool.begin(), pool.end(), [](const auto* b) { return b->activeSelf(); }));
}

void MealBubbles::update() {
    const float dt = scene().clock().deltaTime;
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i]->activeSelf()) continue;
        Bubble& bubble = state[i];
        bubble.age += dt;
        // A life of zero or less counts as over, which puts the bubble to sleep on its first
        // update and avoids the division.
        const float t = seconds > 0.0f ? bubble.age / seconds : 1.0f;
        if (t >= 1.0f) {
            pool[i]->setActive(false);
            continue;
        }
        // Quick off the mouth, slowing as it rises; it swells a little and fades at the end.
        const float up = rise * (1.0f - (1.0f - t) * (1.0f - t));
        const float side = wobble * std::sin(bubble.phase + 9.0f * t);
        // Worked out from the starting point and the age instead of added up, so the path does not
        // depend on the frame rate, and the bubble stays behind when the squid swims on.
        pool[i]->setPosition(bubble.from + engine::Vec2{side, up});
        // Full size is reached at a third of the life.
        const float s = bubble.scale * (0.6f + 0.4f * std::min(1.0f, 3.0f * t));
        pool[i]->setLocalScale({s, s});
        // Meets the opaque part without a step: 0.3 / 0.3 = 1 at t = 0.7, then 0.5 at t = 0.85. An
        // awake bubble's alpha is written each frame, so a reused one loses its old fade.
        renderers[i]->color.a = t < 0.7f ? 1.0f : (1.0f - t) / 0.3f;
    }
}

}  // namespace avatar
