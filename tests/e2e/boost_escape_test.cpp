#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/squid_start.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "world/gate_in_game.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using engine::Vec2;

namespace {

// The real game with a boost running all along: the squid swims to food by itself.
class BoostedSwim : public ::testing::Test {
  protected:
    void SetUp() override { saveDir = test_support::uniqueTempDir("squid-boosted"); }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }

    // A squid of `level` and `tier` at `at`, every fish in its book, every gate west of it
    // broken (as a squid that came this far has broken them).
    GameManager& startAt(int level, int tier, Vec2 at) {
        return test_support::startSquid(host, saveDir, level, tier, [this, at](GameManager& gm) {
            // All but the whale, whose meal ends the game.
            for (const core::Fish& fish : gm.data().fishInfoList())
                if (fish.key != "whale" && !gm.fishLevel.find(fish.key))
                    gm.fishLevel.add({fish.key, 0});
            for (const auto& child : host->scene().find("World/Gates")->children())
                if (const auto* gate = child->get<world::GateInGame>();
                    gate && child->position().x < at.x)
                    gm.prefs().setInt(core::prefIsGateBreakKey(gate->followLevel), 1);
            gm.getSquidInGame()->gameObject().setPosition(at);
        });
    }

    // Plays `seconds` with the boost kept running; the longest stretch, in seconds, in
    // which the squid ate nothing (no fish counted for the book, no coins or DNA gained).
    float longestFast(GameManager& gm, float seconds) {
        const auto fed = [&gm] {
            const core::SquidGeneration& g = gm.getSquidGen();
            double meals = static_cast<double>(g.current_coin) + g.current_gene;
            for (const core::FishCount& eaten : gm.fishCount) meals += eaten.count;
            return meals;
        };
        double last = fed();
        float since = 0.0f, longest = 0.0f;
        for (float t = 0.0f; t < seconds; t += kSlice) {
            if (gm.getSquidGen().left_ads_buff_time < 30.0f) {
                gm.stopBoost();
                gm.startBoost(true);
            }
            test_support::playOn(*host, kSlice);
            since += kSlice;
            if (const double now = fed(); now != last) {
                last = now;
                since = 0.0f;
            }
            longest = std::max(longest, since);
        }
        return longest;
    }

    static constexpr float kSlice = 0.5f;
    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

// Coins behind the closed gate of the shallows lie nearer than any food in the open, and
// the squid is pressed against the gate: it takes the food it can reach instead of trying
// one coin after the other through the rock.
TEST_F(BoostedSwim, FoodBehindAClosedGateNeverPinsTheSquidToIt) {
    GameManager& gm = startAt(1, 1, {14.0f, -12.5f});
    for (const float x : {19.0f, 20.5f, 22.0f, 23.5f}) ASSERT_EQ(gm.makeCoin(1, 1, {x, -12.5f}), 1);
    EXPECT_LT(longestFast(gm, 60.0f), 20.0f);
    EXPECT_LT(gm.getSquidInGame()->gameObject().position().x, 12.0f) << "it left the gate";
}

// Half an hour boosted from the middle of every basin: the squid never goes 20 s without
// a meal. A long run (a few minutes); run it by hand with --gtest_also_run_disabled_tests.
TEST_F(BoostedSwim, DISABLED_HalfAnHourFromEveryBasinNeverGoesLongWithoutAMeal) {
    const struct {
        const char* basin;
        int level, tier;
        Vec2 at;
    } basins[] = {{"shallows", 1, 1, {0, -4}},
                  {"reef", 3, 2, {36, -8}},
                  {"kelp", 5, 3, {76, -12}},
                  {"twilight", 7, 4, {120, -16}},
                  {"abyss", 9, 5, {168, -21}}};
    for (const auto& b : basins) {
        GameManager& gm = startAt(b.level, b.tier, b.at);
        const float longest = longestFast(gm, 30.0f * 60.0f);
        std::printf("%s: longest without a meal %.1f s\n", b.basin, longest);
        EXPECT_LT(longest, 20.0f) << b.basin;
    }
}

}  // namespace
