#include <gtest/gtest.h>

#include "support/headless_options.hpp"

#include "support/temp_dir.hpp"
#include "support/welcome.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/game_host.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "engine/ui/joystick.hpp"

namespace fs = std::filesystem;
using core::GameManager;
using engine::Vec2;

namespace {

// The real game headless on a save folder of its own.
class SquidSwim : public ::testing::Test {
  protected:
    void SetUp() override {
        saveDir = test_support::uniqueTempDir("squid-swim");
        fs::remove_all(saveDir);
        app::HostOptions o = test_support::headlessOptions(saveDir);
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->start()) << host->error();
        host->frames(1);
        gm = GameManager::getGm();
        ASSERT_NE(gm, nullptr);
        ASSERT_TRUE(gm->isInit()) << gm->startupError;
        test_support::skipWelcome(*gm);
        ASSERT_NE(gm->getSquidInGame(), nullptr);
    }
    void TearDown() override {
        host.reset();
        fs::remove_all(saveDir);
    }
    Vec2 squidPosition() const { return gm->getSquidInGame()->gameObject().position(); }

    fs::path saveDir;
    std::unique_ptr<app::GameHost> host;
    GameManager* gm = nullptr;
};

}  // namespace

TEST_F(SquidSwim, TheSquidSwimsWhereTheJoystickPointsAndTheCameraFollows) {
    host->advance(1.0f);
    const Vec2 start = squidPosition();
    host->setJoystick(-1.0f, 0.0f);
    host->advance(3.0f);
    const Vec2 moved = squidPosition() - start;
    const float speed = gm->getSquidInGame()->getSpeed();
    EXPECT_NEAR(moved.x, -3.0f * speed, 0.05f * speed);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
    host->setJoystick(0.0f, 0.0f);
    host->advance(1.0f);
    const engine::Camera* camera = engine::Camera::main(host->scene());
    ASSERT_NE(camera, nullptr);
    EXPECT_LT(engine::distance(camera->gameObject().position(), squidPosition()), 0.2f)
        << "the camera has caught up with the squid";
}

// Touch and mouse steer through the floating joystick of the game's interface: where the
// press goes down its base appears, a drag to the right swims right, letting go stops.
TEST_F(SquidSwim, ADragOnTheSeaSwimsTheSquidAndLettingGoStopsIt) {
    host->advance(3.5f);  // the start-up cover has lifted
    const Vec2 start = squidPosition();
    host->pressPointer({270, 700});
    host->movePointer({370, 700});  // past the joystick's full deflection
    host->advance(2.0f);
    const Vec2 moved = squidPosition() - start;
    const float speed = gm->getSquidInGame()->getSpeed();
    EXPECT_NEAR(moved.x, 2.0f * speed, 0.1f * speed);
    EXPECT_NEAR(moved.y, 0.0f, 0.05f);
    const engine::GameObject* base = host->scene().find("layeredUI/joystick/base");
    ASSERT_NE(base, nullptr);
    EXPECT_TRUE(base->activeInHierarchy()) << "the joystick shows where the sea was touched";

    host->releasePointer();
    EXPECT_FALSE(base->activeInHierarchy());
    const engine::Joystick* joystick = engine::Joystick::find(host->scene());
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick->direction(), Vec2{});
    const Vec2 released = squidPosition();
    host->advance(1.0f);
    // Only the body's own coasting and the pull of its legs move it now.
    EXPECT_LT(engine::distance(squidPosition(), released), 0.15f * speed);
}

TEST_F(SquidSwim, AFirstSquidCannotLeaveTheWater) {
    host->setJoystick(0.3f, 1.0f);
    const auto* circle = gm->getSquidInGame()->gameObject().get<engine::CircleCollider2D>();
    ASSERT_NE(circle, nullptr);
    const auto top = [&] {
        return circle->gameObject().transformPoint(circle->offset()).y + circle->radius();
    };
    float highest = -100.0f;
    for (int i = 0; i < 300; ++i) {
        host->frames(1);
        highest = std::max(highest, top());
    }
    // The whole body stays in the water, up to Box2D's contact slop.
    EXPECT_LE(highest, 0.03f);
    EXPECT_NEAR(top(), 0.0f, 0.03f) << "it swims along the surface";
}
