/*
 * Tests the timed boost of the game controller: how long it runs, how the cool-down holds back the
 * next start, and what the interface hears about it. The fixture starts the controller in a small
 * scene whose interface component answers cut scenes at once and counts calls. A test sets the
 * lengths on the controller, starts a boost and moves time on by calling the per-second loop
 * itself. The outcome is then read from the progress record, the buff multipliers and the
 * counters.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>
#include <string>

#include "adapters/paths.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// An interface that counts what the boost told it.
class BoostUi final : public engine::Component, public core::UiController {
  public:
    void init() override {}
    void hideCutScene(float, core::Done done) override { finish(done); }
    void showIntroCutScene(core::Done done) override { finish(done); }
    void showTutorial(const std::string&, core::Done done) override { finish(done); }
    void showLvUpCutScene(int, core::Done done) override { finish(done); }
    void refreshTopExp() override {}
    void refreshTopGene() override {}
    void refreshTopLevel() override {}
    void refreshTopCoin() override {}
    void refreshBuff() override {}
    void refreshBoostBtn() override { ++boostBtn; }
    void refreshAdsOkBtnText(bool) override { ++indicator; }
    void toggleAds(bool open) override { offerToggles.push_back(open); }
    void refreshPetItems() override {}
    void refreshFishBookItems() override {}
    void setMsg(const std::string&) override {}
    void soundUseCoin() override {}

    int boostBtn = 0, indicator = 0;
    std::vector<bool> offerToggles;

  private:
    static void finish(const core::Done& done) {
        // A caller may pass no continuation, so an empty one is skipped instead of called.
        if (done) done();
    }
};

// The real tables, a camera, the counting interface and the started controller, on a
// fresh save folder. Ticks call the per-second loop itself, so a count is exact.
class Boost : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-boost");
        // The folder is redirected before the scene exists, so the controller starts on an empty
        // directory and one test's save cannot reach the next.
        adapters::setDataFolder(saveDir);
        scene = std::make_unique<engine::Scene>(
            std::make_shared<engine::Resources>(fs::path(SQUID_SOURCE_DIR) / "data"));
        scene->createObject("Main Camera").add<engine::Camera>();
        ui = &scene->createObject("layeredUI").add<BoostUi>();
        gm = &scene->createObject("GameManager").add<GameManager>();
        scene->frame(1.0f / 60);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        // Known positive amounts make a running boost visible. The buff is recomputed while
        // nothing runs, so baseExpMulti holds the idle value that boostInBuff() compares against.
        gm->adsBuffConst = {0.5f, 0.5f, 0.3f, "unused", "unused", "unused"};
        gm->refreshBuff();
        baseExpMulti = gm->getBuff().exp_multi_const;
    }
    void TearDown() override {
        // The scene goes first, while the data folder still points at the directory, so whatever
        // it may write while closing lands where it is deleted.
        scene.reset();
        adapters::resetDataFolder();
        fs::remove_all(saveDir);
    }
    void tick(int seconds = 1) {
        for (int i = 0; i < seconds; ++i) gm->squidLoop();
    }
    core::SquidGeneration& progress() { return gm->getSquidGen(); }
    bool boostInBuff() const { return gm->getBuff().exp_multi_const > baseExpMulti; }

    fs::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    BoostUi* ui = nullptr;
    GameManager* gm = nullptr;
    float baseExpMulti = 0.0f;
};

}  // namespace

TEST_F(Boost, RunsItsLengthAndTheNextMayStartWhenTheCoolDownEnds) {
    struct Case {
        const char* what;
        bool isAds;
        int length, coolDown;
    };
    for (const Case& c : {
             Case{"the scene's short boost", false, 60, 300},
             Case{"the scene's long boost", true, 180, 300},
             Case{"300 s and 600 s", false, 300, 600},
         }) {
        SCOPED_TRACE(c.what);
        // The previous case ends with a boost it has just started, which would make this case's
        // start fail.
        gm->stopBoost();
        (c.isAds ? gm->adsBuffTime : gm->noAdsBuffTime) = static_cast<float>(c.length);
        gm->adsBuffCoolTime = static_cast<float>(c.coolDown);
        ui->offerToggles.clear();

        ASSERT_TRUE(gm->startBoost(c.isAds));
        EXPECT_EQ(ui->offerToggles, std::vector<bool>{false}) << "the offer panel closes";
        EXPECT_EQ(progress().is_ads_buff, c.isAds);
        EXPECT_TRUE(gm->isPowerUp());
        EXPECT_TRUE(gm->isAutoMove());
        EXPECT_TRUE(boostInBuff()) << "the boost's multipliers come in at once";

        // For the 60 s boost, 59 ticks leave one second and the 60th ends it. The cool-down counts
        // only from there: 299 more ticks still refuse, the 300th allows a start, 360 s after the
        // first.
        tick(c.length - 1);
        EXPECT_TRUE(gm->isPowerUp()) << "one second left";
        tick();
        EXPECT_FALSE(gm->isPowerUp());
        EXPECT_FALSE(gm->isAutoMove());
        EXPECT_FALSE(boostInBuff()) << "the multipliers drop out with the last second";

        tick(c.coolDown - 1);
        EXPECT_FALSE(gm->startBoost(false)) << "one second of cool-down left";
        tick();
        EXPECT_TRUE(gm->startBoost(false)) << (c.length + c.coolDown) << " s after the first";
    }
}

TEST_F(Boost, IsRefusedWhileItRunsOrCoolsAndNothingChanges) {
    gm->noAdsBuffTime = 10.0f;
    gm->adsBuffCoolTime = 20.0f;
    ASSERT_TRUE(gm->startBoost(false));
    // The first round stands at 3 of 10 s. The second stands at 13 s, so the boost is over and 3
    // of the 20 s cool-down have passed.
    for (int seconds : {3, 10}) {  // running, then cooling
        tick(seconds);
        // This must be a copy: progress() returns a reference to the live record, which would
        // always equal itself.
        const core::SquidGeneration before = progress();
        ui->offerToggles.clear();
        EXPECT_FALSE(gm->startBoost(true)) << "after " << seconds << " more s";
        EXPECT_EQ(progress().is_ads_buff, before.is_ads_buff);
        EXPECT_EQ(progress().left_ads_buff_time, before.left_ads_buff_time);
        EXPECT_EQ(progress().left_ads_buff_cool_time, before.left_ads_buff_cool_time);
        EXPECT_TRUE(ui->offerToggles.empty()) << "a refused start leaves the panel alone";
    }
}

TEST_F(Boost, ALengthOfPartSecondsEndsAtTheFirstTickAtOrBelowZero) {
    struct Case {
        float length;
        int ticks;
    };
    // 2.5 goes to 1.5, 0.5 and then below zero, so the third tick ends it, just as 3.0 reaches 0
    // exactly on its third.
    for (const Case& c : {Case{2.5f, 3}, Case{1.5f, 2}, Case{0.5f, 1}, Case{3.0f, 3}}) {
        SCOPED_TRACE(c.length);
        gm->stopBoost();
        gm->noAdsBuffTime = c.length;
        // The cool-down is shorter than one tick, so the tick after the end has to stop at 0 and
        // not at -0.75.
        gm->adsBuffCoolTime = 0.25f;
        ASSERT_TRUE(gm->startBoost(false));
        tick(c.ticks - 1);
        EXPECT_TRUE(gm->isPowerUp());
        tick();
        EXPECT_FALSE(gm->isPowerUp());
        EXPECT_FALSE(boostInBuff());
        tick();
        // Never below 0: the saved record must stay one the next start reads as sound.
        EXPECT_EQ(progress().left_ads_buff_time, 0.0f);
        EXPECT_EQ(progress().left_ads_buff_cool_time, 0.0f);
    }
}

TEST_F(Boost, StopEndsTheBoostAndItsCoolDownAtOnce) {
    ASSERT_TRUE(gm->startBoost(true));
    tick(5);
    const int indicator = ui->indicator;
    gm->stopBoost();
    EXPECT_FALSE(gm->isPowerUp());
    EXPECT_FALSE(boostInBuff());
    EXPECT_EQ(ui->indicator, indicator + 1) << "the running-boost indicator hears of it";
    EXPECT_TRUE(gm->startBoost(false)) << "no cool-down after a stop";
}

TEST_F(Boost, EveryTickRefreshesTheButtonAndTheIndicatorEvenWhenIdle) {
    // Start-up may already have raised the counters, so only the difference over the two ticks is
    // compared.
    const int button = ui->boostBtn, indicator = ui->indicator;
    tick(2);
    EXPECT_EQ(ui->boostBtn, button + 2);
    EXPECT_EQ(ui->indicator, indicator + 2);
    EXPECT_EQ(progress().left_ads_buff_cool_time, 0.0f) << "an idle count stays at 0";
}
