#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "world/zone.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

// The real game and its sea map, headless, on a save folder of its own.
class Sea : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-sea");
        fs::remove_all(saveDir);
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }
    GameManager& start(std::chrono::system_clock::time_point now) {
        app::HostOptions o;
        o.headless = true;
        o.dataDir = fs::path(SQUID_SOURCE_DIR) / "data";
        o.saveDir = saveDir;
        host = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host->start()) << host->error();
        host->setWallClock(now);
        host->frames(1);
        GameManager* gm = GameManager::getGm();
        EXPECT_NE(gm, nullptr);
        EXPECT_TRUE(gm->isInit()) << gm->startupError;
        return *gm;
    }

    // The zone, by scene order, that each live fish was spawned by: the one whose
    // areas contain it.
    static std::map<std::string, int> aliveByKey(const GameManager& gm) {
        std::map<std::string, int> out;
        for (const core::Fish& fish : gm.data().fishInfoList())
            if (const int n = gm.getLiveFishCount(fish.key); n > 0) out[fish.key] = n;
        return out;
    }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
    const std::chrono::system_clock::time_point day =
        std::chrono::sys_days{std::chrono::year{2026} / 3 / 2} + std::chrono::hours{10};
};

}  // namespace

TEST_F(Sea, ANewGameFillsTheShallowsWithItsFreeFish) {
    GameManager& gm = start(day);
    host->advance(20.0f);
    const auto alive = aliveByKey(gm);
    // A new game has plankton at its start level, shrimp at 0, and the event pumpkin
    // (held back outside the event).
    EXPECT_EQ(alive, (std::map<std::string, int>{
                         {"plankton", gm.fishLevel.find("plankton")->level + 1}, {"shrimp", 1}}));
    // All of them in the first basin, around the squid.
    const engine::GameObject* shallows = host->scene().find("ZoneList/Zone0_shallows");
    ASSERT_NE(shallows, nullptr);
    for (const auto& [key, list] : gm.zoneFishList)
        for (const auto& fish : list) {
            if (!fish || !fish->activeInHierarchy()) continue;
            const engine::Vec2 p = fish->position();
            EXPECT_TRUE(p.x > -16 && p.x < 16 && p.y < 0 && p.y > -14)
                << key << " at " << p.x << ", " << p.y;
        }
}

TEST_F(Sea, AQuitYearsAgoStartsWithEveryKindAtItsTargetAndNoMore) {
    {
        GameManager& gm = start(day);
        for (const core::Fish& fish : gm.data().fishInfoList())
            gm.fishLevel.add({fish.key, static_cast<int>(fish.count_coin.size())});
        host->quit();  // saves the book and the quit time
        host.reset();
    }
    GameManager& gm = start(day + std::chrono::years{40});
    // Every zone caught up in the first frame; no game time has passed yet.
    std::map<std::string, int> wanted;
    for (const core::Fish& fish : gm.data().fishInfoList())
        if (fish.key != "pumpkin") wanted[fish.key] = *gm.getFishTarget(fish);
    EXPECT_EQ(aliveByKey(gm), wanted);
}
