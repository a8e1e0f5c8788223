/*
 * Tests how zones fill the sea: which kind of fish an area spawns next, how often a zone ticks,
 * and how many ticks an absence from the game earns. The fixture sets up a private data folder, a
 * scene, an object pool and a controller; start() then runs one frame of start-up and swaps in the
 * book of unlocked fish a test wants. From there a test either ticks a loose area through the
 * controller or drives a Zone built under "ZoneList", and reads the result from the controller's
 * live counts. A zone made before start() is initialised by the start-up, while one made after it
 * needs its own init(). Cases in a table share one sea, so a case has to despawn its fish or count
 * from what is already there.
 */
#include <gtest/gtest.h>

#include "support/still_squid.hpp"
#include "support/temp_dir.hpp"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "adapters/paths.hpp"
#include "adapters/preferences.hpp"
#include "core/game_manager.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "world/pool_manager.hpp"
#include "world/zone.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using world::Zone;
using world::ZoneArea;

namespace {

// Stands in for the live fish: remembers what the spawner handed it.
class RecordingFish final : public engine::Component, public core::SpawnedFish {
  public:
    // Counts its calls as well as keeping the data, so a test can tell a pooled fish that was
    // initialised again from one that merely became active again.
    void init(const core::Fish& stat, const core::ZoneArea& za) override {
        key = stat.key;
        areaLeftTop = za.leftTop.get();
        ++inits;
    }
    // These outlive a despawn, since the pool keeps the object: inits goes on counting across the
    // lives of one pooled fish.
    std::string key;
    engine::GameObject* areaLeftTop = nullptr;
    int inits = 0;
};

// In table order. Levels 1 and 2 of the real level table. The eel has no template.
constexpr const char* kFishTable = R"({"fish_list": [
  {"key": "plankton", "level": 1},
  {"key": "anchovy", "level": 1},
  {"key": "crab", "level": 1, "is_ground": true},
  {"key": "cod", "level": 2, "unlock_coin": 10},
  {"key": "pumpkin", "level": 1, "is_event_fish": true},
  {"key": "ghost", "level": 1, "is_event_fish": true},
  {"key": "s_gold", "level": 2, "is_charged_fish": true, "count_coin": [2, 900], "unlock_coin": 50},
  {"key": "eel", "level": 1, "unlock_coin": 30}
]})";
// Both the templates made in SetUp and the counts in alive() come from this list. The eel is left
// out on purpose, so it has no template and would not show in alive(); a new kind in the table
// needs an entry here to be spawned and counted.
const std::vector<std::string> kKeys = {"plankton", "anchovy", "crab",  "cod",
                                        "pumpkin",  "ghost",   "s_gold"};
constexpr const char* kAttTable =
    R"({"att_item_list": [{"key": "d1", "reward_type": "coin", "value": 1, "count": 1, "day": 1}]})";

// The controller on the real level tables and a small fish table, with the object pool,
// a squid far away and fish templates that record their initialisation.
class Zones : public ::testing::Test {
  protected:
    // The order matters: the folders and tables must be in place before the controller's first
    // frame, which the tests run themselves. SetUp stops short of that frame so that a test can
    // still add zones, a quit time or other settings for the start-up to find.
    void SetUp() override {
        const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        root = test_support::uniqueTempDir("squid-zones-" + name);
        fs::remove_all(root);
        fs::create_directories(root / "save");
        fs::create_directories(root / "data" / "Json");
        // The tables are copied so that the two overwritten next are this test's own and the
        // source tree stays as it is.
        for (const auto& entry : fs::directory_iterator(fs::path(SQUID_SOURCE_DIR) / "data/Json"))
            fs::copy(entry.path(), root / "data" / "Json" / entry.path().filename());
        // Must follow the copy: fs::copy without options fails on a file that already exists, so
        // writing these first would make the copy throw.
        write(root / "data/Json/fish_info.json", kFishTable);
        write(root / "data/Json/att.json", kAttTable);
        adapters::setDataFolder(root / "save");

        auto resources = std::make_shared<engine::Resources>(root / "data");
        for (const std::string& key : kKeys)
            resources->putTemplate("Fish/" + key,
                                   {{"name", key}, {"components", {{{"type", "RecordingFish"}}}}});
        // The squid stands at (500, 500), hundreds of metres from the areas near the origin, so
        // its distance holds no spawn back unless a test moves it.
        resources->putTemplate("Squid/squid", {{"name", "squid"},
                                               {"position", {500, 500}},
                                               {"components", {{{"type", "StandingSquid"}}}}});
        scene = std::make_unique<engine::Scene>(resources);
        scene->registry().add<RecordingFish>("RecordingFish");
        // The type is registered under the name the squid's template uses, which is not the
        // class's own name; the two strings must match.
        scene->registry().add<test_support::StillSquid>("StandingSquid");
        scene->registry().add<Zone>("Zone");
        scene->createObject("PoolManager").add<world::PoolManager>();
        gm = &scene->createObject("GameManager").add<GameManager>();
        // Four seconds makes the quarter steps of the adaptive interval whole numbers: 1, 2, 3 and
        // 4 s.
        gm->zoneLoopInterval = 4.0f;
        // A quarter of a fish for each minute away, so ten minutes give 2.5 before rounding.
        gm->makeFishConstFromQuitTime = 0.25f;
        // A fixed moment on the scene's clock, so the time away is exactly what a test subtracts
        // from it and does not depend on when the tests run.
        now = std::chrono::sys_days{std::chrono::year{2025} / 6 / 1} + std::chrono::hours{12};
        scene->wallClock().set(now);
    }
    void TearDown() override {
        // The scene goes first, while its data folder is still set and on disk. After this gm
        // points at a destroyed object.
        scene.reset();
        adapters::resetDataFolder();
        fs::remove_all(root);
    }

    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // the next line runs. An existing file is replaced.
    static void write(const fs::path& file, const char* text) { std::ofstream(file) << text; }

    // Runs the controller's start-up, then leaves exactly `book` unlocked.
    void start(const std::map<std::string, int>& book) {
        scene->frame(1.0f / 60);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        // The start-up has already unlocked a new game's free fish and let the zones catch up with
        // them. Clearing the book does not remove fish that are already out, so a test with a quit
        // time has to despawn those itself.
        gm->fishLevel.clear();
        // A book level of n stands for a target of n + 1 fish alive, so {"anchovy", 0} asks for
        // one. Special fish take their target from count_coin[0] instead.
        for (const auto& [key, level] : book) gm->fishLevel.add({key, level});
    }

    // An area spanning (x0, y0)-(x1, y1), its corner markers made in the scene.
    ZoneArea area(float x0, float y0, float x1, float y1, bool ground = false) {
        // The y axis points up, so y0 is the top and y1 the smaller value: area(0, 0, 10, -6)
        // covers x 0 to 10 and y -6 to 0, with its centre at (5, -3). The scene owns the markers;
        // the area only refers to them.
        ZoneArea za;
        engine::GameObject& lt = scene->createObject("lt");
        engine::GameObject& rb = scene->createObject("rb");
        lt.setPosition({x0, y0});
        rb.setPosition({x1, y1});
        za.leftTop = &lt;
        za.rightBottom = &rb;
        za.isGround = ground;
        return za;
    }

    engine::GameObject& squid() { return gm->getSquidInGame()->gameObject(); }

    // Every fish that zones have out, by key.
    std::map<std::string, int> alive() const {
        std::map<std::string, int> out;
        // Kinds with none alive get no entry, so an empty sea equals an empty map and the expected
        // maps need no zeros.
        for (const std::string& key : kKeys)
            if (const int n = gm->getLiveFishCount(key); n > 0) out[key] = n;
        return out;
    }
    int aliveTotal() const {
        int total = 0;
        for (const auto& [key, n] : alive()) total += n;
        return total;
    }

    // A zone built from the scene format, under "ZoneList", initialised by the controller's
    // start-up when made before it.
    Zone& makeZone(const std::string& name, const std::vector<nlohmann::json>& areas,
                   const nlohmann::json& markers) {
        // A list that is already there is reused, so several zones in one test become siblings
        // that the start-up finds together.
        engine::GameObject* list = scene->find("ZoneList");
        if (!list) list = &scene->createObject("ZoneList");
        // The areas name their corner markers as text, and the markers are built as the zone's
        // children. The markers passed in must therefore reach the highest area index used, or
        // that area is left without corners.
        nlohmann::json tree = {
            {"name", name},
            {"components", {{{"type", "Zone"}, {"zoneAreas", nlohmann::json(areas)}}}},
            {"children", markers}};
        engine::GameObject* zone = scene->build(tree, list, "test");
        EXPECT_NE(zone, nullptr);
        return *zone->get<Zone>();
    }

    // Writes the same text form the controller reads back. The preference is read afresh at each
    // count, so it can also be changed after the start-up.
    void setQuitTime(std::chrono::system_clock::time_point quit) {
        gm->prefs().setString(core::kPrefQuitTime, core::formatStoredTime(quit));
    }

    fs::path root;
    std::unique_ptr<engine::Scene> scene;
    // Owned by the scene.
    GameManager* gm = nullptr;
    std::chrono::system_clock::time_point now;
};

// Markers for `n` areas side by side, each 10 wide and 6 high, left edge at x = 10 i.
nlohmann::json markersFor(int n) {
    // The y values run from 0 down to -6, so area i has its centre at (10 i + 5, -3).
    nlohmann::json out = nlohmann::json::array();
    for (int i = 0; i < n; ++i) {
        const float x = 10.0f * static_cast<float>(i);
        out.push_back({{"name", "lt" + std::to_string(i)}, {"position", {x, 0.0f}}});
        out.push_back({{"name", "rb" + std::to_string(i)}, {"position", {x + 10.0f, -6.0f}}});
    }
    return out;
}
nlohmann::json openArea(int i) {
    return {{"leftTop", "lt" + std::to_string(i)}, {"rightBottom", "rb" + std::to_string(i)}};
}

}  // namespace

// The walk starts one past lastIndex, wraps at the table's end and stops at the first kind that is
// allowed and below its target, storing that index. From 1, for example, it passes the crab at 2,
// a ground fish, and stops at the cod at 3. When no kind needs a fish it returns false and leaves
// lastIndex alone, as the last case shows with 4.
TEST_F(Zones, TheWalkSpawnsTheNextKindBelowItsTargetCountingOnFromTheAreasLastStop) {
    struct Case {
        int lastIndex;
        std::map<std::string, int> out;  // alive before the tick
        const char* spawned;             // "" for none
        int lastIndexAfter;
    };
    // Book: plankton level 1 (target 2), anchovy and cod level 0 (target 1 each), s_gold
    // special (target 2 whatever its book level); crab is a ground fish, the event fish are
    // locked or off.
    const Case cases[] = {
        {0, {}, "anchovy", 1},
        {1, {}, "cod", 3},
        {3, {}, "s_gold", 6},
        {6, {}, "plankton", 0},  // wraps from the end of the table to its start
        {0, {{"anchovy", 1}}, "cod", 3},
        {0, {{"anchovy", 1}, {"cod", 1}}, "s_gold", 6},
        {0, {{"anchovy", 1}, {"cod", 1}, {"s_gold", 1}}, "s_gold", 6},
        {0, {{"anchovy", 1}, {"cod", 1}, {"s_gold", 2}, {"plankton", 1}}, "plankton", 0},
        {4, {{"anchovy", 1}, {"cod", 1}, {"s_gold", 2}, {"plankton", 2}}, "", 4},
    };
    start({{"plankton", 1}, {"anchovy", 0}, {"cod", 0}, {"s_gold", 0}});
    ZoneArea za = area(0, 0, 10, -6);
    for (const Case& c : cases) {
        // Fill the sea as the case says, through the controller itself.
        for (const auto& [key, n] : c.out)
            for (int i = 0; i < n; ++i) ASSERT_NE(gm->spawnFish(key, 1, -1, za), nullptr);
        // Set after the sea is filled, since the fill passes the same area to spawnFish; the walk
        // must start from the case's own index.
        za.lastIndex = c.lastIndex;
        const auto before = alive();
        const bool chose = gm->makeFishFromZone(za);
        auto expected = before;
        // An empty name means no spawn is expected, and then the counts must stay as they were.
        if (*c.spawned) ++expected[c.spawned];
        EXPECT_EQ(alive(), expected) << "from " << c.lastIndex << ", spawned " << c.spawned;
        EXPECT_EQ(chose, *c.spawned != '\0');
        EXPECT_EQ(za.lastIndex, c.lastIndexAfter) << "from " << c.lastIndex;
        // Clears the sea for the next case. The objects go back to the pool and zoneFishList keeps
        // its entries, so the live count drops to zero while the list does not shrink.
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
    }
}

TEST_F(Zones, AnAreaRotatesThroughTheKindsThatNeedFish) {
    start({{"plankton", 4}, {"anchovy", 4}, {"cod", 4}});
    ZoneArea za = area(0, 0, 10, -6);
    std::vector<std::string> order;
    // Each kind wants five fish, so six ticks leave all three below target and the order shows the
    // rotation alone.
    for (int i = 0; i < 6; ++i) {
        const auto before = alive();
        ASSERT_TRUE(gm->makeFishFromZone(za));
        // Finds the kind that grew by comparing with the counts before the tick, as
        // makeFishFromZone reports only whether something came out.
        for (const auto& [key, n] : alive())
            if (!before.contains(key) || before.at(key) < n) order.push_back(key);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"anchovy", "cod", "plankton", "anchovy", "cod",
                                               "plankton"}));
}

TEST_F(Zones, OnlyWhatTheAreaAndTheEventAllowIsSpawned) {
    struct Case {
        const char* what;
        std::map<std::string, int> book;
        bool ground;
        bool halloween;
        std::vector<std::string> spawned;  // the kinds a run of ticks brings out
    };
    const Case cases[] = {
        {"a ground area spawns ground fish only",
         {{"anchovy", 0}, {"crab", 2}},
         true,
         false,
         {"crab"}},
        {"and nothing when only open-water fish need fish", {{"anchovy", 0}}, true, false, {}},
        {"an open area never spawns a ground fish", {{"crab", 0}}, false, false, {}},
        {"only unlocked fish come out", {{"cod", 0}}, false, false, {"cod"}},
        {"no pumpkin outside the event", {{"pumpkin", 3}}, false, false, {}},
        {"the pumpkin during the event", {{"pumpkin", 0}}, false, true, {"pumpkin"}},
        {"other event fish are not held back", {{"ghost", 0}}, false, false, {"ghost"}},
        {"a special fish keeps count_coin[0] alive", {{"s_gold", 5}}, false, false, {"s_gold"}},
        {"a locked special fish stays out", {}, false, false, {}},
    };
    start({});
    for (const Case& c : cases) {
        gm->fishLevel.clear();
        for (const auto& [key, level] : c.book) gm->fishLevel.add({key, level});
        gm->isHalloweenEvent = c.halloween;
        // A new area for each case, so no walk carries on from the stop of the case before.
        ZoneArea za = area(0, 0, 10, -6, c.ground);
        // Twenty ticks are far more than the highest target here, three crabs, so a kind that
        // overshot its target would show as well as one that fell short.
        for (int i = 0; i < 20; ++i) gm->makeFishFromZone(za);
        std::vector<std::string> spawned;
        for (const auto& [key, n] : alive()) spawned.push_back(key);
        EXPECT_EQ(spawned, c.spawned) << c.what;
        for (const auto& [key, n] : alive()) {
            const core::FishLevel* book = gm->fishLevel.find(key);
            const core::Fish* fish = gm->data().getFishInfo(key);
            // The special fish ignores its book level: s_gold at level 5 still keeps
            // count_coin[0], which is 2, and not 6.
            EXPECT_EQ(n, fish->is_charged_fish ? fish->count_coin[0] : book->level + 1)
                << c.what << ": " << key;
        }
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
    }
}

TEST_F(Zones, OneUnlockedFishAtLevelZeroKeepsExactlyOneAliveAndIsListedOnce) {
    start({{"anchovy", 0}});
    ZoneArea za = area(0, 0, 10, -6);
    EXPECT_TRUE(gm->makeFishFromZone(za));
    // The target of one is met, so further ticks report false rather than adding a fish.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(gm->makeFishFromZone(za));
    EXPECT_EQ(alive(), (std::map<std::string, int>{{"anchovy", 1}}));
    engine::GameObject* fish = gm->zoneFishList.at("anchovy").front().get();
    // The fish was handed the area it was spawned for, which it recognises by the same marker
    // object.
    EXPECT_EQ(fish->get<RecordingFish>()->areaLeftTop, za.leftTop.get());
    const engine::Vec2 p = fish->position();
    EXPECT_TRUE(p.x >= 0 && p.x <= 10 && p.y >= -6 && p.y <= 0) << p.x << ", " << p.y;

    world::PoolManager::Despawn(*fish);  // eaten, or gone far from the squid
    EXPECT_EQ(gm->getLiveFishCount("anchovy"), 0);
    EXPECT_TRUE(gm->makeFishFromZone(za));
    EXPECT_EQ(gm->getLiveFishCount("anchovy"), 1);
    // A list of one after two spawns means the despawned object was used again and not listed a
    // second time.
    EXPECT_EQ(gm->zoneFishList.at("anchovy").size(), 1u) << "the pooled fish came back";
    EXPECT_EQ(fish->get<RecordingFish>()->inits, 2) << "and was handed its record anew";
}

TEST_F(Zones, InactiveAndMarkerlessAreasSpawnNothing) {
    start({{"anchovy", 3}});
    ZoneArea off = area(0, 0, 10, -6);
    off.inactive = true;
    // An odd starting value, so the check below would notice a walk that moved the index before
    // finding the area inactive.
    off.lastIndex = 2;
    EXPECT_FALSE(gm->makeFishFromZone(off));
    EXPECT_EQ(off.lastIndex, 2);
    ZoneArea bare;
    // The return value is left unchecked on purpose: what matters for an area without corners is
    // that no fish appears.
    gm->makeFishFromZone(bare);
    EXPECT_EQ(aliveTotal(), 0);
}

// The bounds compare with the level in the fish table, not the book level: the cod is level 2, the
// other two level 1. All three have a target of one, so five ticks are enough to bring out
// whatever an area allows.
TEST_F(Zones, LevelBoundsKeepBigFishInTheirWaters) {
    start({{"plankton", 0}, {"anchovy", 0}, {"cod", 0}});
    ZoneArea deep = area(0, 0, 10, -6);
    deep.minFishLevel = 2;
    for (int i = 0; i < 5; ++i) gm->makeFishFromZone(deep);
    EXPECT_EQ(alive(), (std::map<std::string, int>{{"cod", 1}}));
    ZoneArea shallow = area(0, 0, 10, -6);
    shallow.maxFishLevel = 1;
    for (int i = 0; i < 5; ++i) gm->makeFishFromZone(shallow);
    EXPECT_EQ(alive(), (std::map<std::string, int>{{"anchovy", 1}, {"cod", 1}, {"plankton", 1}}));
}

TEST_F(Zones, TheSimulationKeepsItsCountPerFishLevelUnlockedOrNot) {
    start({});
    gm->isSim = true;
    // The key is "lv" followed by the fish's table level. The count holds for each kind of that
    // level, so cod and s_gold get two apiece though the book is empty.
    gm->simFishCount = {{"lv2", 2}};
    ZoneArea za = area(0, 0, 10, -6);
    for (int i = 0; i < 10; ++i) gm->makeFishFromZone(za);
    EXPECT_EQ(alive(), (std::map<std::string, int>{{"cod", 2}, {"s_gold", 2}}))
        << "level-1 fish have no count, so none";
}

// The interval grows with the share of wanted fish that are alive: up to 50 % gives a quarter of
// zoneLoopInterval, up to 70 % a half, up to 90 % three quarters, and above that the whole. With
// ten wanted, 5 alive give 1 s and 6 give 2 s.
TEST_F(Zones, TheIntervalFollowsHowFullTheSeaIs) {
    struct Case {
        int alive;  // of ten anchovies wanted
        float interval;
    };
    // Anchovy at book level 9 wants ten; plankton, however many, never counts.
    const Case cases[] = {{0, 1.0f}, {5, 1.0f}, {6, 2.0f},  {7, 2.0f},
                          {8, 3.0f}, {9, 3.0f}, {10, 4.0f}, {11, 4.0f}};
    start({{"anchovy", 9}, {"plankton", 0}});
    ZoneArea za = area(0, 0, 10, -6);
    // Three plankton against a target of one: if they counted, the shares in the table would come
    // out wrong.
    for (int i = 0; i < 3; ++i) gm->spawnFish("plankton", 1, -1, za);
    // Tops up from the case before, so the cases must stay in rising order of fish alive.
    for (const Case& c : cases) {
        while (gm->getLiveFishCount("anchovy") < c.alive) gm->spawnFish("anchovy", 1, -1, za);
        EXPECT_FLOAT_EQ(gm->getZoneLoopInterval(), c.interval) << c.alive << " of 10";
    }
}

TEST_F(Zones, TheIntervalAtItsStepsCountsSpecialAndOffSeasonFishToo) {
    struct Case {
        const char* what;
        std::map<std::string, int> book;
        std::map<std::string, int> out;
        float interval;
    };
    // The upper edge of each step belongs to the step. In the 70 % case anchovy wants 7 and
    // pumpkin 3, so 7 of 10 gives 2 s. In the 90 % case anchovy wants 8 and s_gold 2, and 9 of 10
    // gives 3 s, even though the anchovies alone are over their target. With nothing to want there
    // is no share, and the interval is half of the 4 s.
    const Case cases[] = {
        {"nothing unlocked", {}, {}, 2.0f},
        {"only plankton unlocked", {{"plankton", 3}}, {}, 2.0f},
        {"50 %", {{"anchovy", 0}, {"pumpkin", 0}}, {{"anchovy", 1}}, 1.0f},
        {"70 %: the pumpkin's target counts outside the event",
         {{"anchovy", 6}, {"pumpkin", 2}},
         {{"anchovy", 7}},
         2.0f},
        {"90 %, with a special fish", {{"anchovy", 7}, {"s_gold", 0}}, {{"anchovy", 9}}, 3.0f},
        {"91 %", {{"anchovy", 99}}, {{"anchovy", 91}}, 4.0f},
        {"a locked special fish does not count", {{"anchovy", 0}}, {{"anchovy", 1}}, 4.0f},
    };
    start({});
    ZoneArea za = area(0, 0, 10, -6);
    for (const Case& c : cases) {
        gm->fishLevel.clear();
        for (const auto& [key, level] : c.book) gm->fishLevel.add({key, level});
        for (const auto& [key, n] : c.out)
            for (int i = 0; i < n; ++i) gm->spawnFish(key, 1, -1, za);
        EXPECT_FLOAT_EQ(gm->getZoneLoopInterval(), c.interval) << c.what;
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
    }
}

TEST_F(Zones, MinutesAwayGiveTheCatchUpCount) {
    using namespace std::chrono_literals;
    struct Case {
        const char* what;
        std::optional<std::chrono::system_clock::duration> away;  // none: no quit time
        float perMinute;
        long long count;
    };
    const Case cases[] = {
        {"10 minutes at 0.25 is 2.5, to even", 10min, 0.25f, 2},
        {"14 minutes at 0.25 is 3.5, to even", 14min, 0.25f, 4},
        {"10 min 29 s are 10 minutes", 10min + 29s, 0.25f, 2},
        {"an hour at 2", 60min, 2.0f, 120},
        {"no quit time", std::nullopt, 2.0f, 0},
        {"a quit time in the future", -30min, 2.0f, 0},
    };
    start({});
    for (const Case& c : cases) {
        gm->makeFishConstFromQuitTime = c.perMinute;
        if (c.away)
            setQuitTime(now - *c.away);
        else
            gm->prefs().setString(core::kPrefQuitTime, "");
        EXPECT_EQ(gm->getMakeFishCountFromQuitTime(), c.count) << c.what;
    }
    gm->prefs().setString(core::kPrefQuitTime, "yesterday at noon");
    EXPECT_EQ(gm->getMakeFishCountFromQuitTime(), 0) << "an unreadable quit time";
}

TEST_F(Zones, TenMinutesAwayGiveTwoForcedTicksPerZoneEvenBesideTheSquid) {
    using namespace std::chrono_literals;
    setQuitTime(now - 10min);
    const std::vector<nlohmann::json> areas = {openArea(0), openArea(1)};
    makeZone("zone0", areas, markersFor(2));
    makeZone("zone1", areas, markersFor(2));
    start({});
    // The start-up already made the catch-up with the free fish of a new game; count it
    // again on a sea that wants more than it can get.
    for (auto& [key, list] : gm->zoneFishList)
        for (auto& fish : list) world::PoolManager::Despawn(*fish);
    // A target of 21, far more than the two ticks owed can reach, so the count of fish shows the
    // number of ticks.
    gm->fishLevel.add({"anchovy", 20});
    squid().setPosition({5, -3});  // on the first area's centre
    Zone& zone = *scene->find("ZoneList/zone0")->get<Zone>();
    // Ten minutes at 0.25 give 2 ticks. The squid sits on the first area, where an ordinary tick
    // would spawn nothing, so two fish prove that the catch-up forces its ticks.
    EXPECT_EQ(zone.makeFishBeforeStart(), 2);
    EXPECT_EQ(aliveTotal(), 2);
    EXPECT_EQ(zone.getNextAreaIndex() % 2, 0) << "both areas had their turn";
}

TEST_F(Zones, StartUpCatchesUpEveryZoneFromTheQuitTime) {
    using namespace std::chrono_literals;
    // Must be stored before the first frame, because the start-up does the catch-up.
    setQuitTime(now - 10min);
    makeZone("zone0", {openArea(0)}, markersFor(1));
    makeZone("zone1", {openArea(1)}, markersFor(2));
    // A new game unlocks plankton (at startPlanktonLevel), anchovy, crab, pumpkin, ghost.
    gm->startPlanktonLevel = 9;
    // Runs the frame directly instead of calling start(), so the free fish of a new game stay in
    // the book and the fish counted are those of the start-up alone.
    scene->frame(1.0f / 60);
    ASSERT_TRUE(gm->isInit()) << gm->startupError;
    EXPECT_EQ(aliveTotal(), 4) << "two forced ticks in each of the two zones";
}

TEST_F(Zones, AQuitYearsAgoStopsOnceTheSeaIsFullAndKeepsTheTurns) {
    using namespace std::chrono_literals;
    // Two open areas and one ground area, so the crab can come out on one turn in three only.
    const nlohmann::json areas = {
        openArea(0), openArea(1), {{"leftTop", "lt2"}, {"rightBottom", "rb2"}, {"isGround", true}}};
    makeZone("zone0", areas, markersFor(3));
    start({{"plankton", 3}, {"anchovy", 1}, {"crab", 2}, {"s_gold", 0}});
    Zone& zone = *scene->find("ZoneList/zone0")->get<Zone>();
    // Four more minutes owe one more tick: of three such absences, at least two leave a
    // part round of skipped ticks that must still move the turn on.
    for (const auto extra : {0min, 4min, 8min}) {
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
        // Thirty average years are 15,778,476 minutes, or 3,944,619 ticks at a quarter each, a
        // multiple of three. The extra 0, 4 and 8 minutes therefore leave remainders of 0, 1 and 2
        // over the three areas.
        setQuitTime(now - std::chrono::years{30} - extra);
        const long long owed = gm->getMakeFishCountFromQuitTime();
        ASSERT_GT(owed, 3'000'000) << "thirty years at a quarter fish a minute";
        // Read before the catch-up, since the turn carries over from one absence to the next and
        // the check below is relative to it.
        const long long turn = zone.getNextAreaIndex();
        const long long made = zone.makeFishBeforeStart();
        // plankton 4, anchovy 2, s_gold 2 in the open areas, crab 3 in the ground area.
        EXPECT_EQ(alive(), (std::map<std::string, int>{
                               {"anchovy", 2}, {"crab", 3}, {"plankton", 4}, {"s_gold", 2}}));
        // The sea wants 4 + 2 + 2 + 3 = 11 fish; two more rounds of the three areas bring the
        // bound to 17.
        EXPECT_LE(made, 11 + 2 * 3) << "a few rounds past the last spawn at most";
        EXPECT_EQ(zone.getNextAreaIndex() % 3, static_cast<int>((turn + owed) % 3))
            << "the next turn is the one every owed tick would have led to, " << owed << " owed, "
            << made << " made";
    }
}

// The distance runs from the squid to the area's centre and the limit is 8: at 7.9 the area is
// skipped, at exactly 8.0 it spawns. Either ignoreDistance or a forced tick lifts the limit. The
// anchovy's target of 100 keeps a full sea from being the reason for a missing fish.
TEST_F(Zones, ANormalTickLeavesAnAreaNearTheSquidAlone) {
    struct Case {
        float distance;
        bool ignoreDistance;
        bool forced;
        bool spawns;
    };
    const Case cases[] = {{7.9f, false, false, false}, {7.9f, true, false, true},
                          {7.9f, false, true, true},   {8.0f, false, false, true},
                          {0.0f, false, false, false}, {20.0f, false, false, true}};
    start({{"anchovy", 99}});
    for (const Case& c : cases) {
        nlohmann::json a = openArea(0);
        a["ignoreDistance"] = c.ignoreDistance;
        Zone& zone = makeZone("zone", {a}, markersFor(1));
        // This zone is made after the start-up, so nothing else initialises it.
        zone.init(0);
        // Fish from earlier cases are still out, so the case checks the difference.
        const int before = aliveTotal();
        squid().setPosition({5.0f, -3.0f - c.distance});  // the area's centre is (5, -3)
        EXPECT_EQ(zone.makeFish(c.forced), c.spawns);
        EXPECT_EQ(aliveTotal() - before, c.spawns ? 1 : 0)
            << c.distance << (c.ignoreDistance ? " ignoring distance" : "")
            << (c.forced ? " forced" : "");
        zone.gameObject().destroy();
        // Carries out the destroy at once, so the next case can build a zone of the same name
        // without the old one beside it.
        scene->flushDestroys();
    }
}

TEST_F(Zones, AreasTakeTurnsAndSkippedAreasStillUseTheirTurn) {
    start({{"anchovy", 99}});
    nlohmann::json off = openArea(1);
    off["inactive"] = true;
    // The second area is inactive and the third has no right-bottom marker, so only the first and
    // the last can spawn.
    const std::vector<nlohmann::json> areas = {openArea(0), off, {{"leftTop", "lt2"}}, openArea(3)};
    Zone& zone = makeZone("zone", areas, markersFor(4));
    zone.init(0);
    std::vector<int> turns;
    std::vector<bool> spawned;
    for (int i = 0; i < 9; ++i) {
        turns.push_back(zone.getNextAreaIndex() % 4);
        spawned.push_back(zone.makeFish(false));
    }
    // Nine ticks over four areas: the turn moves on by one whether or not the area spawned, or the
    // zone would be stuck at the inactive one.
    EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 3, 0}));
    EXPECT_EQ(spawned,
              (std::vector<bool>{true, false, false, true, true, false, false, true, true}));
}

TEST_F(Zones, TheSpawnLoopTicksOnGameTimeAtTheAdaptiveInterval) {
    makeZone("zone0", {openArea(0)}, markersFor(1));
    start({{"anchovy", 99}});
    Zone& zone = *scene->find("ZoneList/zone0")->get<Zone>();
    // The free fish of a new game counted when the zone started: refresh for this book.
    zone.loopInterval = gm->getZoneLoopInterval();
    ASSERT_FLOAT_EQ(zone.loopInterval, 1.0f) << "an empty sea ticks at a quarter of 4 s";
    const auto advance = [&](float seconds) {
        // The small margin keeps rounding in the summed steps from adding one frame too many.
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) scene->frame(0.05f);
    };
    advance(0.9f);
    EXPECT_EQ(aliveTotal(), 0) << "the first spawn comes one interval after the start";
    advance(0.2f);
    EXPECT_EQ(aliveTotal(), 1);
    gm->pauseGame();
    advance(5.0f);
    EXPECT_EQ(aliveTotal(), 1) << "paused game time stands still";
    gm->resumeGame();
    advance(3.5f);
    // Play time is 0.9 + 0.2 + 3.5 = 4.6 s without the pause, which gives ticks at 1, 2, 3 and 4
    // s. Four fish of the hundred wanted leave the interval at 1 s.
    EXPECT_EQ(aliveTotal(), 4);
}

TEST_F(Zones, AKindWithoutATemplateSpawnsNothingAndTheCatchUpEndsAllTheSame) {
    using namespace std::chrono_literals;
    setQuitTime(now - std::chrono::years{30});
    makeZone("zone0", {openArea(0), openArea(1)}, markersFor(2));
    start({{"eel", 0}});
    Zone& zone = *scene->find("ZoneList/zone0")->get<Zone>();
    ZoneArea za = area(0, 0, 10, -6);
    // Unlike a walk through a full sea, this one returns false but still moves lastIndex to the
    // eel at 7. The next walk thus starts past the eel and can reach other kinds.
    EXPECT_FALSE(gm->makeFishFromZone(za)) << "the walk stops at the eel, but nothing comes out";
    EXPECT_EQ(za.lastIndex, 7);

    struct Case {
        const char* what;
        std::map<std::string, int> book;
        std::map<std::string, int> alive;  // after the catch-up
    };
    const Case cases[] = {
        {"only the eel is wanted", {{"eel", 0}}, {}},
        // The eel stops a walk in every area before the sea is full: the areas walk on.
        {"the eel beside fish that do spawn", {{"eel", 0}, {"anchovy", 2}}, {{"anchovy", 3}}},
    };
    for (const Case& c : cases) {
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
        gm->fishLevel.clear();
        for (const auto& [key, level] : c.book) gm->fishLevel.add({key, level});
        // Both cases must begin their walks at the same place, whatever the start-up's catch-up
        // and the case before left behind.
        for (ZoneArea& a : zone.zoneAreas) a.lastIndex = 0;
        const long long made = zone.makeFishBeforeStart();
        EXPECT_EQ(alive(), c.alive) << c.what;
        // The eel stays below its target forever, so a catch-up that waited for a full sea would
        // run through millions of owed ticks; it has to end once rounds bring nothing out.
        EXPECT_LE(made, 20) << c.what << ": a few rounds, not thirty years of ticks";
    }
}

TEST_F(Zones, TheZoneLooksAtHowFullTheSeaIsEveryFiveSeconds) {
    makeZone("zone0", {openArea(0)}, markersFor(1));
    start({{"anchovy", 99}});
    Zone& zone = *scene->find("ZoneList/zone0")->get<Zone>();
    zone.loopInterval = gm->getZoneLoopInterval();
    ASSERT_FLOAT_EQ(zone.loopInterval, 1.0f) << "an empty sea ticks at a quarter of 4 s";
    double elapsed = 0.0;
    // Takes a time since the start of the test, not a length, because elapsed carries over between
    // calls. That lets the checks sit just before and just after the looks at 5 and 10 s.
    const auto until = [&](double seconds) {
        for (; elapsed < seconds - 1e-6; elapsed += 0.05) scene->frame(0.05f);
    };
    // The sea fills up at once, with 95 of the 100 anchovies it wants.
    ZoneArea za = area(0, 0, 10, -6);
    // 95 of 100 is above the 90 % step, so the next look must choose the whole interval.
    for (int i = 0; i < 95; ++i) gm->spawnFish("anchovy", 1, -1, za);
    until(4.8);
    EXPECT_FLOAT_EQ(zone.loopInterval, 1.0f) << "not looked yet";
    // The old interval of 1 s still holds, giving ticks at 1, 2, 3 and 4 s.
    EXPECT_EQ(aliveTotal(), 95 + 4) << "a fish a second";
    until(5.2);
    EXPECT_FLOAT_EQ(zone.loopInterval, 4.0f) << "a full sea ticks at the whole interval";
    const int after = aliveTotal();
    until(9.8);
    // The 4.6 s since the last check have room for two ticks at most when they are 4 s apart; at
    // the old pace there would be four or five.
    EXPECT_LE(aliveTotal() - after, 2) << "a fish every four seconds";
    for (auto& [key, list] : gm->zoneFishList)
        for (auto& fish : list) world::PoolManager::Despawn(*fish);
    // Emptying the sea does not change the interval by itself; it stays until the next look.
    EXPECT_FLOAT_EQ(zone.loopInterval, 4.0f);
    until(10.2);
    EXPECT_FLOAT_EQ(zone.loopInterval, 1.0f) << "the next look finds it empty";
}

// What opens the area is the stored record that its gate was broken, not the squid's level: level
// 3 with the gate whole spawns nothing, and level 1 with it broken does.
TEST_F(Zones, AnAreaBehindAGateSpawnsOnlyOnceTheGateIsBroken) {
    struct Case {
        const char* what;
        int squidLevel;
        bool gateBroken;
        bool spawns;
    };
    const Case cases[] = {
        {"a squid below the gate's level finds it shut", 2, false, false},
        {"a squid that could break it has yet to do so", 3, false, false},
        {"once broken the basin fills", 3, true, true},
        {"a gate broken by an earlier squid stays open", 1, true, true},
    };
    start({{"anchovy", 0}});
    for (const Case& c : cases) {
        gm->getSquidGen().current_level = c.squidLevel;
        // Written in both directions, because the preference lasts from one case to the next.
        gm->prefs().setInt(core::prefIsGateBreakKey(3), c.gateBroken ? 1 : 0);
        ZoneArea behind = area(0, 0, 10, -6);
        behind.gateLevel = 3;
        EXPECT_EQ(gm->makeFishFromZone(behind), c.spawns) << c.what;
        EXPECT_EQ(aliveTotal(), c.spawns ? 1 : 0) << c.what;
        for (auto& [key, list] : gm->zoneFishList)
            for (auto& fish : list) world::PoolManager::Despawn(*fish);
    }
    // The last case left gate 3 broken, so an area behind gate 5 staying empty shows that the
    // record is looked up by the area's own gate level.
    ZoneArea elsewhere = area(0, 0, 10, -6);
    elsewhere.gateLevel = 5;
    EXPECT_FALSE(gm->makeFishFromZone(elsewhere)) << "each area waits for its own gate";
}
