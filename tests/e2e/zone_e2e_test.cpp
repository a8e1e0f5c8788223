#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>

#include "adapters/preferences.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "engine/game_object.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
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
        app::HostOptions o = test_support::headlessOptions(saveDir);
        host = std::make_unique<app::GameHost>(o);
        EXPECT_TRUE(host->start()) << host->error();
        host->setWallClock(now);
        host->frames(1);
        GameManager* gm = GameManager::getGm();
        EXPECT_NE(gm, nullptr);
        EXPECT_TRUE(gm->isInit()) << gm->startupError;
        test_support::skipWelcome(*gm);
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

namespace {

// Every renderer in the tree below `obj`, with the object it sits on.
void renderersBelow(
    const engine::GameObject& obj,
    std::vector<std::pair<const engine::GameObject*, const engine::Renderer*>>& out) {
    for (const engine::Renderer* r : obj.getAll<engine::Renderer>()) out.emplace_back(&obj, r);
    for (const auto& child : obj.children()) renderersBelow(*child, out);
}

// Where a renderer paints: a map box is a straight horizontal line as thick as the box,
// whose paint is tighter than the conservative bounds the renderer gives for culling.
std::optional<engine::WorldBounds> painted(const engine::Renderer& r) {
    const auto* line = dynamic_cast<const engine::LineRenderer*>(&r);
    if (!line || !line->useWorldSpace || line->positionCount() < 2) return r.worldBounds();
    engine::WorldBounds b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    const float half = 0.5f * std::max(line->startWidth, line->endWidth);
    for (const engine::Vec2 p : line->points()) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y - half)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y + half)};
    }
    return b;
}

}  // namespace

// What the player sees at the world's edges: rock ends at the surface and reaches far past
// the side walls under a sky as wide; the sand of each basin runs unbroken from wall to
// wall with its sand line on the floor; and it is drawn over the squid's legs and the
// bubbles that dip into it, under the squid's body.
TEST_F(Sea, RockEndsAtTheSurfaceAndTheSandRunsUnbrokenOverWhatSinksIntoIt) {
    GameManager& gm = start(day);
    host->advance(5.0f);               // some bubbles rise
    constexpr float kSurface = 0.06f;  // the surface line's crest
    std::vector<std::pair<const engine::GameObject*, const engine::Renderer*>> rock;
    renderersBelow(*host->scene().find("World/Rock"), rock);
    ASSERT_FALSE(rock.empty());
    engine::WorldBounds rockSpan{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    for (const auto& [obj, r] : rock) {
        const auto b = painted(*r);
        ASSERT_TRUE(b) << obj->name();
        EXPECT_LE(b->max.y, kSurface) << obj->name() << " rises out of the water";
        rockSpan.min.x = std::min(rockSpan.min.x, b->min.x);
        rockSpan.max.x = std::max(rockSpan.max.x, b->max.x);
    }
    const auto all = zones();
    const float westWater = bounds(*all.front()).first.x, eastWater = bounds(*all.back()).second.x;
    EXPECT_LT(rockSpan.min.x, westWater - 20) << "rock beyond the west wall";
    EXPECT_GT(rockSpan.max.x, eastWater + 20) << "rock beyond the east wall";
    const auto sky = painted(*host->scene().find("World/Sky")->get<engine::Renderer>());
    ASSERT_TRUE(sky);
    EXPECT_LE(sky->min.x, rockSpan.min.x);
    EXPECT_GE(sky->max.x, rockSpan.max.x);
    EXPECT_LE(sky->min.y, kSurface) << "sky from the surface up";

    const engine::GameObject* floor = host->scene().find("World/Floor");
    int sandOrder = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const engine::GameObject* bed = host->scene().find("World/Rock/bed" + std::to_string(i));
        ASSERT_NE(bed, nullptr);
        const auto sand = painted(*bed->get<engine::Renderer>());
        std::vector<engine::WorldBounds> tiles;
        for (const auto& child : floor->children())
            if (child->name().starts_with("floor" + std::to_string(i) + "_"))
                if (const auto* r = child->get<engine::Renderer>()) {
                    tiles.push_back(*r->worldBounds());
                    sandOrder = r->sortingOrder;
                }
        ASSERT_FALSE(tiles.empty()) << "basin " << i;
        std::sort(tiles.begin(), tiles.end(),
                  [](const auto& a, const auto& b) { return a.min.x < b.min.x; });
        EXPECT_LE(tiles.front().min.x, sand->min.x + 0.01f) << "basin " << i;
        EXPECT_GE(tiles.back().max.x, sand->max.x - 0.01f) << "basin " << i;
        for (std::size_t t = 1; t < tiles.size(); ++t)
            EXPECT_LT(tiles[t].min.x, tiles[t - 1].max.x) << "a seam in basin " << i;
        for (const auto& tile : tiles) {
            // The strip's sand line wanders a fifth of its height below its top edge.
            const float sandLine = tile.max.y - 0.22f * (tile.max.y - tile.min.y);
            EXPECT_NEAR(sandLine, sand->max.y, 0.12f) << "basin " << i;
        }
        EXPECT_GE(bed->get<engine::Renderer>()->sortingOrder, sandOrder - 1);
    }

    std::vector<std::pair<const engine::GameObject*, const engine::Renderer*>> squid;
    renderersBelow(gm.getSquidInGame()->gameObject(), squid);
    int below = 0;
    for (const auto& [obj, r] : squid) {
        if (obj->name() == "body" || obj->name() == "mouth") {
            EXPECT_GT(r->sortingOrder, sandOrder) << obj->name() << " stays in front of the sand";
        } else if (dynamic_cast<const engine::LineRenderer*>(r) ||
                   obj->name().find("end") != std::string::npos) {
            ++below;
            EXPECT_LT(r->sortingOrder, sandOrder) << obj->name() << " dips into the sand";
        }
    }
    EXPECT_GT(below, 8) << "legs and tentacles found";
    std::vector<std::pair<const engine::GameObject*, const engine::Renderer*>> everything;
    for (const auto& root : host->scene().roots()) renderersBelow(*root, everything);
    int bubbles = 0;
    for (const auto& [obj, r] : everything) {
        if (!obj->name().starts_with("bg_bubble") || !obj->activeInHierarchy()) continue;
        ++bubbles;
        EXPECT_LT(r->sortingOrder, sandOrder);
    }
    EXPECT_GT(bubbles, 0);
}

// The padlock on each gate shows the level that opens it.
TEST_F(Sea, EachGatesPadlockShowsItsLevel) {
    GameManager& gm = start(day);
    int gates = 0;
    for (const auto& child : host->scene().find("World/Gates")->children()) {
        const auto* gate = child->get<world::GateInGame>();
        const engine::GameObject* mark = child->find("block/mark");
        ASSERT_TRUE(gate && mark) << child->name();
        const auto badge =
            gm.resourceSpriteLoad("Img/Mark/mark_gate_" + std::to_string(gate->followLevel));
        ASSERT_NE(badge, nullptr) << "no padlock art for level " << gate->followLevel;
        EXPECT_EQ(mark->get<engine::SpriteRenderer>()->sprite(), badge) << child->name();
        ++gates;
    }
    EXPECT_EQ(gates, 4);
}
