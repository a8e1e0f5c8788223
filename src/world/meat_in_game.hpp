#pragma once

#include <string>

#include "core/collaborators.hpp"
#include "engine/math.hpp"
#include "engine/tween/tween.hpp"
#include "world/eatable_in_game.hpp"

namespace world {

// The weight a cucumber gives when eaten.
struct Meat {
    float exp = 0.0f;
};

// A cucumber from the turtle's reward, outlined in a colour that pulses green to blue.
class MeatInGame : public EatableInGame, public core::RewardDrop {
  public:
    static constexpr engine::Color kOutlineFrom{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr engine::Color kOutlineTo{0.0f, 0.0f, 1.0f, 1.0f};

    void fixedUpdate() override;
    void onMessage(const std::string& name) override;

    void init(Meat stat);
    // A cucumber worth `value` kg.
    void initReward(int value) override { init(Meat{static_cast<float>(value)}); }

    bool dmg(float injectedDmg) override;
    float kill(int injectedTier) override;
    void deSpawn() override;

    const Meat& getMeat() const { return meat; }
    engine::Color outlineColor() const { return dummyMat; }

  private:
    Meat meat;
    // The colour the looping tween animates; copied to the sprite's outline every step.
    engine::Color dummyMat = engine::Color::white();
    engine::Tween outlineTween;
};

}  // namespace world
