#pragma once

#include "world/eatable_in_game.hpp"

namespace world {

// A gate that holds back a deeper part of the sea. A tentacle can hold it at any level
// but pulls it only once the squid has reached `followLevel`; three bites break it, and a
// broken gate stays broken for good (remembered in the preferences).
//
// Scene fields: followLevel, standbyDelay. Children: "block" (what stops the squid,
// hidden once a tentacle takes the gate).
class GateInGame : public EatableInGame {
  public:
    static constexpr int kBites = 3;

    int followLevel = 0;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void awake() override;
    void update() override;

    // The squid's level is at least `followLevel`.
    bool isFollow() const;

    bool attach(engine::GameObject& targetObj, engine::Vec2 pos, int order) override;
    bool dmg(float injectedDmg) override;
    float kill(int injectedTier) override;
    // Remembers the gate as broken and destroys it.
    void deSpawn() override;

    int getHp() const { return hp; }
    engine::GameObject* getBlock() const { return block; }

  private:
    void setUp();

    bool isSetUp = false;
    int hp = kBites;
    engine::GameObject* block = nullptr;
};

}  // namespace world
