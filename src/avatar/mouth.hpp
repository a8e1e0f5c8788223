#pragma once

#include "engine/component.hpp"
#include "engine/ref.hpp"

namespace core {
class GameManager;
struct SquidGeneration;
}  // namespace core

namespace world {
class EatableInGame;
}

namespace avatar {

// The squid's mouth, where the current tier's layout puts it. It takes one eatable at a
// time from the tentacles: a tip may only bring what the mouth has reserved for it.
class Mouth : public engine::Component {
  public:
    static constexpr float kBiteInterval = 0.2f;
    static constexpr int kInsideSortingOrder = 160;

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

    core::GameManager* gm = nullptr;
    bool isInit = false;
    engine::Ref<world::EatableInGame> reservedEatable;
    core::SquidGeneration* squidGeneration = nullptr;
    bool isReserved = false;
};

}  // namespace avatar
