#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "world/gate_in_game.hpp"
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

    // A squid of `level`, with nothing unlocked but the free fish and `book`, that starts
    // at `at`: placed there and saved by a first run, so the second starts there whole.
    // Every gate on the way there is broken.
    GameManager& startAt(int level, engine::Vec2 at, const std::map<std::string, int>& book = {}) {
        {
            GameManager& gm = start(day);
            gm.getSquidGen().current_level = level;
            for (const auto& child : host->scene().find("World/Gates")->children())
                if (const auto* gate = child->get<world::GateInGame>();
                    gate && child->position().x < at.x)
                    gm.prefs().setInt(core::prefIsGateBreakKey(gate->followLevel), 1);
            for (const auto& [key, fishLevel] : book) gm.fishLevel.add({key, fishLevel});
            gm.getSquidInGame()->gameObject().setPosition(at);
            host->quit();
            host->frames(1);
            host.reset();
        }
        return start(day);
    }

    // The zones in scene order, each with its areas as the game read them.
    std::vector<const world::Zone*> zones() const {
        std::vector<const world::Zone*> out;
        for (const auto& child : host->scene().find("ZoneList")->children())
            if (const auto* zone = child->get<world::Zone>()) out.push_back(zone);
        return out;
    }

    // The box round every area of a zone: its basin's water.
    static std::pair<engine::Vec2, engine::Vec2> bounds(const world::Zone& zone) {
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const world::ZoneArea& a : zone.zoneAreas) {
            const engine::Vec2 lt = a.leftTop->position(), rb = a.rightBottom->position();
            lo = {std::min(lo.x, lt.x), std::min(lo.y, rb.y)};
            hi = {std::max(hi.x, rb.x), std::max(hi.y, lt.y)};
        }
        return {lo, hi};
    }

    // How many live fish lie in the box.
    int fishIn(const GameManager& gm, std::pair<engine::Vec2, engine::Vec2> box,
               const std::string& only = "") const {
        int n = 0;
        for (const auto& [key, list] : gm.zoneFishList) {
            if (!only.empty() && key != only) continue;
            for (const auto& fish : list) {
                if (!fish || !fish->activeInHierarchy()) continue;
                const engine::Vec2 p = fish->position();
                n += p.x >= box.first.x - 1 && p.x <= box.second.x + 1 && p.y >= box.first.y - 1 &&
                     p.y <= box.second.y + 1;
            }
        }
        return n;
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
        gm.getSquidGen().current_level = 10;  // every gate broken, so every kind has a home
        for (const int gate : {3, 5, 7, 9}) gm.prefs().setInt(core::prefIsGateBreakKey(gate), 1);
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

// The sea map as the game reads it: every area beyond a gate says so, every kind of fish
// has a home that a squid of the fish's level can swim to, and every basin such a squid
// can reach takes the free fish, in open water and on the ground.
TEST_F(Sea, EveryFishHasAHomeItsLevelCanReachAndEveryReachableBasinTakesTheFreeFish) {
    GameManager& gm = start(day);
    std::vector<const world::GateInGame*> gates;
    for (const auto& child : host->scene().find("World/Gates")->children())
        if (const auto* gate = child->get<world::GateInGame>()) gates.push_back(gate);
    ASSERT_EQ(gates.size(), 4u);
    const auto all = zones();
    ASSERT_EQ(all.size(), 5u);
    // The sea is a row of basins from the shallows on the left: a squid gets into a
    // basin once it can pass every gate on the way.
    const auto reachable = [&](const world::Zone* zone, int squidLevel) {
        for (const world::GateInGame* gate : gates)
            if (gate->gameObject().position().x < bounds(*zone).first.x &&
                gate->followLevel > squidLevel)
                return false;
        return true;
    };
    for (const world::Zone* zone : all)
        for (const world::ZoneArea& a : zone->zoneAreas) {
            ASSERT_TRUE(a.isUsable()) << zone->gameObject().name();
            for (int level = 1; level <= 10; ++level)
                EXPECT_EQ(a.gateLevel <= level, reachable(zone, level))
                    << zone->gameObject().name() << " at squid level " << level;
        }
    const auto homes = [&](int squidLevel, const core::Fish& fish, const world::Zone* only) {
        int n = 0;
        for (const world::Zone* zone : all) {
            if ((only && zone != only) || !reachable(zone, squidLevel)) continue;
            for (const world::ZoneArea& a : zone->zoneAreas)
                n += a.isGround == fish.is_ground && a.takesFishLevel(fish.level);
        }
        return n;
    };
    for (const core::Fish& fish : gm.data().fishInfoList()) {
        if (fish.is_event_fish) continue;
        EXPECT_GT(homes(fish.level, fish, nullptr), 0) << fish.key << " has no reachable home";
    }
    for (int level = 1; level <= 10; ++level)
        for (const world::Zone* zone : all) {
            if (!reachable(zone, level)) continue;
            for (const core::Fish& fish : gm.data().fishInfoList()) {
                const bool free = fish.level == 1 && fish.unlock_coin <= 0 &&
                                  !fish.is_charged_fish && !fish.is_event_fish;
                if (!free) continue;
                EXPECT_GT(homes(level, fish, zone), 0)
                    << "a squid of level " << level << " finds no " << fish.key << " in "
                    << zone->gameObject().name();
            }
        }
}

// Five minutes in the reef at level 3 with nothing unlocked but the free fish: there is
// something to eat there nearly all the time.
TEST_F(Sea, ALevelThreeSquidInTheReefFindsFreeFishThere) {
    GameManager& gm = startAt(3, {36, -8});
    const auto reef = bounds(*zones().at(1));
    int fed = 0, samples = 0;
    host->advance(30.0f);  // the first fish arrive
    for (int s = 0; s < 270; ++s, ++samples) {
        host->advance(1.0f);
        fed += fishIn(gm, reef) > 0;
    }
    EXPECT_GE(fed, samples * 9 / 10) << "seconds with a fish in the reef, of " << samples;
}

// A crab unlocked at level 2 comes out where the squid of level 2 can reach it: in the
// shallows, not behind the gate to the reef.
TEST_F(Sea, ACrabUnlockedAtLevelTwoLivesInTheShallows) {
    GameManager& gm = startAt(2, {0, -4}, {{"crab", 0}});
    const auto shallows = bounds(*zones().at(0));
    int seen = 0, home = 0;
    for (int s = 0; s < 300; ++s) {
        host->advance(1.0f);
        const int crabs = gm.getLiveFishCount("crab");
        seen += crabs > 0;
        home += crabs > 0 && fishIn(gm, shallows, "crab") == crabs;
    }
    EXPECT_GT(seen, 200);
    EXPECT_EQ(home, seen) << "seconds the crab spent beyond the shallows: " << seen - home;
}
