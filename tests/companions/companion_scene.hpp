/*
 * Gives the companion tests a small running game whose surroundings are predictable. SetUp points
 * the data folder at a temporary directory, loads the real data and adds a squid template, and
 * startScene builds the objects and runs one frame so that the game manager initialises. Tests
 * then place the squid and the drops, advance time with run and read what TestSquid and
 * RecordingUi noted down. The scene owns the objects, so gm, ui and turtleObj are valid until the
 * next startScene, which points them at the new ones.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "adapters/paths.hpp"
#include "avatar/register_avatar.hpp"
#include "companions/register_companions.hpp"
#include "companions/turtle_in_game.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "support/temp_dir.hpp"
#include "world/eatable_in_game.hpp"
#include "world/pool_manager.hpp"
#include "world/register_world.hpp"

namespace companion_test {

// A squid that stands where a test puts it, swims at a set speed and swallows at once
// what a pet hands it.
class TestSquid : public core::SquidAvatar {
  public:
    void init() override {}
    bool refresh() override { return true; }
    void appendLongLegUnit(int) override {}
    void releaseAll() override {}
    float getSpeed() const override { return speed; }
    // The tag is noted before deSpawn() gives the drop up, and anything without an EatableInGame
    // is ignored and leaves no entry.
    void eatFromPet(engine::Component& eatable) override {
        auto* eig = dynamic_cast<world::EatableInGame*>(&eatable);
        if (!eig) return;
        fed.push_back(eig->gameObject().tag());
        eig->deSpawn();
    }

    // In units per second; tests change it to work out how far a pet should swim.
    float speed = 4.0f;
    std::vector<std::string> fed;
};

// An interface that records the reward box and the calendar.
class RecordingUi final : public engine::Component, public core::UiController {
  public:
    void init() override {}
    // Cut scenes and the tutorial finish within the call itself, so a flow that waits for one goes
    // straight on and needs no frames.
    void hideCutScene(float, core::Done done) override { finish(done); }
    void showIntroCutScene(core::Done done) override { finish(done); }
    void showTutorial(const std::string&, core::Done done) override { finish(done); }
    void showLvUpCutScene(int, core::Done done) override { finish(done); }
    void refreshTopExp() override {}
    void refreshTopGene() override {}
    void refreshTopLevel() override {}
    void refreshTopCoin() override {}
    void refreshBuff() override {}
    void refreshBoostBtn() override {}
    void refreshAdsOkBtnText(bool) override {}
    void refreshPetItems() override { ++petItems; }
    void refreshFishBookItems() override {}
    void setMsg(const std::string&) override {}
    void soundUseCoin() override {}
    void soundTurtleReward() override { ++rewardSounds; }
    // Openings alone are recorded: a call with flag false closes the box and leaves the list as it
    // was. The notice and the calendar below follow the same rule.
    void toggleBox(bool flag, const std::string& type, int value, int count) override {
        if (flag) boxes.push_back({type, value, count});
    }
    void toggleHalloween(bool flag) override {
        if (flag) ++halloweenNotices;
    }
    void toggleAtt(bool flag, const std::string& openKey) override {
        if (flag) calendars.push_back(openKey);
    }

    struct Box {
        std::string type;
        int value = 0, count = 0;
    };
    std::vector<Box> boxes;
    std::vector<std::string> calendars;
    int petItems = 0, rewardSounds = 0, halloweenNotices = 0;

  private:
    // A callback may be empty, so it is tested before the call.
    static void finish(const core::Done& done) {
        if (done) done();
    }
};

// A small sea with the real tables, templates and pets: the game controller on a fresh save
// folder, the pool, a recording interface, a squid that only stands and the turtle. Frames
// are one physics step long.
class CompanionScene : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    // The data folder is set before the scene exists, so the manager starts on the empty folder.
    // The squid template goes into resources, which outlive a scene, so a restart finds it again
    // without adding it twice.
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-companions");
        adapters::setDataFolder(saveDir);
        resources =
            std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data");
        // The type text must match the name under which startScene registers TestSquid.
        resources->putTemplate("Test/squid",
                               {{"name", "squid"}, {"components", {{{"type", "TestSquid"}}}}});
        startScene();
    }
    // The scene is destroyed while its data folder is still set and on disk; the folder is reset
    // and deleted afterwards.
    void TearDown() override {
        scene.reset();
        adapters::resetDataFolder();
        std::filesystem::remove_all(saveDir);
    }

    // A fresh scene on the same save folder, as after a restart of the game.
    void startScene() {
        // The old scene ends before the new one is built, so references a test took from it, such
        // as a pet or the squid, must not be used after this call.
        scene.reset();
        scene = std::make_unique<engine::Scene>(resources, 11);
        world::registerWorldComponents(scene->registry());
        companions::registerCompanionComponents(scene->registry());
        avatar::registerAvatarComponents(scene->registry());  // the looks' frame swaps
        scene->registry().add<TestSquid>("TestSquid");
        scene->createObject("Main Camera").add<engine::Camera>();
        scene->createObject("PoolManager").add<world::PoolManager>();
        ui = &scene->createObject("layeredUI").add<RecordingUi>();
        makeTurtle();
        gm = &scene->createObject("GameManager").add<core::GameManager>();
        gm->squidInGameTemplate = "Test/squid";
        // One frame has to pass before the checks, as the squid is asked for right after it. A
        // failed ASSERT here leaves startScene alone, not the test that called it.
        scene->frame(kStep);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        ASSERT_NE(gm->getSquidInGame(), nullptr);
    }

    // Looked up on each call, so it follows the manager to a new squid after a restart. The cast
    // relies on squidInGameTemplate naming the test template.
    TestSquid& squid() { return *dynamic_cast<TestSquid*>(gm->getSquidInGame()); }
    float range() {
        return gm->data().getCurrentSquidTier(gm->squidGeneration.current_tier)->range;
    }

    void run(float seconds) {
        // The small margin absorbs rounding in the summed time: run(0.2f) should give ten frames,
        // and a sum that ends a hair under 0.2 would otherwise add an eleventh.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) scene->frame(kStep);
    }

    // A drop from the pool, set up as a reward worth 1 and resting where it is put.
    engine::GameObject& drop(const std::string& path, engine::Vec2 at) {
        const auto templ = gm->resourceTemplateLoad(path);
        EXPECT_TRUE(templ) << path;
        engine::GameObject* obj = world::PoolManager::Spawn(*templ, at, 0.0f, nullptr);
        EXPECT_NE(obj, nullptr) << path;
        obj->get<core::RewardDrop>()->initReward(1);
        // Comes last, so the body type and position set here override whatever spawning and
        // initReward() left.
        rest(*obj, at);
        return *obj;
    }
    // A kinematic body is not moved by gravity or forces, so the distances a test sets up hold.
    static void rest(engine::GameObject& obj, engine::Vec2 at) {
        auto* body = obj.get<engine::Rigidbody2D>();
        body->setBodyType(engine::BodyType::Kinematic);
        obj.setPosition(at);
    }

    companions::TurtleInGame& turtle() { return *turtleObj->get<companions::TurtleInGame>(); }

    std::filesystem::path saveDir;
    std::shared_ptr<engine::Resources> resources;
    std::unique_ptr<engine::Scene> scene;
    core::GameManager* gm = nullptr;
    RecordingUi* ui = nullptr;
    engine::GameObject* turtleObj = nullptr;

  private:
    void makeTurtle() {
        engine::GameObject& t = scene->createObject("Turtle");
        t.setTag("turtle");
        t.setLayer(engine::Layers::index("fish"));
        t.add<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
        auto& circle = t.add<engine::CircleCollider2D>();
        circle.setRadius(0.8f);
        circle.setTrigger(true);
        t.add<companions::TurtleInGame>();
        engine::GameObject& render = scene->createObject("render");
        render.setParent(&t, false);
        render.add<engine::SpriteRenderer>();
        // The turtle is inactive between passes, so the tests keep this pointer instead of
        // searching for it.
        turtleObj = &t;
    }
};

}  // namespace companion_test
