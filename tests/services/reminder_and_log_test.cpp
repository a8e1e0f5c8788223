#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adapters/localization.hpp"
#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/scene.hpp"
#include "services/log_manager.hpp"
#include "services/push_manager.hpp"
#include "support/allocation_count.hpp"
#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

constexpr auto kMorning =
    std::chrono::sys_days{std::chrono::year{2026} / 5 / 2} + std::chrono::hours{9};

// The shipped game headless on one save folder, started and quit as a player would.
class DeviceServices : public ::testing::Test {
  protected:
    void TearDown() override { host.reset(); }

    GameManager& start(std::chrono::system_clock::time_point now, int reminders = -1) {
        host.reset();
        host = std::make_unique<app::GameHost>(test_support::headlessOptions(saves.path()));
        EXPECT_TRUE(host->start()) << host->error();
        host->setWallClock(now);
        GameManager* gm = GameManager::getGm();
        if (reminders >= 0) gm->prefs().setInt(core::kPrefCfgNoti, reminders);
        host->frames(1);  // start-up plans the reminder
        return *gm;
    }
    void quit() {
        host->quit();
        host.reset();
    }
    services::PushManager& push() {
        return *host->scene().find("DeviceServices")->get<services::PushManager>();
    }
    // The events written so far, in order.
    std::vector<nlohmann::json> events() const {
        if (services::LogManager* lm = services::LogManager::getLm()) lm->analytics().flush();
        std::vector<nlohmann::json> out;
        std::ifstream in(saves.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    test_support::ScopedTempDir saves{"squid-device-services"};
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

// One reminder, a day after the latest start, then daily; none while reminders are off.
TEST_F(DeviceServices, TheReminderComesADayAfterTheLatestStart) {
    GameManager& gm = start(kMorning);
    auto plan = push().service().scheduled();
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].notification.firstTime, kMorning + std::chrono::hours(24));
    EXPECT_EQ(plan[0].notification.repeatInterval, std::chrono::hours(24));
    EXPECT_EQ(plan[0].notification.channel, services::PushManager::kChannelId);
    EXPECT_EQ(plan[0].notification.title, gm.localization().translate("push_title"));
    EXPECT_EQ(gm.prefs().getInt(core::kPrefCfgNotiId, -1), plan[0].id);
    quit();

    start(kMorning + std::chrono::hours(5));
    plan = push().service().scheduled();
    ASSERT_EQ(plan.size(), 1u) << "the earlier one was cancelled";
    EXPECT_EQ(plan[0].notification.firstTime, kMorning + std::chrono::hours(29));
    quit();

    start(kMorning + std::chrono::hours(6), 0);
    EXPECT_TRUE(push().service().scheduled().empty()) << "reminders off: none planned";
}

// A brand-new game reports its first level and generation once; a level reached reports
// the game time it took, with what earlier runs spent on the level before it.
TEST_F(DeviceServices, LevelsReportTheGameTimeTheyTookAcrossRuns) {
    GameManager& gm = start(kMorning);
    ASSERT_GT(test_support::playThroughWelcome(*host), 0);
    std::vector<nlohmann::json> log = events();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0]["event"], "level1_1");
    EXPECT_EQ(log[1]["event"], "gen_1");
    EXPECT_EQ(log[1]["params"]["level"], 1);
    host->advance(10.0f);
    // Level 1 was reached as the cover lifted at 3 s; the welcome's screens paused the game.
    const double onLevelOne = gm.scene().clock().time - 3.0;
    ASSERT_GT(onLevelOne, 10.0);
    quit();

    GameManager& again = start(kMorning + std::chrono::hours(1));
    EXPECT_NEAR(again.prefs().getFloat(services::LogManager::accumulatedKey(1, 1), 0.0f),
                onLevelOne, 0.1)
        << "the last run's game time on level 1 is kept";
    host->advance(4.0f);
    services::LogManager::getLm()->lvUp(1, 2);
    log = events();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back()["event"], "level1_2");
    EXPECT_NEAR(log.back()["params"]["play_time"].get<double>(), onLevelOne + 4.0, 0.1)
        << "4 s of this run and the last run's";
    EXPECT_EQ(again.prefs().getFloat(services::LogManager::accumulatedKey(1, 1), -1.0f), 0.0f);
}

// With no time kept from earlier runs, a level-up has nothing to clear: it reports the
// level and writes no preference, so the frame it happens in does not wait for the disk;
// nor does it touch the heap (the event goes to the analytics' writer).
TEST_F(DeviceServices, ALevelUpWithNoEarlierTimeWritesNoPreferences) {
    GameManager& gm = start(kMorning);
    ASSERT_GT(test_support::playThroughWelcome(*host), 0);
    host->advance(2.0f);
    const fs::path file = gm.prefs().file();
    ASSERT_TRUE(fs::remove(file));

    const std::uint64_t before = test_support::allocationsOnThisThread();
    services::LogManager::getLm()->lvUp(1, 2);
    services::LogManager::getLm()->lvUp(12, 345);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    const std::vector<nlohmann::json> log = events();
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2]["event"], "level1_2");
    EXPECT_EQ(log.back()["event"], "level12_345");
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(gm.prefs().getFloat(services::LogManager::accumulatedKey(1, 2), -1.0f), -1.0f);
}

TEST_F(DeviceServices, BreedingReportsTheNewGenerationWithItsLevel) {
    start(kMorning);
    services::LogManager::getLm()->genUp(4, 12);
    const std::vector<nlohmann::json> log = events();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back()["event"], "gen_4");
    EXPECT_EQ(log.back()["params"]["level"], 12);
}
