#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "adapters/paths.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "support/still_squid.hpp"
#include "world/pool_manager.hpp"
#include "world/register_world.hpp"

namespace sea_test {

using test_support::StillSquid;

// A small sea: the real balance tables, a game controller on a fresh save folder, the
// object pool and a squid that does not move. Frames are one physics step long.
class SeaScene : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        saveDir = std::filesystem::temp_directory_path() /
                  ("squid-sea-" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        adapters::setDataFolder(saveDir);
        resources =
            std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data");
        resources->putTemplate("Test/squid",
                               {{"name", "squid"}, {"components", {{{"type", "StillSquid"}}}}});
        startScene();
    }
    void TearDown() override {
        scene.reset();
        adapters::resetDataFolder();
        std::filesystem::remove_all(saveDir);
    }

    // A fresh scene on the same save folder, as after a restart of the game.
    void startScene() {
        scene.reset();
        scene = std::make_unique<engine::Scene>(resources, 7);
        world::registerWorldComponents(scene->registry());
        scene->registry().add<StillSquid>("StillSquid");
        scene->createObject("Main Camera").add<engine::Camera>();
        scene->createObject("PoolManager").add<world::PoolManager>();
        gm = &scene->createObject("GameManager").add<core::GameManager>();
        gm->squidInGameTemplate = "Test/squid";
        scene->frame(kStep);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        ASSERT_NE(gm->getSquidInGame(), nullptr);
    }

    engine::GameObject& squid() { return gm->getSquidInGame()->gameObject(); }

    void run(float seconds) {
        for (float t = 0.0f; t < seconds - 1e-4f; t += kStep) scene->frame(kStep);
    }

    // Takes an instance of a template from the pool.
    engine::GameObject& spawn(const std::string& path, engine::Vec2 at) {
        const auto templ = gm->resourceTemplateLoad(path);
        EXPECT_TRUE(templ) << path;
        engine::GameObject* obj = world::PoolManager::Spawn(*templ, at, 0.0f, nullptr);
        EXPECT_NE(obj, nullptr) << path;
        return *obj;
    }

    // A stretch of sea floor: a trigger box tagged "floor".
    engine::GameObject& floorAt(engine::Vec2 center, engine::Vec2 size) {
        engine::GameObject& floor = scene->createObject("floor");
        floor.setTag("floor");
        floor.setLayer(engine::Layers::index("floor"));
        floor.setPosition(center);
        auto& box = floor.add<engine::BoxCollider2D>();
        box.setSize(size);
        box.setTrigger(true);
        return floor;
    }

    // Active components of a kind anywhere in the scene.
    template <class T>
    std::size_t countActive() const {
        return scene->activeComponents<T>().size();
    }

    std::filesystem::path saveDir;
    std::shared_ptr<engine::Resources> resources;
    std::unique_ptr<engine::Scene> scene;
    core::GameManager* gm = nullptr;
};

}  // namespace sea_test
