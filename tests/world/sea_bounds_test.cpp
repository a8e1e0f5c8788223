#include "world/sea_bounds.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "support/allocation_count.hpp"

namespace {

// A row of rock boxes, one every 2 m along y = -10.
std::unique_ptr<engine::Scene> rockRow(int boxes) {
    auto resources =
        std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data");
    auto scene = std::make_unique<engine::Scene>(resources);
    for (int i = 0; i < boxes; ++i) {
        engine::GameObject& rock = scene->createObject("rock");
        rock.setLayer(engine::Layers::index("wall"));
        rock.setPosition({2.0f * static_cast<float>(i), -10.0f});
        rock.add<engine::BoxCollider2D>().setSize({1.5f, 1.5f});
    }
    scene->frame(0.02f);
    return scene;
}

}  // namespace

// The rock and open-water checks run every frame: after their first call they have room
// for the most they report, so the first crowded spot in play grows nothing.
TEST(SeaBounds, RockChecksHaveRoomForTheMostTheyReportFromTheFirstCall) {
    const auto scene = rockRow(20);
    std::vector<world::RockBox> near;
    world::rockNear(scene->physics(), {0.0f, -10.0f}, 0.5f, near);
    ASSERT_EQ(near.size(), 1u);
    EXPECT_TRUE(world::openWater(scene->physics(), {0.0f, -5.0f}, {0.5f, -5.0f}));

    // Warm the physics' own buffers with a crowded query first: only ours are in question.
    std::vector<world::RockBox> warm;
    world::rockNear(scene->physics(), {19.0f, -10.0f}, 30.0f, warm);
    world::openWater(scene->physics(), {-2.0f, -10.0f}, {40.0f, -10.0f});
    near.clear();
    near.shrink_to_fit();
    world::rockNear(scene->physics(), {0.0f, -10.0f}, 0.5f, near);

    const std::uint64_t before = test_support::allocationsOnThisThread();
    world::rockNear(scene->physics(), {19.0f, -10.0f}, 30.0f, near);
    const bool open = world::openWater(scene->physics(), {-2.0f, -10.0f}, {40.0f, -10.0f});
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(near.size(), 16u) << "the most it reports";
    EXPECT_FALSE(open) << "the row blocks the way";
}
