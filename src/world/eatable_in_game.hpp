#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/component.hpp"
#include "engine/game_object.hpp"
#include "engine/math.hpp"
#include "engine/ref.hpp"
#include "engine/tween/tween.hpp"

namespace engine {
class Collider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace core {
class GameManager;
}

namespace world {

// What an eatable needs of the off-screen arrow that points at it (FishIndicator).
class EatableInGame;
class PointingIndicator : public engine::Component {
  public:
    // Binds the arrow to the eatable it points at from now on.
    virtual void init(EatableInGame& eatable) = 0;
    virtual bool isActive() const = 0;
};

// Everything in the sea that a tentacle, the mouth or a pet can take: a fish, a dropped
// coin or DNA capsule, a cucumber, a gate. It owns the life between being spawned and
// being eaten: fade-in and standby, who may grab it, a pet's claim, attaching, the
// bite-and-kill contract with the mouth, the shrink into the mouth and the return to the
// pool. Kinds derive from it and say what a bite and a kill mean for them.
//
// Physics contract shared with every searcher: the collider is on layer "fish", the tag
// names the kind ("fish", "coin", "gene", "meat", "gate"), the body is kinematic for
// fish and gates and dynamic for drops, and the sprite renderer sits on the child
// "render" when there is one, otherwise on the object itself.
//
// Template field: standbyDelay (seconds, default 1).
class EatableInGame : public engine::Component {
  public:
    static constexpr float kFadeInSeconds = 1.0f;
    static constexpr float kFadeOutSeconds = 0.5f;
    static constexpr float kShrinkSeconds = 0.5f;

    float standbyDelay = 1.0f;

    void load(const nlohmann::json& fields, engine::TemplateContext& context) override;
    void onTrigger(engine::Collider2D& other) override;
    // Only a falling drop cares what it touches (the floor stops it).
    std::uint32_t triggerLayers() const override;

    const std::string& getFishKey() const { return fishKey; }
    // The type string: "fish", "coin", "gene", "meat" or "gate".
    const std::string& type() const { return type_; }

    // Whether the squid may grab it now: never twice; before the standby ends only while
    // the squid moves by itself. The arguments do not change the answer.
    virtual bool getIsAttachable(bool isSquid, int level) const;
    // Pets ignore the standby.
    bool getIsAttachableFromPet() const { return !isAttached_; }

    // A pet's claim, so the squid does not chase what a pet is after. Refused while
    // another, still active, object holds the claim.
    bool reserve(engine::GameObject& sender);
    // A claim lapses by itself once the claiming object is gone or inactive.
    bool getIsReserved();
    bool isReservedObj(const engine::GameObject& sender) const;

    // Takes the eatable onto a tentacle tip or a pet: a kinematic child of `targetObj`
    // at local position `pos`, drawn at `order`. False, and nothing changed, when it is
    // already attached.
    virtual bool attach(engine::GameObject& targetObj, engine::Vec2 pos, int order);
    // One bite; true when this bite finishes it.
    virtual bool dmg(float injectedDmg) = 0;
    // What it was worth (weight, coins or DNA by its tag); fish make their drop here.
    virtual float kill(int injectedTier) = 0;
    // Back to the pool at once (kinds may fade out first or destroy instead).
    virtual void deSpawn();

    bool isDeadEig() const { return isDead; }
    void setSrOrder(int order);
    // The shrink into the mouth: uniform scale 1 to 0.
    void setScale();

    bool getIsSetIndicator();
    void setIndicator(PointingIndicator* injectedFi) { fi = injectedFi; }

    bool isStandby() const { return isStandby_; }
    bool isAttached() const { return isAttached_; }
    engine::GameObject* attachObj() const { return attachObj_.get(); }
    engine::Rigidbody2D* body() const { return rgbd; }
    engine::SpriteRenderer* renderer() const { return sr; }

  protected:
    // Every kind's initialiser calls this first. With `resetParent` the object leaves its
    // pool's object for the top of the scene.
    void initEatable(std::string injectedType, bool resetParent);
    // The scatter of a fresh drop: a random direction, a one-step force of `minForce` to
    // `maxForce`, and a spin of `minTorque` to `maxTorque`.
    void dropPush(float minForce = 60.0f, float maxForce = 75.0f, float minTorque = 1.0f,
                  float maxTorque = 2.0f);
    // Fades the sprite out, then gives the object back (drops leave the mouth so).
    void fadeOutThenDespawn();
    // The plain give-back, for kinds that override deSpawn.
    void baseDeSpawn();

    core::GameManager* gm = nullptr;
    std::string fishKey;
    bool isDead = false;

  private:
    engine::Routine standby();
    void fadeSprite(float from, float to, float seconds);

    engine::Rigidbody2D* rgbd = nullptr;
    engine::SpriteRenderer* sr = nullptr;
    // The order the template draws the sprite at, seen at the first initialisation; takers
    // and the mouth raise it for one life only.
    std::optional<int> templateOrder;
    engine::Ref<engine::GameObject> attachObj_;
    std::string type_;
    bool isStandby_ = false;
    bool isAttached_ = false;
    engine::Ref<PointingIndicator> fi;
    engine::Tween scaleTween;
    engine::Tween fadeTween;
    bool isFadingOut = false;
    bool isReserved = false;
    engine::Ref<engine::GameObject> reserveObj;
    RoutineId standbyRoutine = 0;
};

// The untyped part of spawnEatable: the object taken from the pool, or null (logged)
// when the template is missing.
engine::GameObject* spawnPooled(std::string_view templatePath, engine::Vec2 position);
// Gives back an object whose template lacks the kind that was asked for (logged).
void refuseSpawned(engine::GameObject& obj, std::string_view templatePath);

// Takes an eatable of kind `Kind` from the pool: the template at `templatePath` through
// the game controller's cache, at `position`, unrotated. Its initialiser is the caller's
// to run. Null when the template is missing or has no such kind.
template <class Kind>
Kind* spawnEatable(std::string_view templatePath, engine::Vec2 position) {
    engine::GameObject* obj = spawnPooled(templatePath, position);
    if (!obj) return nullptr;
    Kind* kind = obj->get<Kind>();
    if (!kind) refuseSpawned(*obj, templatePath);
    return kind;
}

}  // namespace world
