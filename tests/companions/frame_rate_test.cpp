#include <gtest/gtest.h>

#include "companion_scene.hpp"
#include "companions/pet_in_game.hpp"
#include "companions/swim.hpp"
#include "world/eatable_in_game.hpp"

namespace {

// Frames and physics steps (50 a second) line up only at 50 Hz. At other rates a frame may
// come with no step, or with two, and a companion must still cover speed × time.
class CompanionSpeed : public companion_test::CompanionScene {
  protected:
    // Runs `seconds` of frames at `hz` and returns how far `obj` went along x.
    float travelled(engine::GameObject& obj, float hz, float seconds) {
        const float before = obj.position().x;
        const int frames = static_cast<int>(seconds * hz + 0.5f);
        for (int i = 0; i < frames; ++i) scene->frame(1.0f / hz);
        return obj.position().x - before;
    }
};

constexpr float kRates[] = {45.0f, 60.0f, 120.0f};

TEST_F(CompanionSpeed, PetChasesADropAtTwiceTheSquidsSpeedAtAnyFrameRate) {
    squid().speed = 1.0f;
    gm->equipPet("chicken");
    auto* pet = dynamic_cast<companions::PetInGame*>(gm->equipPetList.front().pet.get());
    ASSERT_NE(pet, nullptr);
    for (const float hz : kRates) {
        squid().gameObject().setPosition({-4.0f, -60.0f});
        pet->equip();
        companions::placeAt(pet->gameObject(), pet->gameObject().get<engine::Rigidbody2D>(),
                            {-4.0f, -60.0f});
        engine::GameObject& coin = drop("Eatable/coin", {4.0f, -60.0f});
        scene->frame(1.0f / hz);
        pet->detectCmd();
        ASSERT_EQ(pet->getTarget(), &coin);
        // 2 units a second for 3 s. What is drawn lags the plan by up to a physics step,
        // and the frame before the chase still wandered.
        EXPECT_NEAR(travelled(pet->gameObject(), hz, 3.0f), 6.0f, 2.0f * (kStep + 1.0f / hz))
            << hz << " Hz";
        coin.get<world::EatableInGame>()->deSpawn();
    }
}

TEST_F(CompanionSpeed, TurtleSwimsOneUnitASecondAtAnyFrameRate) {
    for (const float hz : kRates) {
        squid().gameObject().setPosition({0.0f, -5.0f});
        gm->startTurtleTime();
        scene->frame(1.0f / hz);
        EXPECT_NEAR(-travelled(*turtleObj, hz, 3.0f), 3.0f, kStep + 1.0f / hz) << hz << " Hz";
    }
}

}  // namespace
