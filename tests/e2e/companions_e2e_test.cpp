/*
 * Checks the squid's companions in a running headless game: an equipped pet stays near the squid
 * and is still equipped after a restart, and the turtle can be tapped for a reward. Time moves
 * only when a test advances the host, so the order of advancing, tapping and checking decides what
 * the game has done by then.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <memory>

#include "app/game_host.hpp"
#include "companions/pet_in_game.hpp"
#include "companions/turtle_in_game.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene.hpp"
#include "support/headless_game.hpp"

namespace fs = std::filesystem;
using core::GameManager;

namespace {

class CompanionsGame : public test_support::HeadlessGame {
  protected:
    companions::PetInGame* pet(GameManager& gm, const std::string& key) {
        // Returns null both when no equipped pet has the key and when the one found is not a
        // PetInGame.
        for (const auto& entry : gm.equipPetList)
            if (entry.key == key) return dynamic_cast<companions::PetInGame*>(entry.pet.get());
        return nullptr;
    }
};

}  // namespace

TEST_F(CompanionsGame, APetSwimsWithTheSquidBelowTheSurfaceAndComesBackAfterARestart) {
    GameManager& gm = start();
    host->advance(4.0f);
    gm.equipPet("dog");
    companions::PetInGame* dog = pet(gm, "dog");
    ASSERT_NE(dog, nullptr);
    // The allowed distance grows with the range of the squid's tier: a range of 2 would allow 3 *
    // 2 + 1 = 7 units.
    const float reach = gm.data().getCurrentSquidTier(gm.squidGeneration.current_tier)->range;
    for (int s = 0; s < 20; ++s) {
        host->advance(1.0f);
        const engine::Vec2 at = dog->gameObject().position();
        EXPECT_LE(at.y, 0.3f) << "second " << s;
        EXPECT_LE(engine::distance(at, gm.getSquidInGame()->gameObject().position()),
                  3.0f * reach + 1.0f)
            << "second " << s;
    }
    restart();
    GameManager& again = start();
    EXPECT_TRUE(again.isPetEquip("dog"));
    EXPECT_FALSE(again.isPetEquip("cat"));
}

TEST_F(CompanionsGame, TheTurtlePassesAndATapClaimsItOnce) {
    GameManager& gm = start();
    host->advance(4.0f);
    // The lookup finds the turtle while it is still inactive, so one pointer serves before, during
    // and after its pass.
    engine::GameObject* turtleObj = host->scene().find(gm.turtlePath);
    ASSERT_NE(turtleObj, nullptr);
    EXPECT_FALSE(turtleObj->activeSelf());
    gm.startTurtleTime();
    host->advance(1.5f);
    ASSERT_TRUE(turtleObj->activeSelf());
    auto* turtle = turtleObj->get<companions::TurtleInGame>();
    ASSERT_NE(turtle, nullptr);
    EXPECT_FALSE(turtle->getIsUsed());

    const engine::Camera* cam = engine::Camera::main(host->scene());
    ASSERT_NE(cam, nullptr);
    // A tap takes screen coordinates, so the turtle's world position goes through the main camera
    // just before the tap.
    host->tap(cam->worldToScreenPoint(turtleObj->position()));
    host->frames(2);
    EXPECT_TRUE(turtle->getIsUsed()) << "the tap found the turtle";
    EXPECT_TRUE(turtle->isLeaving());
    // The reward box holds the game until the player picks a reward.
    const engine::GameObject* box = host->scene().find("layeredUI/layer_panel/box");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->activeSelf());
    EXPECT_TRUE(gm.isPaused());
    // Choosing a reward closes the box and ends the pause, and the turtle's leaving is checked
    // after that.
    ASSERT_TRUE(host->clickUi("layeredUI/layer_panel/box/panel/btn/no_ads"));
    EXPECT_FALSE(box->activeSelf());
    EXPECT_FALSE(gm.isPaused());
    host->advance(1.5f);
    EXPECT_FALSE(turtleObj->activeSelf());
}
