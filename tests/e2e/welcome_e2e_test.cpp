#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "support/headless_options.hpp"
#include "support/program_run.hpp"
#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

constexpr auto kChristmasEve =
    std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{10};
constexpr auto kDay = std::chrono::hours{24};

// The shipped game on one save folder, each launch at a chosen local time.
class Welcome : public ::testing::Test {
  protected:
    void TearDown() override { host.reset(); }
    GameManager& launch(std::chrono::system_clock::time_point now) {
        host.reset();
        app::HostOptions o = test_support::headlessOptions(saves.path());
        o.wallClock = now;
        host = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host->start()) << host->error();
        host->frames(1);
        return *host->gameManager();
    }
    void quit() {
        host->quit();
        host.reset();
    }
    bool shown(const std::string& path) const {
        const engine::GameObject* obj = host->scene().find("layeredUI/" + path);
        return obj && obj->activeInHierarchy();
    }
    // Whether the cell's stamp is on, shown or not while the calendar is closed.
    bool stamped(const char* cell) const {
        const engine::GameObject* ok = host->scene().find(
            std::string("layeredUI/layer_panel/att/panel/wrapper/") + cell + "/ok");
        return ok && ok->activeSelf();
    }

    test_support::ScopedTempDir saves{"squid-welcome"};
    std::unique_ptr<app::GameHost> host;
};

}  // namespace

// A newcomer sees the intro, the first tutorial and an empty calendar, in that order, with
// the game paused for each; the next day's launch grants day 1 and stamps it; the day
// after, day 1 is stamped from the start and day 2 is pressed on.
TEST_F(Welcome, ANewcomersFirstDaysFromTheIntroToTheCalendar) {
    GameManager& first = launch(kChristmasEve);
    host->advance(3.1f);
    EXPECT_TRUE(shown("cut_scene/intro"));
    EXPECT_TRUE(first.isPaused());
    ASSERT_EQ(test_support::playThroughWelcome(*host), 3) << "intro, 3 pages, calendar";
    EXPECT_FALSE(first.isPaused());
    EXPECT_EQ(first.getAttendanceDay(), 0);
    EXPECT_FALSE(first.isCharged("att_d1"));
    host->advance(5.0f);
    quit();

    GameManager& second = launch(kChristmasEve + kDay);
    host->advance(3.7f);
    EXPECT_FALSE(shown("cut_scene/intro")) << "the intro is for the first launch";
    ASSERT_TRUE(shown("layer_panel/att"));
    EXPECT_TRUE(stamped("top/d1"));
    EXPECT_FALSE(stamped("top/d2"));
    EXPECT_TRUE(second.isCharged("att_d1"));
    EXPECT_EQ(second.getAttendanceDay(), 1);
    host->clickUi("layeredUI/layer_panel/att/close");
    quit();

    GameManager& again = launch(kChristmasEve + kDay + std::chrono::hours{6});
    host->advance(4.0f);
    EXPECT_FALSE(shown("layer_panel/att")) << "once a day";
    EXPECT_EQ(again.getAttendanceDay(), 1);
    quit();

    launch(kChristmasEve + 2 * kDay);
    EXPECT_TRUE(stamped("top/d1")) << "claimed days are stamped when the calendar is built";
    host->advance(3.7f);
    ASSERT_TRUE(shown("layer_panel/att"));
    EXPECT_TRUE(stamped("top/d2"));
}

// The same days from outside: four launches with --now on one save folder, the first
// tapped through by the committed welcome script.
TEST(WelcomeFromOutside, LaunchesOnThreeDaysGrantDayOneAndTwoOnce) {
    test_support::ScopedTempDir dir("squid-welcome-outside");
    const std::string bin = SQUID_BINARY_DIR;
    const std::string saves = (dir.path() / "saves").string();
    const auto run = [&](const char* now, const std::string& how) {
        const test_support::ProgramRun r =
            test_support::runCommand("'" + bin + "/squid' --headless --save-dir '" + saves +
                                     "' --now '" + now + "' " + how + " 2>&1");
        EXPECT_EQ(r.exitCode, 0) << r.output;
    };
    run("2026-12-24 10:00",
        "--script '" + std::string(SQUID_SOURCE_DIR) + "/tools/scripts/welcome.txt'");
    run("2026-12-25 09:00", "--seconds 10");
    run("2026-12-25 18:00", "--seconds 10");
    run("2026-12-26 08:00", "--seconds 10");
    const test_support::ProgramRun exported =
        test_support::runCommand("'" + bin + "/squid-save' export '" + saves + "/encSaveData.es3'");
    ASSERT_EQ(exported.exitCode, 0) << exported.output;
    const nlohmann::json entries = nlohmann::json::parse(exported.output).at("entries");
    EXPECT_EQ(entries.at("attendance_day").at("value"), 2);
    const nlohmann::json ledger =
        nlohmann::json::parse(entries.at("charged_list").at("value").get<std::string>());
    int d1 = 0, d2 = 0, others = 0;
    for (const auto& entry : ledger.at("charged_list")) {
        const std::string key = entry.at("key");
        (key == "att_d1" ? d1 : key == "att_d2" ? d2 : others) += key.rfind("att_", 0) == 0;
    }
    EXPECT_EQ(d1, 1);
    EXPECT_EQ(d2, 1);
    EXPECT_EQ(others, 0);
}

// --now takes a local date and minute that exist, and nothing else.
TEST(WelcomeFromOutside, ABadNowIsRefusedWithExitCodeTwo) {
    const std::string bin = SQUID_BINARY_DIR;
    for (const char* bad :
         {"2026-12-24", "2026-02-30 10:00", "24.12.2026 10:00", "2026-12-24 25:00"}) {
        const test_support::ProgramRun r = test_support::runCommand(
            "'" + bin + "/squid' --headless --seconds 1 --now '" + bad + "' 2>&1");
        EXPECT_EQ(r.exitCode, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("--now"), std::string::npos) << r.output;
    }
}
