/*
 * Runs the shared life of a pooled eatable, from spawning through fade-in, standby, claim and
 * attachment to its return to the pool. Because the pool hands the same object out again,
 * initEatable first clears what the last life left, then starts the fade and the standby routine.
 * Drops begin dynamic and turn kinematic on the floor or when attached, which also ends their
 * interest in contacts. deSpawn and the fade-out both finish in baseDeSpawn. The free functions at
 * the end serve spawnEatable, which leaves initialisation to its caller.
 */
#include "world/eatable_in_game.hpp"

#include "core/game_manager.hpp"
#include "engine/json_fields.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "world/pool_manager.hpp"

namespace world {

namespace {

bool isDropType(std::string_view type) {
    return type == "meat" || type == "coin" || type == "gene";
}

constexpr std::size_t kRoutinesAtOnce = 4;

// Fish and gates move only by code; drops fall, drift and spin.
engine::BodyType bodyTypeFor(std::string_view type) {
    // Any other string becomes dynamic, while isDropType accepts just its three, so a new kind has
    // to be considered in both places.
    return type == "fish" || type == "gate" ? engine::BodyType::Kinematic
                                            : engine::BodyType::Dynamic;
}

}  // namespace

void EatableInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    standbyDelay = engine::field(fields, "standbyDelay", standbyDelay);
    // The standby, and a fish's animation and stun, start on every spawn of the pooled
    // object; the room is made with it, ahead of play.
    reserveRoutines(kRoutinesAtOnce);
}

void EatableInGame::initEatable(std::string injectedType, bool resetParent) {
    gm = core::GameManager::getGm();
    isReserved = false;
    reserveObj.reset();
    isDead = false;
    isStandby_ = false;
    scaleTween = {};
    type_ = std::move(injectedType);
    engine::GameObject& obj = gameObject();
    rgbd = obj.get<engine::Rigidbody2D>();
    engine::GameObject* render = obj.find("render");
    sr = render ? render->get<engine::SpriteRenderer>() : obj.get<engine::SpriteRenderer>();
    if (sr) {
        // A drop the mouth once held would otherwise keep drawing over the squid.
        if (!templateOrder) templateOrder = sr->sortingOrder;
        sr->sortingOrder = *templateOrder;
    }
    attachObj_.reset();
    isAttached_ = false;
    if (resetParent) obj.setParent(nullptr, true);
    // A fade-out of the previous life must not give back this one.
    fadeTween.kill();
    isFadingOut = false;
    fadeSprite(0.0f, 1.0f, kFadeInSeconds);
    if (rgbd) rgbd->setBodyType(bodyTypeFor(type_));
    // The shrink into the mouth can leave the scale at or near 0, which would keep a reused object
    // invisible.
    obj.setLocalScale({1.0f, 1.0f});
    // A wait left from an earlier start would end too soon: with a 1 s delay, one begun 0.4 s ago
    // would open this life to the squid after 0.6 s.
    if (standbyRoutine) stopRoutine(standbyRoutine);
    standbyRoutine = startRoutine(standby());
}

engine::Routine EatableInGame::standby() {
    co_await engine::waitSeconds(standbyDelay);
    gameObject().setLocalScale({1.0f, 1.0f});
    isStandby_ = true;
}

void EatableInGame::fadeSprite(float from, float to, float seconds) {
    if (!sr) return;
    engine::SpriteRenderer* renderer = sr;
    fadeTween = scene()
                    .tweens()
                    .tweenFloat(
                        renderer->gameObject(), [renderer] { return renderer->color.a; },
                        [renderer](float a) { renderer->color.a = a; }, to, seconds)
                    .from(from);
}

void EatableInGame::dropPush(float minForce, float maxForce, float minTorque, float maxTorque) {
    if (!rgbd) return;
    engine::Random& random = scene().random();
    // Normalising discards the random length, so strength comes from the range alone: 60 to 75 by
    // default, in whichever direction was drawn.
    const engine::Vec2 direction = random.insideUnitCircle().normalized();
    rgbd->addForce(direction * random.range(minForce, maxForce));
    rgbd->addTorqueImpulse(random.range(minTorque, maxTorque));
}

void EatableInGame::onTrigger(engine::Collider2D& other) {
    // Drops come to rest where they touch the sea floor.
    if (!other.gameObject().compareTag("floor") || !isDropType(type_) || !rgbd) return;
    // A kinematic body ignores gravity but still moves by its velocity, so both velocities are
    // cleared as well.
    rgbd->setBodyType(engine::BodyType::Kinematic);
    rgbd->setVelocity({});
    rgbd->setAngularVelocity(0.0f);
}

std::uint32_t EatableInGame::triggerLayers() const {
    // All layers while a drop can still fall, none once the floor or a taker has made it
    // kinematic.
    return isDropType(type_) && rgbd && rgbd->bodyType() == engine::BodyType::Dynamic ? ~0u : 0u;
}

bool EatableInGame::getIsAttachable(bool /*isSquid*/, int /*level*/) const {
    // Tested before auto-move, which lifts the standby but must not allow a second grab.
    if (isAttached_) return false;
    if (gm && gm->isAutoMove()) return true;
    return isStandby_;
}

bool EatableInGame::reserve(engine::GameObject& sender) {
    // getIsReserved runs first and clears a lapsed claim, so an inactive holder blocks nobody; the
    // present holder may claim again.
    if (getIsReserved() && reserveObj.get() != &sender) return false;
    reserveObj = &sender;
    isReserved = true;
    return true;
}

bool EatableInGame::getIsReserved() {
    const engine::GameObject* by = reserveObj.get();
    if (!by || !by->activeInHierarchy()) {
        isReserved = false;
        reserveObj.reset();
        return false;
    }
    return isReserved;
}

bool EatableInGame::isReservedObj(const engine::GameObject& sender) const {
    return reserveObj.get() == &sender;
}

bool EatableInGame::attach(engine::GameObject& targetObj, engine::Vec2 pos, int order) {
    if (isAttached_) return false;
    isAttached_ = true;
    attachObj_ = &targetObj;
    engine::GameObject& obj = gameObject();
    obj.setParent(&targetObj, true);
    // Set after the parent, because the position is local to the target.
    obj.setLocalPosition(pos);
    if (rgbd) rgbd->setBodyType(engine::BodyType::Kinematic);
    setSrOrder(order);
    return true;
}

void EatableInGame::setSrOrder(int order) {
    if (sr) sr->sortingOrder = order;
}

void EatableInGame::setScale() {
    scaleTween =
        scene().tweens().scale(gameObject(), 0.0f, kShrinkSeconds).from(engine::Vec2{1.0f, 1.0f});
}

void EatableInGame::deSpawn() {
    baseDeSpawn();
}

void EatableInGame::baseDeSpawn() {
    // A despawn 0.2 s into the 0.5 s shrink would otherwise leave the tween scaling an object that
    // may already be in use again.
    scaleTween.kill();
    PoolManager::Despawn(gameObject(), 0.0f);
}

void EatableInGame::fadeOutThenDespawn() {
    if (isFadingOut) return;
    // Without a renderer fadeSprite makes no tween, so no completion would ever give the object
    // back.
    if (!sr) {
        baseDeSpawn();
        return;
    }
    isFadingOut = true;
    fadeSprite(sr->color.a, 0.0f, kFadeOutSeconds);
    fadeTween.onComplete([this] {
        isFadingOut = false;
        baseDeSpawn();
    });
}

bool EatableInGame::getIsSetIndicator() {
    if (const PointingIndicator* indicator = fi.get(); indicator && indicator->isActive())
        return true;
    // Dropping a gone or inactive arrow leaves the eatable free to be given another.
    fi.reset();
    return false;
}

engine::GameObject* spawnPooled(std::string_view templatePath, engine::Vec2 position) {
    core::GameManager* gm = core::GameManager::getGm();
    if (!gm) {
        engine::log().error("no game controller to spawn {} with", templatePath);
        return nullptr;
    }
    const auto templ = gm->resourceTemplateLoad(templatePath);
    if (!templ) return nullptr;  // the cache has logged the miss
    return PoolManager::Spawn(*templ, position, 0.0f, nullptr);
}

void refuseSpawned(engine::GameObject& obj, std::string_view templatePath) {
    engine::log().error("template {} lacks the eatable kind it is spawned as", templatePath);
    // The object has already left the pool, and the caller receives null, so nobody else could
    // return it.
    PoolManager::Despawn(obj, 0.0f);
}

}  // namespace world
