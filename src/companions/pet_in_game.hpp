#pragma once

#include <string>

#include "core/collaborators.hpp"
#include "core/records.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/tween/tween.hpp"
#include "world/sea_bounds.hpp"

namespace engine {
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace core {
class GameManager;
}

namespace world {
class EatableInGame;
}

namespace companions {

// A pet swims around the squid within its reach, in open water that the squid reaches
// straight from where it is (never in rock or sand, above the surface or behind a gate),
// and fetches the coins, DNA and cucumbers that lie about within its sight: every half second it
// claims every free drop near it (nearest ring first) and heads for one; what it touches goes
// straight into the squid's mouth. The game controller creates it on the first equip and only hides
// it afterwards.
//
// Template fields: isTierRenderer (three looks "tier1".."tier3" by the squid's tier
// instead of the one look "renderer"). The template needs a kinematic body, a trigger
// collider that meets the drops on layer "fish", and a child "mouth" where a catch is held.
class PetInGame final : public core::PetCompanion {
  public:
    static constexpr float rotateSpeed = 5.0f;
    static constexpr float kSearchInterval = 0.5f;
    static constexpr float kSearchRadii[3] = {3.0f, 6.0f, 9.0f};
    static constexpr int kMaxScanHits = 30;
    static constexpr float kFadeSeconds = 1.0f;
    // Wander points are drawn this many times at most for one in open water; the pet keeps
    // this far clear of rock.
    static constexpr int kWanderTries = 8;
    static constexpr float kRockClearance = 0.5f;

    bool isTierRenderer = false;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;
    void update() override;
    void onTrigger(engine::Collider2D& other) override;

    void init(const core::Pet& injectedPet) override;
    void equip() override;
    void unEquip() override;
    void refresh() override;
    bool isEquip() const override { return isEquip_; }
    const core::Pet* getPetData() const { return petData; }
    bool getIsEquip() const { return isEquip_; }

    // A wander point for a pet at `pet` around a squid at `squid` with reach `range`, from a
    // sample `u` inside the unit circle: the squid itself once the pet is more than 1.5
    // reaches away, otherwise within reach and never above the surface (y = 0).
    static engine::Vec2 wanderPoint(engine::Vec2 squid, engine::Vec2 pet, float range,
                                    engine::Vec2 u);
    // The look for a squid tier: "tier1" up to tier 1, "tier2" for 2 to 4, "tier3" beyond.
    static const char* tierLookName(int tier);

    // One search: nothing while a target is set; otherwise the rings in turn until one
    // yields a claimed drop.
    void detectCmd();
    // Claims every free drop within `range`; the last one claimed, or null.
    engine::GameObject* detectEatableCmd(float range);

    engine::GameObject* getTarget() const { return targetObj.get(); }
    engine::Vec2 getNewPos() const { return newPos; }
    engine::GameObject* getRenderObj() const { return renderObj; }
    engine::SpriteRenderer* renderer() const { return sr; }

  private:
    void refreshRenderer();
    engine::Vec2 chooseNewPos();
    // Whether the pet at `from` may swim straight to `to`: open water all the way, and
    // `to` clear of the rock.
    bool canSwim(engine::Vec2 from, engine::Vec2 to);
    void moveStep(engine::Vec2 target);
    void fadeIn();
    float range() const;
    engine::Routine searchLoop();

    engine::Rigidbody2D* rgbd = nullptr;
    engine::Vec2 newPos;
    engine::SpriteRenderer* sr = nullptr;
    engine::GameObject* renderObj = nullptr;
    const core::Pet* petData = nullptr;
    core::GameManager* gm = nullptr;
    bool isEquip_ = false;
    engine::GameObject* mouthTr = nullptr;
    engine::Ref<engine::GameObject> targetObj;
    engine::Tween fadeTween;
    RoutineId searchRoutine = 0;
    std::vector<world::RockBox> nearRock_;
};

}  // namespace companions
