#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "adapters/paths.hpp"
#include "avatar/register_avatar.hpp"
#include "avatar/squid_in_game.hpp"
#include "core/game_manager.hpp"
#include "engine/layers.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "support/temp_dir.hpp"
#include "world/eatable_in_game.hpp"
#include "world/register_world.hpp"

namespace avatar_test {

inline constexpr float kStep = engine::Clock::kFixedStep;

// Anything the squid may eat, with nothing of a real kind's own behaviour.
class Food final : public world::EatableInGame {
  public:
    bool dmg(float) override { return true; }
    float kill(int) override { return 0.0f; }
    void setUp(const std::string& type) { initEatable(type, false); }
};

// A scene with the real balance tables and squid templates, a camera and the game
// controller on a fresh save folder; the controller's first frame builds the squid.
// Fixtures add scene objects or settings of their own before that frame.
class SquidScene : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-avatar");
        adapters::setDataFolder(saveDir);
        engine::Layers::reset();
        for (const char* layer : {"squid", "leg", "fish", "floor", "pet"})
            engine::Layers::index(layer);
        const int leg = engine::Layers::find("leg");
        engine::Layers::setCollision(leg, leg, false);
        engine::Layers::setCollision(leg, engine::Layers::find("squid"), false);
        scene = std::make_unique<engine::Scene>(
            std::make_shared<engine::Resources>(std::filesystem::path(SQUID_SOURCE_DIR) / "data"));
        scene->physics().setGravity({0.0f, -9.81f});
        avatar::registerAvatarComponents(scene->registry());
        world::registerWorldComponents(scene->registry());
        scene->createObject("Main Camera").add<engine::Camera>();
        addSceneObjects();
        gm = &scene->createObject("GameManager").add<core::GameManager>();
        configure(*gm);
        scene->frame(kStep);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
    }
    void TearDown() override {
        scene.reset();
        engine::Layers::reset();
        adapters::resetDataFolder();
        std::filesystem::remove_all(saveDir);
    }
    virtual void addSceneObjects() {}
    virtual void configure(core::GameManager&) {}

    avatar::SquidInGame& squid() const {
        return *dynamic_cast<avatar::SquidInGame*>(gm->getSquidInGame());
    }
    // A new squid for the progress record and tables as they are now (as after breeding).
    avatar::SquidInGame& respawn() {
        gm->setSquid();
        scene->flushDestroys();
        return squid();
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) scene->frame(kStep);
    }
    void seconds(float s) { steps(static_cast<int>(s / kStep + 0.5f)); }

    std::filesystem::path saveDir;
    std::unique_ptr<engine::Scene> scene;
    core::GameManager* gm = nullptr;
};

}  // namespace avatar_test
