#pragma once

#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "avatar/leg_links.hpp"
#include "avatar/leg_stock.hpp"
#include "core/collaborators.hpp"
#include "engine/math.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/ref.hpp"
#include "world/sea_bounds.hpp"

namespace core {
class GameManager;
struct SquidGeneration;
}  // namespace core

namespace engine {
class GameObject;
class Joystick;
class Rigidbody2D;
}  // namespace engine

namespace world {
class EatableInGame;
class PointingIndicator;
}  // namespace world

namespace avatar {

class Body;
class Mouth;
class ShortLeg;
class Tentacle;

// The player's squid: a dynamic body with a body sprite, a mouth, four short legs and
// its tentacles. It swims where the joystick points, or, while auto-move is on, towards
// food it finds itself; it lets one loaded tentacle at a time bring its catch to the
// mouth, shows the boost aura, and hands out arrows for fish just off screen.
//
// Template fields, object paths inside the template: bodyObj, shortLegsObj, longLegsObj,
// mouthObj, flowEffect, inkEffect, boostEffect; shortLegTemplate, longLegTemplate
// (resource paths).
class SquidInGame final : public core::SquidAvatar {
  public:
    // Successive radii of the target and indicator scans, in world units.
    static constexpr std::array<float, 8> DETECT_RADII{3, 6, 9, 12, 15, 18, 21, 24};
    static constexpr int kScanCapacity = 30;
    // Auto-move lets go of its target when the mouth is this close to it.
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kItemSearchBound = 99999.0f;
    static constexpr float kTargetScanInterval = 0.5f;
    static constexpr float kDeliveryInterval = 0.2f;
    static constexpr float kBoostCheckInterval = 0.5f;
    // A squid nobody steers coasts this long, in seconds, then keeps the depth it is at,
    // making up a change of depth at this rate (a fraction a second).
    static constexpr float kCoastSeconds = 1.0f;
    static constexpr float kDepthHoldRate = 4.0f;
    // Auto-move gives up a target it has swum at for this long without getting this much
    // closer (rock or a closed gate lies between them, or the fish outswims it), and passes
    // it over in the scans for a while.
    static constexpr float kStuckSeconds = 2.0f;
    static constexpr float kStuckProgress = 0.3f;
    static constexpr float kPassOverSeconds = 10.0f;
    // The largest body's reach from the squid's centre, for the rock its legs may meet.
    static constexpr float kBodyReach = 2.0f;
    // A roam goes this far at most, is given up after this long, and is drawn this many
    // times at most for a point in open water.
    static constexpr float kRoamDistance = 14.0f;
    static constexpr float kRoamSeconds = 8.0f;
    static constexpr int kRoamTries = 8;
    static constexpr float kRoamArrival = 1.0f;

    engine::Ref<engine::GameObject> bodyObj;
    engine::Ref<engine::GameObject> shortLegsObj;
    engine::Ref<engine::GameObject> longLegsObj;
    engine::Ref<engine::GameObject> mouthObj;
    engine::Ref<engine::GameObject> flowEffect;
    engine::Ref<engine::GameObject> inkEffect;
    engine::Ref<engine::GameObject> boostEffect;
    std::string shortLegTemplate = "Squid/short_leg";
    std::string longLegTemplate = "Squid/long_leg";

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onEnable() override;
    void update() override;
    void fixedUpdate() override;

    // Assembles and places the squid; the game controller calls it once after creating it.
    void init() override;
    // One piece of init(): the body and mouth, a leg, or the placing at the end.
    bool initSlice() override;
    // After a tier change: body, mouth, legs and the aura's size. Always true.
    bool refresh() override;
    Mouth* getMouth() const { return mouth.get(); }
    Body* getBody() const { return body.get(); }
    int getLongLegCount() const;
    void appendLongLegUnit(int count) override;
    void updateLongLegRange();
    void releaseAll() override;
    // The tier's speed, raised (never lowered) by the speed multiplier.
    float getSpeed() const override;
    engine::Vec2 getMouthPosition() const override { return mouthPosition(); }
    // A pet's catch goes straight to the mouth's eat.
    void eatFromPet(engine::Component& eatable) override;
    bool prepareHatchling(int tier, int longLegs) override;
    void takeHatchlingUnits(core::SquidAvatar& parent) override;

    bool getIsInit() const { return isInit; }
    engine::Rigidbody2D* getRigidbody() const { return rgbd2d.get(); }
    const std::vector<engine::Ref<Tentacle>>& getTentacleList() const { return tentacleList; }
    // The short leg of that number (1 ... 4), or null.
    ShortLeg* getShortLeg(int index) const;
    // The current auto-move target (empty when none) and whether it is an item.
    engine::GameObject* getTargetObj() const;
    bool getIsTargetCmd() const { return isTargetCmd; }
    engine::Vec2 getLastDirection() const { return lastDirection; }

  private:
    mutable std::vector<engine::PhysicsHit> scanHits_;
    std::vector<world::RockBox> nearRock_;  // this step's rock within the legs' reach
    // The pieces of init(), in their order. False when the squid cannot be assembled.
    bool initStart();
    void findLegParts();  // the links, tones and line markers of the legs just built
    void initShortLeg(int index);
    void hideReplacedShortLegs();
    void initLongLeg(int index, bool isDefault);
    void initFinish();
    // One unit a frame of those the next tier adds to the legs, built ahead so that the
    // tier-up itself only moves them into place.
    void prepareNextTier();
    void setBoostEffectScale();
    void balanceBuoyancy();
    void forgetLostTarget();
    bool isReachable(const engine::GameObject& obj) const;
    void chooseRoamPoint();
    void roam();
    bool isPassedOver(const engine::GameObject& obj) const;
    void keepDepth();
    void keepLegsInWater();
    engine::Vec2 joystickDirection() const;
    void move();
    void autoMove();
    // One physics step of swimming along `direction` at full speed times its length.
    void swim(engine::Vec2 direction);
    void setFlowEffect(bool on);
    engine::Vec2 mouthPosition() const;

    engine::Routine moveFishFromTeToMouth();
    engine::Routine squidLoop();
    engine::Routine squidShortLoop();
    void sendNextTentacleToMouth();
    void checkBoostEffect();

    void detectCmd();
    void detect();
    // The item (meat, coin or DNA) nearest the mouth within `radius` that the squid may
    // take and no pet has claimed.
    engine::GameObject* detectEatableCmd(float radius) const;
    // The first fish the query reports within `radius` that the squid may take.
    engine::GameObject* detectEatable(float radius) const;
    // Colliders on the fish layers near a point, nearest first, in a kept buffer (valid
    // until the next scan).
    const std::vector<engine::PhysicsHit>& scan(engine::Vec2 center, float radius) const;

    void setIndicator();
    bool isIndicatorMax() const;
    int activeIndicatorCount() const;
    world::PointingIndicator* getIndicator();

    engine::Ref<engine::Rigidbody2D> rgbd2d;
    engine::Ref<engine::Joystick> joystick;
    core::GameManager* gm = nullptr;
    core::UiController* um = nullptr;
    bool isInit = false;
    int initStep = 0;          // the next piece initSlice() assembles
    bool buoyancyDue = false;  // the legs are weighed at the next physics step
    LegLinks legLinks;         // what the weighing and the fence against the rock go over
    engine::Vec2 lastDirection;
    core::SquidGeneration* squidGeneration = nullptr;
    engine::Ref<Mouth> mouth;
    engine::Ref<Body> body;
    std::vector<engine::Ref<Tentacle>> tentacleList;
    std::map<std::string, engine::Ref<ShortLeg>> shortLegList;
    // Inactive, under the squid: the units built ahead wait here.
    engine::Ref<engine::GameObject> spareUnits;
    // Inactive under the squid, made when first needed; `ref` keeps it.
    engine::GameObject& holder(engine::Ref<engine::GameObject>& ref, const char* name);
    // Made during the egg for the hatchling's legs, waiting under their own holder.
    engine::Ref<engine::GameObject> hatchlingHolder;
    LegStock hatchlingUnits;
    bool sparesHandedOn = false;  // those made for the next tier are among them
    // Those the parent made for this squid's legs; taken while init() builds them.
    LegStock unitsAhead;
    bool isTargetCmd = false;
    engine::Ref<engine::GameObject> targetObj;
    // How close auto-move has come to its target, and when it last came closer.
    engine::Ref<engine::GameObject> chased;
    float chasedClosest = 0.0f;
    double chasedCloserAt = 0.0;
    engine::Ref<engine::GameObject> passedOver;
    double passedOverUntil = 0.0;
    std::vector<engine::Ref<world::PointingIndicator>> indicatorList;
    // The tentacle the delivery scheduler looks at first on its next pass.
    std::size_t deliveryCursor = 0;
    // Where this physics step's swimming aims, and where the step before aimed; empty
    // when the squid did not swim.
    // With no food within the scans' reach auto-move roams to a point of open water
    // instead of waiting where it is, so it comes into reach of food elsewhere.
    std::optional<engine::Vec2> roamPoint;
    double roamUntil = 0.0;
    std::optional<engine::Vec2> swimTarget;
    std::optional<engine::Vec2> previousSwimTarget;
    // Game time since the squid last swam or was placed, and the depth it keeps once it
    // has coasted to rest.
    float sinceSwim = 0.0f;
    std::optional<float> restDepth;
};

}  // namespace avatar
