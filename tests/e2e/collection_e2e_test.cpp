#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <vector>

#include "app/game_host.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// The real game headless, on a save folder of its own that outlives a restart.
class CollectionGame : public ::testing::Test {
  protected:
    void SetUp() override { saveDir = test_support::uniqueTempDir("squid-collection-e2e"); }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }
    GameManager& start() {
        host = std::make_unique<app::GameHost>(test_support::headlessOptions(saveDir));
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        GameManager* gm = host->gameManager();
        EXPECT_TRUE(gm && gm->isInit());
        return *gm;
    }
    void restart() {
        host->quit();
        host->frames(1);
        host.reset();
    }
    avatar::SquidInGame& squid(GameManager& gm) {
        return *dynamic_cast<avatar::SquidInGame*>(gm.getSquidInGame());
    }
    // The unit count of every tentacle, in order.
    std::vector<int> tentacleUnits(GameManager& gm) {
        std::vector<int> units;
        for (const auto& tentacle : squid(gm).getTentacleList())
            if (tentacle) units.push_back(tentacle->chain().unitCount());
        return units;
    }
    int squidsInScene() {
        return static_cast<int>(host->scene().activeComponents<avatar::SquidInGame>().size());
    }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

// The crab lives in the shallows from level 2 on, but only once the book has it.
TEST_F(CollectionGame, AFishComesOutOfItsZonesOnceItIsUnlocked) {
    GameManager& gm = start();
    gm.getSquidGen().current_level = 2;
    host->advance(60.0f);
    EXPECT_EQ(gm.getLiveFishCount("crab"), 0) << "locked";
    gm.getSquidGen().current_coin = 100;
    ASSERT_TRUE(gm.unlockFish("crab"));
    EXPECT_EQ(gm.getCurrentCoin(), 0);
    int seen = 0;
    for (int s = 0; s < 120 && seen == 0; ++s) {
        host->advance(1.0f);
        seen = gm.getLiveFishCount("crab");
    }
    EXPECT_EQ(seen, 1) << "its book level 0 keeps one alive";
}

// Generation 3 grows the first mutant leg: it takes the place of short leg 1. The new squid
// is a tier-1 hatchling with tier-1 tentacles, and a restart brings the same squid back.
TEST_F(CollectionGame, ABredSquidHasItsGenerationsLegsAndSurvivesARestart) {
    {
        GameManager& gm = start();
        core::SquidGeneration& record = gm.getSquidGen();
        record.current_generation = 2;
        record.current_gene = 220;
        record.current_level = 6;
        record.current_coin = 777;
        ASSERT_EQ(tentacleUnits(gm).size(), 2u);
        ASSERT_TRUE(gm.breed(false));
        for (int f = 0; f < 600 && gm.isBreeding(); ++f) host->frames(1);
        ASSERT_FALSE(gm.isBreeding()) << "the egg hatched";
        host->frames(1);
        EXPECT_EQ(squidsInScene(), 1) << "the old squid is gone";
        EXPECT_EQ(gm.getSquidGen().current_generation, 3);
        EXPECT_EQ(gm.getSquidGen().current_level, 1);
        EXPECT_EQ(gm.getSquidGen().current_mutant_long_leg, 1);
        const int tierOneUnits = gm.data().getSquidTierPos(1)->long_leg_length;
        EXPECT_EQ(tentacleUnits(gm), (std::vector<int>(3, tierOneUnits)));
        ASSERT_NE(squid(gm).getShortLeg(1), nullptr);
        EXPECT_FALSE(squid(gm).getShortLeg(1)->gameObject().activeSelf());
        EXPECT_TRUE(squid(gm).getShortLeg(2)->gameObject().activeSelf());
        host->advance(2.0f);
        restart();
    }
    GameManager& gm = start();
    EXPECT_EQ(gm.getSquidGen().current_generation, 3);
    EXPECT_EQ(gm.getSquidGen().current_level, 1);
    EXPECT_EQ(gm.getSquidGen().current_gene, 0);
    EXPECT_EQ(gm.getCurrentCoin(), 777);
    EXPECT_EQ(tentacleUnits(gm).size(), 3u);
    EXPECT_FALSE(gm.isFirstSquid);
}

// A quit right after the egg hatched, before any autosave, keeps the new generation too.
TEST_F(CollectionGame, AKilledGameAfterBreedingStillHasTheNewGeneration) {
    {
        GameManager& gm = start();
        ASSERT_TRUE(gm.breed(true));
        for (int f = 0; f < 600 && gm.isBreeding(); ++f) host->frames(1);
        ASSERT_EQ(gm.getSquidGen().current_generation, 2);
        // No quit handling: the process dies with whatever the file holds.
        host.reset();
    }
    GameManager& gm = start();
    EXPECT_EQ(gm.getSquidGen().current_generation, 2);
}
