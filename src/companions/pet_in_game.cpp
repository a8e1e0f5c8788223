/*
 * Moves a companion around the squid and has it fetch drops into the squid's mouth. A coroutine
 * started on enabling claims drops and fills targetObj; update then swims to that target or,
 * without one, to the wander point newPos, and touching the target hands it over and empties
 * targetObj for the next search. init has to come first, since it finds the game manager, the body
 * and the look that the rest relies on; equip and unEquip then switch the pet on and off.
 */
#include "companions/pet_in_game.hpp"

#include <algorithm>

#include "companions/swim.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "world/eatable_in_game.hpp"

namespace companions {

namespace {

// The order matters: tierLookName picks by index, from the lowest tiers to the highest.
constexpr const char* kTierLooks[3] = {"tier1", "tier2", "tier3"};

bool isDropTag(const engine::GameObject& obj) {
    return obj.compareTag("meat") || obj.compareTag("coin") || obj.compareTag("gene");
}

// The endless bob of a look: half a unit down and back, every second.
void bob(engine::Scene& scene, engine::GameObject& look) {
    scene.tweens()
        .localMove(look, {0.0f, -0.5f}, 1.0f)
        .relative()
        .setEase(engine::Ease::SineInOut)
        .setLoops(-1, engine::LoopType::Yoyo);
}

}  // namespace

void PetInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    isTierRenderer = engine::field(fields, "isTierRenderer", isTierRenderer);
}

engine::Vec2 PetInGame::wanderPoint(engine::Vec2 squid, engine::Vec2 pet, float range,
                                    engine::Vec2 u) {
    // With range 4 the limit is 6, so a pet 7 away heads for the squid itself. Nearer, a squid at
    // (2, -1) and a sample of (0.5, 0.5) give (4, 1), which the surface cuts to (4, 0).
    if (engine::distance(squid, pet) > 1.5f * range) return squid;
    return {squid.x + u.x * range, std::min(squid.y + u.y * range, 0.0f)};
}

const char* PetInGame::tierLookName(int tier) {
    if (tier <= 1) return kTierLooks[0];
    if (tier <= 4) return kTierLooks[1];
    return kTierLooks[2];
}

void PetInGame::init(const core::Pet& injectedPet) {
    mouthTr = gameObject().find("mouth");
    petData = &injectedPet;
    // A body already found means the first call has done its work. A later call just swaps the pet
    // data, so the endless bobs are not started a second time on top of the first.
    if (rgbd) return;
    gm = core::GameManager::getGm();
    rgbd = gameObject().get<engine::Rigidbody2D>();
    // Needs gm for the squid's tier, and has to run before the bobs because it sets renderObj,
    // which a pet with a single look bobs.
    refreshRenderer();
    // Every look bobs, so a tier change never shows a look that stands still.
    if (isTierRenderer) {
        for (const char* name : kTierLooks)
            if (engine::GameObject* look = gameObject().find(name)) bob(scene(), *look);
    } else if (renderObj) {
        bob(scene(), *renderObj);
    }
}

float PetInGame::range() const {
    if (!gm) return 0.0f;
    const core::SquidTierStat* tier =
        gm->data().getCurrentSquidTier(gm->squidGeneration.current_tier);
    // A range of 0 also makes update's limit of three ranges 0, so a pet half a unit or more from
    // its wander point jumps there instead of swimming.
    return tier ? tier->range : 0.0f;
}

void PetInGame::refreshRenderer() {
    engine::GameObject* chosen = nullptr;
    if (isTierRenderer) {
        // All looks are hidden before one is shown, so two tiers' looks are not visible together
        // after a change.
        for (const char* name : kTierLooks)
            if (engine::GameObject* look = gameObject().find(name)) look->setActive(false);
        const int tier = gm ? gm->squidGeneration.current_tier : 1;
        chosen = gameObject().find(tierLookName(tier));
    } else {
        chosen = gameObject().find("renderer");
    }
    // Without a matching child, renderObj and sr keep the values they had.
    if (!chosen) return;
    chosen->setActive(true);
    renderObj = chosen;
    sr = chosen->get<engine::SpriteRenderer>();
}

// A draw that lands in rock or sand, or that the squid or the pet cannot swim to straight
// (rock or a gate between), is drawn again; after a few, the squid itself is the point.
engine::Vec2 PetInGame::chooseNewPos() {
    const core::SquidAvatar* squid = gm ? gm->getSquidInGame() : nullptr;
    const engine::Vec2 p = gameObject().position();
    if (!squid) return p;
    const engine::Vec2 s = squid->gameObject().position();
    const float r = range();
    // The rock is gathered once for all draws. The radius is the reach plus the clearance, so rock
    // just outside the reach still counts against a point at its edge.
    world::rockNear(scene().physics(), s, r + kRockClearance, nearRock_);
    for (int i = 0; i < kWanderTries; ++i) {
        const engine::Vec2 point = wanderPoint(s, p, r, scene().random().insideUnitCircle());
        // The draw gave the squid's own place, as it does when the pet is too far off, so further
        // draws and tests are pointless.
        if (point == s) return s;
        if (world::inRock(nearRock_, point, kRockClearance)) continue;
        if (world::openWater(scene().physics(), s, point) && canSwim(p, point)) return point;
    }
    return s;
}

bool PetInGame::canSwim(engine::Vec2 from, engine::Vec2 to) {
    return world::openWater(scene().physics(), from, to);
}

void PetInGame::fadeIn() {
    if (!sr) return;
    // The tween holds its own copy of the pointer: if a tier change swaps sr during the fade, the
    // fade goes on with the look it began on.
    engine::SpriteRenderer* r = sr;
    fadeTween.kill();
    r->color.a = 0.0f;
    fadeTween = scene()
                    .tweens()
                    .tweenFloat(
                        r->gameObject(), [r] { return r->color.a; },
                        [r](float a) { r->color.a = a; }, 1.0f, kFadeSeconds)
                    .from(0.0f);
}

void PetInGame::equip() {
    refreshRenderer();
    if (sr) sr->color.a = 0.0f;
    // The first choice is where the pet appears, the second its first goal, chosen from the new
    // place. All this happens while alpha is 0 and before activation, so the pet does not show at
    // its old position.
    const engine::Vec2 at = chooseNewPos();
    placeAt(gameObject(), rgbd, at);
    newPos = chooseNewPos();
    targetObj.reset();
    isEquip_ = true;
    gameObject().setActive(true);
    fadeIn();
}

void PetInGame::unEquip() {
    isEquip_ = false;
    targetObj.reset();
    // Inactive, its search stops and its claims on drops lapse.
    gameObject().setActive(false);
}

void PetInGame::refresh() {
    refreshRenderer();
}

void PetInGame::onEnable() {
    // Enabling again must not leave two loops running, which would search twice per interval.
    if (searchRoutine) stopRoutine(searchRoutine);
    searchRoutine = startRoutine(searchLoop());
}

engine::Routine PetInGame::searchLoop() {
    for (;;) {
        // The wait comes first, so a newly enabled pet wanders for one interval before it looks
        // for drops.
        co_await engine::waitSeconds(kSearchInterval);
        if (isEquip_) detectCmd();
    }
}

void PetInGame::update() {
    if (!gm || !gameObject().activeInHierarchy()) return;
    const engine::Vec2 p = gameObject().position();
    if (engine::GameObject* target = targetObj.get()) {
        // Coming this close without the trigger having taken the drop, or losing the straight way
        // to it, gives the target up. Wandering resumes on the next frame, and a later search may
        // pick another.
        if (engine::distance(p, target->position()) < 0.2f || !canSwim(p, target->position()))
            targetObj.reset();  // its claim stays until it lapses
        else
            moveStep(target->position());
        return;
    }
    // With range 4, a pet less than 0.5 from its point draws a new one, one more than 12 away
    // jumps there, and one in between swims if the way is open.
    const float d = engine::distance(p, newPos);
    if (d < 0.5f) {
        newPos = chooseNewPos();
    } else if (d > 3.0f * range() || !canSwim(p, newPos)) {
        // Left far behind, or the squid went where the pet cannot follow straight (round a
        // corner, through a gate's window): it reappears on its wander point.
        fadeIn();
        placeAt(gameObject(), rgbd, newPos);
    } else {
        moveStep(newPos);
    }
}

void PetInGame::moveStep(engine::Vec2 target) {
    const core::SquidAvatar* squid = gm->getSquidInGame();
    const float squidSpeed = squid ? squid->getSpeed() : 0.0f;
    // At squid speed 3 the pet swims at 6, or at 4.5 during a boost. Without a squid the speed is
    // 0 and the pet stays put.
    const float speed = squidSpeed * (gm->isPowerUp() ? 1.5f : 2.0f);
    swimTowards(gameObject(), rgbd, sr, target, speed, rotateSpeed, scene().clock().deltaTime);
}

void PetInGame::detectCmd() {
    if (targetObj) return;
    // Each radius scans a whole circle, not a ring, and the first one that yields a claim ends the
    // search: a drop 5 away is considered once nothing within 3 could be claimed.
    for (const float radius : kSearchRadii) {
        if (engine::GameObject* found = detectEatableCmd(radius)) {
            targetObj = found;
            return;
        }
    }
}

engine::GameObject* PetInGame::detectEatableCmd(float radius) {
    const auto hits = scene().physics().overlapCircle(gameObject().position(), radius,
                                                      engine::Layers::mask({"fish"}), kMaxScanHits);
    engine::GameObject* result = nullptr;
    // Not the first claim but every one: the squid leaves them all to this pet.
    for (const auto& hit : hits) {
        if (!hit.collider) continue;
        engine::GameObject& obj = hit.collider->gameObject();
        if (!isDropTag(obj)) continue;
        // The collider may sit on a child of the drop, so the component is looked up through the
        // parents, and the target is the object that carries it.
        auto* eig = obj.getInParent<world::EatableInGame>();
        if (!eig || !eig->getIsAttachableFromPet()) continue;
        // Behind rock or a gate is out of its reach, however near.
        if (!canSwim(gameObject().position(), eig->gameObject().position())) continue;
        // Each success overwrites the result, so the pet heads for the last drop claimed, which
        // need not be the nearest.
        if (eig->reserve(gameObject())) result = &eig->gameObject();
    }
    return result;
}

void PetInGame::onTrigger(engine::Collider2D& other) {
    engine::GameObject* target = targetObj.get();
    if (!isEquip_ || !target) return;
    auto* eig = other.gameObject().getInParent<world::EatableInGame>();
    // Other drops touched on the way are left alone, even those this pet has claimed.
    if (!eig || &eig->gameObject() != target) return;
    // A drop that is already held or claimed by someone else is refused. One without a claim is
    // accepted, since the pet's own may have lapsed during the swim.
    if (eig->isAttached() || (eig->getIsReserved() && !eig->isReservedObj(gameObject()))) return;
    if (core::SoundPlayer* player = gm ? gm->getSoundPlayer() : nullptr) player->play("eat2");
    // One above the pet's own sprite, so the catch is drawn in front of it.
    const int order = sr ? sr->sortingOrder + 1 : 0;
    const engine::Vec2 hold = mouthTr ? mouthTr->localPosition() : engine::Vec2{};
    eig->attach(gameObject(), hold, order);
    if (core::SquidAvatar* squid = gm ? gm->getSquidInGame() : nullptr) squid->eatFromPet(*eig);
    targetObj.reset();
}

}  // namespace companions
