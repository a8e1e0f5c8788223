/*
 * Plays the real game headless, quits it and starts it again on the same temporary save folder, to
 * check what a boost leaves in the save. The tests call start(), quit() and start() again in that
 * order; the folder carries state from the first run to the second, since the host is destroyed in
 * between.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// The real game headless on a save folder of its own, quit and started again on it.
class BoostRestart : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-boost-restart");
        fs::remove_all(saveDir);
    }
    void TearDown() override {
        // The host goes first, so it no longer uses the folder when that is deleted.
        host.reset();
        fs::remove_all(saveDir);
    }
    GameManager& start() {
        app::HostOptions o = test_support::headlessOptions(saveDir);
        host = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        GameManager* gm = GameManager::getGm();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    void quit() {
        host->quit();
        host.reset();
    }
    // A stored record the game could not read cleanly stays under its key plus "_damaged", so
    // finding that key means the load met damage.
    static bool keptAside(const GameManager& gm) {
        return gm.enKeyExist(std::string(core::kSaveSquidGeneration) + "_damaged");
    }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

TEST_F(BoostRestart, TheTimersSurviveASaveAndRestart) {
    float left = 0.0f, cool = 0.0f;
    {
        GameManager& gm = start();
        ASSERT_TRUE(gm.startBoost(true));
        host->advance(10.0f);
        // Copied out before quit(), because gm must not be used once the host is gone.
        left = gm.getSquidGen().left_ads_buff_time;
        cool = gm.getSquidGen().left_ads_buff_cool_time;
        EXPECT_LT(left, gm.adsBuffTime) << "the game's own loop counts the boost down";
        quit();
    }
    GameManager& gm = start();
    EXPECT_TRUE(gm.getSquidGen().is_ads_buff);
    EXPECT_FLOAT_EQ(gm.getSquidGen().left_ads_buff_time, left);
    EXPECT_FLOAT_EQ(gm.getSquidGen().left_ads_buff_cool_time, cool);
    EXPECT_TRUE(gm.isPowerUp());
    EXPECT_FALSE(gm.startBoost(false)) << "still running after the restart";
    EXPECT_FALSE(keptAside(gm));
}

TEST_F(BoostRestart, AnEndedBoostOfPartSecondsSavesARecordThatReadsSound) {
    {
        GameManager& gm = start();
        // Even one after the other, 2.5 s of boost and 0.5 s of cooldown take 3 s, so the 6 s
        // below outlast both.
        gm.noAdsBuffTime = 2.5f;
        gm.adsBuffCoolTime = 0.5f;
        ASSERT_TRUE(gm.startBoost(false));
        host->advance(6.0f);
        EXPECT_FALSE(gm.isPowerUp());
        quit();
    }
    GameManager& gm = start();
    EXPECT_FALSE(keptAside(gm)) << "an ended boost is no damage";
    EXPECT_TRUE(gm.startBoost(false));
}
