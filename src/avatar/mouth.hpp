#pragma once

#include <vector>

#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
class SoundPlayer;
struct SquidGeneration;
}  // namespace core

namespace engine {
class GameObject;
}

namespace world {
class EatableInGame;
}

namespace avatar {

// The squid's mouth, where the current tier's layout puts it. It takes one eatable at a
// time from the tentacles: the squid reserves it for one tip's catch, the tip brings it,
// and the mouth draws it in (a child, shrinking), bites it every 0.2 s and, when the last
// bite lands, credits what it was worth by its tag: weight for fish, meat and gates,
// coins, or DNA. Pets hand their catch straight to eat(). Every bite squashes the body for
// a moment, and a finished meal puffs a few bubbles (the squid's child kBubblesObj).
//
// Two things never block it for good:
// - a reservation lapses, at the next bite tick, once its eatable is gone, inactive, or
//   no longer carried to the mouth by a tentacle tip (taken off the tip, or the tip gave
//   up the carry);
// - what the mouth holds but can no longer bite (finished, not an eatable at all, or of a
//   kind it does not know how to credit) is let go after kStuckSeconds without a bite that
//   counts: given back to its pool, or else moved out of the mouth and switched off. A kind
//   the mouth cannot credit is given back as soon as its last bite lands.
class Mouth : public engine::Component {
  public:
    static constexpr float kBitePower = 1.0f;
    static constexpr float kBiteInterval = 0.2f;
    static constexpr int kInsideSortingOrder = 160;
    // Longer than any give-back takes (drops fade out for 0.5 s).
    static constexpr float kStuckSeconds = 1.0f;
    static constexpr const char* kBubblesObj = "meal_bubbles";

    void onEnable() override;

    void init();
    // Moves to the current tier's mouth_pos.
    void refresh();
    // Neither reserved nor holding anything.
    bool isEatable() const;
    // False if a reservation is already held or `eig` is empty.
    bool reserveEatable(world::EatableInGame* eig);
    bool isReservedEatable(const world::EatableInGame* eig) const;
    // A tip hands over what it carried; anything but the reserved eatable is refused.
    bool passEatable(world::EatableInGame& eig);
    // One bite, and the credit when it finishes the eatable.
    void eat(world::EatableInGame* eig);

    bool getIsInit() const { return isInit; }
    bool getIsReserved() const { return isReserved; }
    world::EatableInGame* getReservedEatable() const { return reservedEatable.get(); }

  private:
    engine::Routine biteEatable();
    void takeStock();
    void biteChildren();
    // Drops a reservation whose eatable will not arrive.
    void lapseReservation();
    bool isOnItsWay(const world::EatableInGame& eig) const;
    // Lets go of what stays in the mouth without being eaten.
    void letGoStuck();
    void playEatSound();
    // A bite landed; `finished` when it was the last.
    void showBite(bool finished);

    core::GameManager* gm = nullptr;
    bool isInit = false;
    engine::Ref<world::EatableInGame> reservedEatable;
    core::SquidGeneration* squidGeneration = nullptr;
    bool isReserved = false;

    engine::Ref<engine::Component> soundPlayer;
    // The children at this bite tick; kept between ticks for its storage.
    std::vector<engine::Ref<engine::GameObject>> inside;
    // Bite ticks in a row at which the mouth held something but had nothing to bite.
    int stuckTicks = 0;
};

}  // namespace avatar
