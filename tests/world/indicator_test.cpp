#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "sea_scene.hpp"
#include "support/allocation_count.hpp"
#include "world/eatable_in_game.hpp"
#include "world/fish_indicator.hpp"
#include "world/indicator_ring.hpp"

namespace {

float apart(float a, float b) {
    const float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

}  // namespace

// Arrows that would overlap fan out round where they point; arrows far enough apart stay.
TEST(IndicatorRing, SpreadsCrowdedAnglesAndLeavesTheRestWhereTheyAre) {
    struct Case {
        const char* what;
        std::vector<float> in;
        float gap;
        std::vector<float> out;
    };
    const Case cases[] = {
        {"one", {30}, 10, {30}},
        {"far apart", {0, 90, 200}, 10, {0, 90, 200}},
        {"two the same way", {50, 50}, 10, {45, 55}},
        {"three the same way", {50, 50, 50}, 10, {40, 50, 60}},
        {"a near pair and a lone one", {100, 104, 300}, 10, {97, 107, 300}},
        {"across zero", {358, 2}, 10, {355, 365}},
        {"a fan that reaches its neighbour takes it in",
         {0, 0, 0, 15},
         10,
         {-11.25f, -1.25f, 8.75f, 18.75f}},
        {"more than the circle holds", {0, 0, 0, 0}, 120, {-135, -45, 45, 135}},
    };
    for (const Case& c : cases) {
        std::vector<float> angles = c.in;
        world::spreadOnRing(angles, c.gap);
        ASSERT_EQ(angles.size(), c.out.size()) << c.what;
        for (std::size_t i = 0; i < angles.size(); ++i)
            EXPECT_NEAR(apart(angles[i], c.out[i]), 0.0f, 0.01f) << c.what << " #" << i;
    }
}

namespace {

class Indicators : public sea_test::SeaScene {};

}  // namespace

// Three fish far off the same way: their arrows sit side by side on the ring, none on
// another, the middle one where the fish are; a lone fish's arrow points right at it.
TEST_F(Indicators, ArrowsOfFishLyingTheSameWaySpreadAlongTheRing) {
    squid().setPosition({0.0f, 0.0f});
    const auto arrowTemplate = gm->resourceTemplateLoad("UI/indicator");
    ASSERT_TRUE(arrowTemplate);
    std::vector<world::FishIndicator*> arrows;
    const engine::Vec2 fishAt[] = {{40.0f, 0.1f}, {41.0f, 0.0f}, {42.0f, -0.1f}, {0.0f, -40.0f}};
    for (const engine::Vec2 at : fishAt) {
        auto* coin = spawn("Eatable/coin", at).get<world::EatableInGame>();
        ASSERT_NE(coin, nullptr);
        engine::GameObject* arrow = world::PoolManager::Spawn(*arrowTemplate, {}, 0.0f, nullptr);
        ASSERT_NE(arrow, nullptr);
        auto* indicator = arrow->get<world::FishIndicator>();
        ASSERT_NE(indicator, nullptr);
        indicator->init(*coin);
        arrows.push_back(indicator);
    }
    run(0.1f);
    const float radius = gm->getScreenSize().x - 1.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        const engine::Vec2 p = arrows[i]->gameObject().position();
        EXPECT_NEAR(p.length(), radius, 0.01f) << i;
        for (std::size_t j = i + 1; j < 3; ++j)
            EXPECT_GE((p - arrows[j]->gameObject().position()).length(), arrows[i]->spacing * 0.98f)
                << i << " and " << j << " overlap";
    }
    EXPECT_NEAR(apart(arrows[1]->shownAngle(), 0.0f), 0.0f, 0.5f) << "the fan centres on the fish";
    EXPECT_NEAR(apart(arrows[3]->shownAngle(), -90.0f), 0.0f, 0.01f)
        << "a lone arrow points at its fish";
}

// An arrow finds its parts as it is built ahead in its pool: the first time it is taken for
// a fish (the next generation's squid takes arrows it never used) costs play no heap, and it
// fades in, halo and icon with it.
TEST_F(Indicators, AnArrowBuiltAheadPointsForTheFirstTimeWithoutTouchingTheHeap) {
    squid().setPosition({0.0f, 0.0f});
    const auto arrowTemplate = gm->resourceTemplateLoad("UI/indicator");
    ASSERT_TRUE(arrowTemplate);
    const auto arrowFor = [&](engine::Vec2 fishAt) {
        auto* coin = spawn("Eatable/coin", fishAt).get<world::EatableInGame>();
        engine::GameObject* arrow = world::PoolManager::Spawn(*arrowTemplate, {}, 0.0f, nullptr);
        EXPECT_TRUE(coin && arrow);
        return std::pair{coin, arrow ? arrow->get<world::FishIndicator>() : nullptr};
    };
    // One arrow shown before, as play has had many; its pool builds the rest meanwhile.
    const auto [firstCoin, first] = arrowFor({40.0f, 0.0f});
    ASSERT_NE(first, nullptr);
    first->init(*firstCoin);
    run(1.5f);  // and faded in

    const auto [coin, fresh] = arrowFor({0.0f, -40.0f});
    ASSERT_NE(fresh, nullptr);
    ASSERT_NE(fresh, first) << "one the pool built ahead";
    const std::uint64_t before = test_support::allocationsOnThisThread();
    fresh->init(*coin);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    run(0.5f);
    for (const char* part : {"halo", "icon"}) {
        const engine::GameObject* child = fresh->gameObject().find(part);
        ASSERT_NE(child, nullptr) << part;
        EXPECT_GT(child->get<engine::SpriteRenderer>()->color.a, 0.5f) << part;
    }
    EXPECT_GT(fresh->gameObject().get<engine::SpriteRenderer>()->color.a, 0.5f);
}
