#include <gtest/gtest.h>

#include <spdlog/sinks/ringbuffer_sink.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/log.hpp"
#include "engine/scene.hpp"
#include "support/allocation_count.hpp"
#include "world/pool.hpp"
#include "world/pool_item.hpp"
#include "world/pool_manager.hpp"
#include "world/register_world.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using world::Pool;
using world::PoolManager;

namespace {

// Counts the messages its object receives.
class Listener : public engine::Component {
  public:
    // Tests read this with `at`, which throws for a message that was never heard, so a missing
    // message fails the test instead of reading as 0.
    std::map<std::string, int> heard;
    void onMessage(const std::string& name) override { ++heard[name]; }
};

// Collects what the development log receives while it lives.
class LogCapture {
  public:
    // The sink keeps the last 64 messages, so a test that logs more would count too few. The
    // pattern puts the level first on each line, which is what `count` looks for.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        sink_->set_pattern("%l %v");
        engine::addLogSink(sink_);
    }
    // The log would otherwise go on feeding this sink after the capture ends.
    ~LogCapture() { engine::removeLogSink(sink_); }
    // Copies would share one sink, and the first to be destroyed would end the capture for the
    // other.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines of `level` ("error", "warning") that contain `text`.
    int count(const std::string& level, const std::string& text = "") const {
        int n = 0;
        // The level must open the line and be followed by a space, so the word "error" inside a
        // warning's text does not count as an error.
        for (const std::string& line : sink_->last_formatted())
            if (line.starts_with(level + " ") && line.find(text) != std::string::npos) ++n;
        return n;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// Seconds per frame. Delays are tested a little before and a little after they end, with at least
// a frame to spare on each side.
constexpr float kFrame = 0.05f;

json withComponent(json object, json component) {
    // Works for an object without components too: indexing a missing key adds a null, which
    // `push_back` turns into an array. Both arguments are taken by value, so the caller's json
    // stays as it was.
    object["components"].push_back(std::move(component));
    return object;
}

class PoolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resources = std::make_shared<engine::Resources>(fs::path(SQUID_SOURCE_DIR) / "data");
        // An orb with a glowing child; both listen for the pool's messages.
        json glow = withComponent({{"name", "glow"}}, {{"type", "Listener"}});
        json orb = withComponent({{"name", "orb"}}, {{"type", "Listener"}});
        orb["children"] = json::array({glow});
        resources->putTemplate("Test/orb", orb);
        scene = makeScene(true);
    }
    void TearDown() override { scene.reset(); }

    // Components are registered before anything is built, since templates name them by type
    // string; Listener belongs to these tests and is added by hand. Without a manager the static
    // calls have to cope on their own. In `scene = makeScene(...)` the new scene is built before
    // the old one is destroyed, so for a moment both exist.
    std::unique_ptr<engine::Scene> makeScene(bool withManager) {
        auto s = std::make_unique<engine::Scene>(resources);
        world::registerWorldComponents(s->registry());
        s->registry().add<Listener>("Listener");
        if (withManager) s->createObject("PoolManager").add<PoolManager>();
        return s;
    }
    const engine::Template& templ(const std::string& path = "Test/orb") {
        return *resources->templ(path);
    }
    // A template with a PoolItem of the given fields.
    const engine::Template& itemTemplate(json fields) {
        // Each call replaces the template under the same path, so use the reference from the
        // latest call.
        fields["type"] = "PoolItem";
        resources->putTemplate("Test/item", withComponent({{"name", "item"}}, fields));
        return templ("Test/item");
    }
    engine::GameObject* spawn(engine::Vec2 pos = {}, engine::GameObject* parent = nullptr) {
        return PoolManager::Spawn(templ(), pos, 0.0f, parent);
    }
    // Needs an existing pool, from a spawn or `CreatePool`, since the result is dereferenced
    // unchecked.
    Pool& orbPool() { return *PoolManager::PoolFor(templ()); }
    void advance(float seconds) {
        // Adding 0.5 rounds to the nearest whole frame. A quotient such as 1.9 / 0.05 can land
        // just under 38, and plain truncation would then lose a frame.
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) scene->frame(kFrame);
    }
    // True only while the instance is out: once it waits in its pool, `GetPool` returns null for
    // it.
    bool handedOut(const engine::GameObject& obj) { return PoolManager::GetPool(obj) != nullptr; }

    // Shared by all scenes of a test, so a template cached here can meet the pools of more than
    // one scene.
    std::shared_ptr<engine::Resources> resources;
    std::unique_ptr<engine::Scene> scene;
};

}  // namespace

TEST_F(PoolTest, SpawningAnUnpooledTemplateMakesAnUncappedPoolWithoutPreload) {
    engine::GameObject* first = spawn();
    ASSERT_NE(first, nullptr);
    engine::GameObject* poolObj = scene->find("Pool orb");
    ASSERT_NE(poolObj, nullptr);
    EXPECT_EQ(poolObj->parent(), nullptr) << "the pool's object is a scene root";
    const Pool* pool = poolObj->get<Pool>();
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->preLoad, 0);
    EXPECT_FALSE(pool->limit);
    EXPECT_EQ(first->name(), "orb001");
    // Without a parent argument the instance sits under the pool's own object.
    EXPECT_EQ(first->parent(), poolObj);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(PoolManager::GetPool(*first), pool);
    EXPECT_EQ(spawn()->name(), "orb002");
}

TEST_F(PoolTest, SerialsHaveAtLeastThreeDigits) {
    PoolManager::CreatePool(templ(), 1000, false, 0);
    const Pool& pool = orbPool();
    const std::vector<engine::GameObject*> waiting = pool.waiting();
    ASSERT_EQ(waiting.size(), 1000u);
    struct Case {
        int serial;
        const char* name;
    };
    for (const Case& c : {Case{1, "orb001"}, Case{2, "orb002"}, Case{10, "orb010"},
                          Case{999, "orb999"}, Case{1000, "orb1000"}}) {
        const engine::GameObject& obj = *waiting[static_cast<std::size_t>(c.serial - 1)];
        EXPECT_EQ(obj.name(), c.name);
        EXPECT_FALSE(obj.activeSelf()) << c.name;
        EXPECT_EQ(obj.parent(), &pool.gameObject()) << c.name;
    }
}

TEST_F(PoolTest, PreloadedInstancesAreHandedOutBeforeNewOnesAreMade) {
    PoolManager::CreatePool(templ(), 3, false, 0);
    EXPECT_EQ(orbPool().totalCount(), 3);
    for (const char* name : {"orb001", "orb002", "orb003", "orb004"})
        EXPECT_EQ(spawn()->name(), name);
    EXPECT_EQ(orbPool().totalCount(), 4);
    EXPECT_TRUE(orbPool().waiting().empty());
}

// A template that names its pool's size has that many built ahead, one a frame after the
// pool is made, so later spawns up to that size build nothing in play.
TEST_F(PoolTest, APoolBuildsItsTemplatesSizeAheadOneAFrame) {
    json orb = templ().root;
    orb["poolSize"] = 3;
    // Replaced before the first spawn, because the size has to be in the template when the pool is
    // made.
    resources->putTemplate("Test/orb", orb);
    ASSERT_NE(spawn(), nullptr);
    struct Step {
        int frames;
        int made;
    };
    // The spawn itself makes the first orb and counts towards the size. The next two frames add
    // one each, which reaches 3, and five more frames add nothing.
    for (const Step& s : {Step{0, 1}, Step{1, 2}, Step{1, 3}, Step{5, 3}}) {
        for (int i = 0; i < s.frames; ++i) scene->frame(kFrame);
        EXPECT_EQ(orbPool().totalCount(), s.made) << "after " << s.frames << " more frames";
    }
    EXPECT_EQ(spawn()->name(), "orb002");
    EXPECT_EQ(spawn()->name(), "orb003");
    EXPECT_EQ(orbPool().totalCount(), 3) << "the spawns took what was built ahead";
    EXPECT_EQ(spawn()->name(), "orb004") << "past its size the pool still grows";
    scene->frame(kFrame);
    // The pool has outgrown its size, so a further frame builds nothing ahead.
    EXPECT_EQ(orbPool().totalCount(), 4);
}

// Once a pool has made its instances, handing all of them out and giving them back, in
// any order and for the first time too, touches the heap no more: whether they were
// preloaded, built ahead or made by spawns.
TEST_F(PoolTest, HandingOutAndGivingBackMadeInstancesAllocatesNothing) {
    constexpr int kCount = 6;
    struct Case {
        const char* name;
        int preLoad;
        int poolSize;
        // The built-ahead case needs one spawn to bring its pool into being; the other five
        // instances then come from the frames that follow.
        int madeBySpawns;
    };
    for (const Case& c : {Case{"preloaded", kCount, 0, 0}, Case{"built ahead", 0, kCount, 1},
                          Case{"made by spawns", 0, 0, kCount}}) {
        SCOPED_TRACE(c.name);
        scene = makeScene(true);
        // A plain orb: the listeners' first messages would allocate on their own.
        resources->putTemplate("Test/orb", {{"name", "orb"}, {"poolSize", c.poolSize}});
        if (c.preLoad > 0) PoolManager::CreatePool(templ(), c.preLoad, false, 0);
        std::vector<engine::GameObject*> out;
        // Reserved up front, so that filling the vector inside the measured part does not allocate
        // and spoil the count.
        out.reserve(kCount);
        for (int i = 0; i < c.madeBySpawns; ++i) out.push_back(spawn());
        // Twenty frames, more than the five needed to build the rest ahead at one a frame.
        advance(1.0f);
        ASSERT_EQ(orbPool().totalCount(), kCount);

        const std::uint64_t before = test_support::allocationsOnThisThread();
        // When all instances were preloaded, `out` is still empty in the first round, so the round
        // begins with their first handing out. In the spawned case it begins with their first
        // give-back. `clear` keeps the vector's capacity, so the refill stays free of allocation.
        for (int round = 0; round < 2; ++round) {
            for (engine::GameObject* obj : out) PoolManager::Despawn(*obj);
            out.clear();
            for (int i = 0; i < kCount; ++i) out.push_back(spawn());
            // Given back in another order than handed out.
            std::swap(out[0], out[3]);
            std::swap(out[1], out[5]);
        }
        for (engine::GameObject* obj : out) PoolManager::Despawn(*obj);
        EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
        EXPECT_EQ(orbPool().totalCount(), kCount);
    }
}

// A spawn or a give-back costs the pool a constant amount of bookkeeping however many
// instances are out: with three thousand out, a spawn and a give-back still visit a few
// list entries each (counted over the pool's life, so its rare clean-ups are shared out),
// also when some are destroyed elsewhere meanwhile.
TEST_F(PoolTest, BookkeepingAStepStaysTheSameHoweverManyAreOut) {
    constexpr int kFew = 300;
    constexpr int kMany = 3000;
    // A plain orb: what its listeners do is not the pool's work.
    resources->putTemplate("Test/orb", {{"name", "orb"}});
    for (const bool someDestroyed : {false, true}) {
        SCOPED_TRACE(someDestroyed ? "some destroyed elsewhere" : "all kept");
        scene = makeScene(true);
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < kMany; ++i) out.push_back(spawn());
        scene->frame(kFrame);
        // Counted from the pool's start: clean-ups are rare and big, a spawn's share small.
        int steps = kMany;
        // Given back from the middle out, then taken again: every list is walked if any is.
        for (int round = 0; round < 3; ++round) {
            for (int i = 0; i < kFew; ++i) {
                engine::GameObject*& obj =
                    out[static_cast<std::size_t>((kMany / 2 + 37 * i) % kMany)];
                if (someDestroyed && i % 10 == 0) {
                    obj->destroy();
                    scene->frame(kFrame);
                    obj = spawn();
                    ++steps;
                    continue;
                }
                PoolManager::Despawn(*obj);
                obj = spawn();
                steps += 2;
            }
        }
        const double perStep = static_cast<double>(orbPool().work()) / steps;
        EXPECT_LE(perStep, 10.0) << "list entries visited a spawn or give-back, " << kMany
                                 << " out";
        EXPECT_EQ(orbPool().handedOutCount(), kMany);
    }
}

// The same when instances live elsewhere while out, as floating numbers live under the
// interface: the pool's object takes all of them back at once, more than it ever held,
// without growing its list of children.
TEST_F(PoolTest, InstancesKeptElsewhereComeBackWithoutAllocating) {
    constexpr int kCount = 8;
    resources->putTemplate("Test/orb", {{"name", "orb"}});
    engine::GameObject& canvas = scene->createObject("canvas");
    canvas.reserveChildren(kCount);
    std::vector<engine::GameObject*> out;
    for (int i = 0; i < kCount; ++i) {
        out.push_back(spawn());
        out.back()->setParent(&canvas, false);
    }
    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (int round = 0; round < 3; ++round) {
        for (engine::GameObject* obj : out) PoolManager::Despawn(*obj);
        for (engine::GameObject*& obj : out) {
            obj = spawn();
            obj->setParent(&canvas, false);
        }
    }
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(canvas.childCount(), static_cast<std::size_t>(kCount));
}

TEST_F(PoolTest, AnInstanceLetGoOfUnderTheRootCostsItsFirstFrameThereNothing) {
    // A carried drop is let go of under the root; the scene's lists of its tree were made
    // with the instance, not in the frame it first stands there.
    scene->sceneRoot().reserveChildren(scene->roots().size() + 4);
    engine::GameObject* orb = spawn();
    advance(0.1f);
    const std::uint64_t before = test_support::allocationsOnThisThread();
    orb->setParent(nullptr, true);
    scene->frame(kFrame);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(orb->parent(), nullptr);
    EXPECT_TRUE(orb->activeInHierarchy());
}

TEST_F(PoolTest, TheOldestGivenBackInstanceIsReusedFirst) {
    engine::GameObject* a = spawn();
    engine::GameObject* b = spawn();
    spawn();
    // Given back as b, then a, and handed out in that same order: a queue, not a stack. The third
    // orb stays out, so only these two are waiting.
    PoolManager::Despawn(*b);
    PoolManager::Despawn(*a);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(spawn(), b);
    EXPECT_EQ(spawn(), a);
    EXPECT_EQ(spawn()->name(), "orb004") << "nothing waiting: a new one";
}

TEST_F(PoolTest, ACapRefusesOnlyNewInstances) {
    struct Case {
        const char* what;
        int preLoad;
        bool limit;
        int maxCount;
        int spawns;
        int handedOut;
    };
    for (const Case& c : {Case{"exhausted cap", 0, true, 2, 3, 2},
                          Case{"waiting instances beyond the cap", 3, true, 2, 3, 3},
                          Case{"a cap of zero", 0, true, 0, 1, 0},
                          Case{"no limit ignores maxCount", 0, false, 0, 3, 3}}) {
        scene = makeScene(true);
        PoolManager::CreatePool(templ(), c.preLoad, c.limit, c.maxCount);
        int got = 0;
        for (int i = 0; i < c.spawns; ++i) got += spawn() ? 1 : 0;
        EXPECT_EQ(got, c.handedOut) << c.what;
        EXPECT_EQ(orbPool().handedOutCount(), c.handedOut) << c.what;
        EXPECT_EQ(orbPool().totalCount(), std::max(c.preLoad, c.handedOut)) << c.what;
    }
}

TEST_F(PoolTest, GivingBackWhatNoPoolHandedOutDoesNothingAndSaysNothing) {
    const LogCapture log;
    engine::GameObject& stray = scene->createObject("stray");
    engine::GameObject* orb = spawn();
    PoolManager::Despawn(*orb);
    PoolManager::Despawn(*orb);  // a second give-back
    PoolManager::Despawn(stray);
    EXPECT_TRUE(stray.activeSelf());
    EXPECT_EQ(stray.parent(), nullptr);
    EXPECT_EQ(orbPool().waiting().size(), 1u);
    EXPECT_EQ(log.count("warning") + log.count("error"), 0);

    // Asked directly, the pool itself reports the stranger.
    orbPool().Despawn(stray);
    EXPECT_EQ(log.count("warning", "Can't despawn - Instance not found: stray in Pool Pool orb"),
              1);
    EXPECT_TRUE(stray.activeSelf());
}

TEST_F(PoolTest, SpawnAndGiveBackMessagesReachTheObjectAndItsChildren) {
    engine::GameObject* orb = spawn();
    // These references stay good after the give-back, because the pool only deactivates the orb
    // and keeps it.
    Listener& root = *orb->get<Listener>();
    Listener& glow = *orb->find("glow")->get<Listener>();
    for (const Listener* l : {&root, &glow}) EXPECT_EQ(l->heard.at("OnSpawn"), 1);
    PoolManager::Despawn(*orb);
    for (const Listener* l : {&root, &glow}) {
        EXPECT_EQ(l->heard.at("OnDespawn"), 1) << "sent before the object is deactivated";
        EXPECT_EQ(l->heard.at("OnSpawn"), 1);
    }
    // The one waiting orb is used again, so the same `glow` hears its second spawn.
    spawn();
    EXPECT_EQ(glow.heard.at("OnSpawn"), 2);
}

TEST_F(PoolTest, AnObjectSpawnedUnderAParentEndsUnderThePoolWithItsWorldPose) {
    engine::GameObject& parent = scene->createObject("reef");
    // Offset, turned and scaled, so that mixing up local and world space shows. Read as local to
    // this parent, (3, 4) would end at about (8.6, 7.9).
    parent.setLocal({{10.0f, -2.0f}, 45.0f, {2.0f, 2.0f}});
    // The second pass gets the orb given back at the end of the first, which takes the path for
    // reused instances.
    for (const char* use : {"new instance", "reused instance"}) {
        engine::GameObject* orb = PoolManager::Spawn(templ(), {3.0f, 4.0f}, 30.0f, &parent);
        ASSERT_NE(orb, nullptr) << use;
        EXPECT_EQ(orb->parent(), &orbPool().gameObject()) << use;
        EXPECT_NEAR(orb->position().x, 3.0f, 1e-4f) << use;
        EXPECT_NEAR(orb->position().y, 4.0f, 1e-4f) << use;
        EXPECT_NEAR(orb->rotation(), 30.0f, 1e-4f) << use;
        PoolManager::Despawn(*orb);
    }
    EXPECT_EQ(parent.childCount(), 0u);
}

TEST_F(PoolTest, ATimedGiveBackCountsGameTime) {
    engine::GameObject* orb = spawn();
    PoolManager::Despawn(*orb, 2.0f);
    scene->clock().timeScale = 0.0f;
    advance(5.0f);
    EXPECT_TRUE(handedOut(*orb)) << "paused game time does not run the delay";
    scene->clock().timeScale = 1.0f;
    advance(1.9f);
    EXPECT_TRUE(handedOut(*orb));
    advance(0.2f);
    EXPECT_FALSE(handedOut(*orb));
    EXPECT_FALSE(orb->activeSelf());
    EXPECT_EQ(orbPool().waiting().size(), 1u);
}

TEST_F(PoolTest, ATimedGiveBackNeverEndsALaterUse) {
    for (const bool sameFrame : {false, true}) {
        scene = makeScene(true);
        engine::GameObject* orb = spawn();
        // Due at 2 s. The orb is given back by hand at 1 s and spawned again, and the run to 3 s
        // passes the old due time during the new use.
        PoolManager::Despawn(*orb, 2.0f);
        advance(1.0f);
        PoolManager::Despawn(*orb);
        // Skipping this frame puts the give-back and the new spawn in one frame, so a timer can't
        // tell the two uses apart by the frame number.
        if (!sameFrame) scene->frame(kFrame);
        ASSERT_EQ(spawn(), orb) << "the same instance comes back";
        advance(2.0f);
        EXPECT_TRUE(handedOut(*orb))
            << (sameFrame ? "respawned in the same frame" : "a frame later");
        EXPECT_TRUE(orb->activeSelf());
    }
}

TEST_F(PoolTest, APoolItemGivesItselfBackAfterItsDelayOnEverySpawn) {
    const engine::Template& item = itemTemplate({{"deSpawnDelay", 1.0f}});
    // The second pass gets the same item001 and needs a delay of its own. A timer started only
    // when the object is first made would leave it out for good.
    for (int use = 0; use < 2; ++use) {
        engine::GameObject* obj = PoolManager::Spawn(item, {}, 0.0f, nullptr);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(obj->name(), "item001");
        advance(0.9f);
        EXPECT_TRUE(handedOut(*obj)) << use;
        advance(0.2f);
        EXPECT_FALSE(handedOut(*obj)) << use;
    }
}

TEST_F(PoolTest, APoolItemAboveItsHeightGivesItselfBackAtTheNextStep) {
    struct Case {
        bool isDespawnYpos;
        float y;
        bool givenBack;
    };
    // Just below and just above the height of 5, then well above it with the switch off, where the
    // height must not matter.
    for (const Case& c :
         {Case{true, 4.9f, false}, Case{true, 5.1f, true}, Case{false, 6.0f, false}}) {
        scene = makeScene(true);
        const engine::Template& item =
            itemTemplate({{"isDespawnYpos", c.isDespawnYpos}, {"deSpawnYpos", 5.0f}});
        engine::GameObject* obj = PoolManager::Spawn(item, {0.0f, c.y}, 0.0f, nullptr);
        scene->frame(kFrame);
        EXPECT_EQ(!handedOut(*obj), c.givenBack) << c.y << " " << c.isDespawnYpos;
    }
}

TEST_F(PoolTest, RegistrationConflictsAreLoggedAndTheFirstPoolStays) {
    const LogCapture log;
    PoolManager::CreatePool(templ(), 2, false, 0);
    Pool* first = PoolManager::PoolFor(templ());
    // Each setting differs from the first call's 2, false and 0, so if any of them replaced the
    // old ones, the checks at the end would show it.
    PoolManager::CreatePool(templ(), 5, true, 1);
    EXPECT_EQ(log.count("error", "orb"), 1);

    Pool& loose = scene->createObject("Loose").add<Pool>();
    PoolManager::Add(loose);
    EXPECT_EQ(log.count("error", "Loose"), 1) << "no template";
    // With a template the pool gets past the first error and meets the second: that template
    // already has a pool. The capture keeps earlier lines, so the count for "orb" rises to 2.
    loose.templ = &templ();
    PoolManager::Add(loose);
    EXPECT_EQ(log.count("error", "orb"), 2);

    EXPECT_EQ(PoolManager::PoolFor(templ()), first);
    EXPECT_EQ(first->preLoad, 2);
    EXPECT_FALSE(first->limit);
    EXPECT_EQ(first->totalCount(), 2);
    int poolObjects = 0;
    // Counts the roots by name, because `find` returns a single object and would hide a second
    // pool.
    for (const auto& root : scene->roots()) poolObjects += root->name() == "Pool orb" ? 1 : 0;
    EXPECT_EQ(poolObjects, 1);
}

TEST_F(PoolTest, InstancesDestroyedBySomeoneElseAreDropped) {
    PoolManager::CreatePool(templ(), 2, false, 0);
    engine::GameObject* waitingVictim = orbPool().waiting().front();
    engine::GameObject* survivor = orbPool().waiting().back();
    waitingVictim->destroy();
    engine::GameObject* out = spawn();
    EXPECT_EQ(out, survivor) << "one queued for destruction is never handed out";
    engine::GameObject& holder = scene->createObject("holder");
    out->setParent(&holder);
    holder.destroy();  // takes the handed-out instance with it
    scene->frame(kFrame);
    EXPECT_EQ(orbPool().totalCount(), 0);
    engine::GameObject* fresh = spawn();
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(PoolManager::GetPool(*fresh), &orbPool());
    EXPECT_EQ(orbPool().handedOutCount(), 1);
}

TEST_F(PoolTest, ATornDownSceneLeavesNoPoolBehind) {
    for (const bool withManager : {true, false}) {
        scene = makeScene(withManager);
        engine::GameObject& anchor = scene->createObject("anchor");
        ASSERT_NE(spawn({}, &anchor), nullptr);
        // Still pending when the scene ends. Running the next scene for 6 s goes past its 5 s, so
        // a timer that survived would show by taking the new orb back.
        PoolManager::Despawn(*spawn({}, &anchor), 5.0f);  // a pending timed give-back too
        scene.reset();

        // The next scene, on the same cached template, gets a pool of its own.
        scene = makeScene(false);
        engine::GameObject& next = scene->createObject("anchor");
        // With no manager here, the parent is the one argument that belongs to the new scene. The
        // checks below make sure that the orb and its pool land there, with numbering from 001
        // again.
        engine::GameObject* obj = spawn({}, &next);
        ASSERT_NE(obj, nullptr);
        EXPECT_EQ(&obj->scene(), scene.get());
        EXPECT_EQ(obj->name(), "orb001");
        EXPECT_NE(scene->find("Pool orb"), nullptr);
        advance(6.0f);
        EXPECT_TRUE(handedOut(*obj));
        scene.reset();
    }
    scene = makeScene(true);
}

TEST_F(PoolTest, DestroyingTheManagersObjectEmptiesTheRegistry) {
    ASSERT_NE(spawn(), nullptr);
    scene->find("PoolManager")->destroy();
    // The frame carries out the queued destruction; until then the old manager would still be
    // there when the new one is added.
    scene->frame(kFrame);
    scene->createObject("PoolManager").add<PoolManager>();
    engine::GameObject* obj = spawn();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->name(), "orb001") << "a fresh pool";
    int poolObjects = 0;
    for (const auto& root : scene->roots()) poolObjects += root->name() == "Pool orb" ? 1 : 0;
    // The first pool's object stays in the scene, only no longer known to the registry, so the new
    // pool's object stands beside it. The old pool would have named its next orb orb002.
    EXPECT_EQ(poolObjects, 2);
}

TEST_F(PoolTest, APoolPlacedInASceneServesItsTemplateWithoutAManager) {
    scene = makeScene(false);
    const json placed = withComponent({{"name", "Orbs"}}, {{"type", "Pool"},
                                                           {"template", "Test/orb"},
                                                           {"preLoad", 2},
                                                           {"limit", true},
                                                           {"maxCount", 3}});
    engine::GameObject* poolObj = scene->build(placed, nullptr, "test scene");
    ASSERT_NE(poolObj, nullptr);
    Pool* pool = poolObj->get<Pool>();
    ASSERT_EQ(PoolManager::PoolFor(templ()), pool);
    EXPECT_EQ(pool->waiting().size(), 2u);
    EXPECT_EQ(pool->waiting().back()->name(), "orb002");
    EXPECT_TRUE(pool->limit);
    EXPECT_EQ(pool->maxCount, 3);

    scene->createObject("PoolManager").add<PoolManager>();  // wakes later; keeps the pool
    engine::GameObject* obj = spawn();
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->parent(), poolObj);
    EXPECT_EQ(scene->find("Pool orb"), nullptr);
}

// The templates a manager names as ready have their pools from the scene's build, each
// building its template's size ahead in the first frames; a pool already there (placed in
// the scene) is kept, and the first spawns in play take what was built and build nothing.
TEST_F(PoolTest, AManagerReadiesThePoolsItNamesAsTheSceneIsBuilt) {
    scene = makeScene(false);
    resources->putTemplate("Test/orb", {{"name", "orb"}, {"poolSize", 3}});
    resources->putTemplate("Test/coin", {{"name", "coin"}, {"poolSize", 2}});
    const json placed = withComponent(
        {{"name", "Coins"}}, {{"type", "Pool"}, {"template", "Test/coin"}, {"preLoad", 1}});
    ASSERT_NE(scene->build(placed, nullptr, "test scene"), nullptr);
    const json manager = withComponent(
        {{"name", "PoolManager"}}, {{"type", "PoolManager"}, {"ready", {"Test/orb", "Test/coin"}}});
    ASSERT_NE(scene->build(manager, nullptr, "test scene"), nullptr);

    ASSERT_NE(PoolManager::PoolFor(templ()), nullptr) << "made as the scene was built";
    EXPECT_EQ(orbPool().totalCount(), 0) << "nothing built in the scene's build itself";
    EXPECT_EQ(PoolManager::PoolFor(templ("Test/coin"))->gameObject().name(), "Coins");
    advance(1.0f);
    EXPECT_EQ(orbPool().totalCount(), 3);
    EXPECT_EQ(PoolManager::PoolFor(templ("Test/coin"))->totalCount(), 1)
        << "the placed pool keeps its own preload";

    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (const char* name : {"orb001", "orb002", "orb003"}) EXPECT_EQ(spawn()->name(), name);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(orbPool().totalCount(), 3);
}

// Pools that build ahead take turns: however many there are, a frame builds one instance,
// so the sea's first frame does not build the first of every pool; all fill in the end.
TEST_F(PoolTest, PoolsBuildingAheadTakeTurnsOneInstanceAFrame) {
    scene = makeScene(false);
    resources->putTemplate("Test/orb", {{"name", "orb"}, {"poolSize", 3}});
    resources->putTemplate("Test/coin", {{"name", "coin"}, {"poolSize", 2}});
    resources->putTemplate("Test/gem", {{"name", "gem"}, {"poolSize", 1}});
    const json manager =
        withComponent({{"name", "PoolManager"}},
                      {{"type", "PoolManager"}, {"ready", {"Test/orb", "Test/coin", "Test/gem"}}});
    ASSERT_NE(scene->build(manager, nullptr, "test scene"), nullptr);
    const auto made = [&] {
        int n = 0;
        for (const char* path : {"Test/orb", "Test/coin", "Test/gem"})
            n += PoolManager::PoolFor(templ(path))->totalCount();
        return n;
    };
    for (int frame = 1; frame <= 6; ++frame) {
        scene->frame(kFrame);
        EXPECT_EQ(made(), frame) << "after frame " << frame;
    }
    advance(1.0f);
    EXPECT_EQ(PoolManager::PoolFor(templ("Test/orb"))->totalCount(), 3);
    EXPECT_EQ(PoolManager::PoolFor(templ("Test/coin"))->totalCount(), 2);
    EXPECT_EQ(PoolManager::PoolFor(templ("Test/gem"))->totalCount(), 1);
}

// Every instance of a pool may be given back on a timer at once (floating numbers, bubbles):
// the pool has room for all those timers from when it built the instances, so the first
// time play gives them all back that way costs no heap.
TEST_F(PoolTest, TimedGiveBacksOfEveryInstanceAtOnceGrowNothing) {
    constexpr int kCount = 8;
    const auto timedRound = [&](const engine::Template& t) {
        std::vector<engine::GameObject*> out;
        for (int i = 0; i < kCount; ++i) out.push_back(PoolManager::Spawn(t, {}, 0.0f, nullptr));
        const std::uint64_t before = test_support::allocationsOnThisThread();
        for (engine::GameObject* obj : out) PoolManager::Despawn(*obj, 0.2f);
        const std::uint64_t grown = test_support::allocationsOnThisThread() - before;
        advance(0.5f);
        for (const engine::GameObject* obj : out) EXPECT_FALSE(obj->activeSelf());
        return grown;
    };
    PoolManager::CreatePool(templ(), kCount, false, 0);
    EXPECT_EQ(timedRound(templ()), 0u);
    EXPECT_EQ(timedRound(templ()), 0u) << "and again, with every instance out once before";
}
