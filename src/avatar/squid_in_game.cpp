#include "avatar/squid_in_game.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "avatar/body.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/leg_fence.hpp"
#include "avatar/leg_tone.hpp"
#include "avatar/mouth.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/tentacle.hpp"
#include "core/game_manager.hpp"
#include "engine/format.hpp"
#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/layers.hpp"
#include "engine/log.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/scene.hpp"
#include "engine/time.hpp"
#include "engine/ui/joystick.hpp"
#include "world/eatable_in_game.hpp"
#include "world/pool_manager.hpp"

namespace avatar {

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr const char* kIndicatorTemplate = "UI/indicator";

// The signed turn from `from` to `to`, in (-180, 180].
float deltaAngle(float from, float to) {
    float d = std::fmod(to - from, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// Normalised linear interpolation of two rotations about z, taken as quaternions the
// shorter way round. The result continues `from` (no jump of a whole turn), so a body
// turned by physics towards it never spins the long way.
float nlerpDegrees(float from, float to, float t) {
    const float a = from * engine::kDegToRad * 0.5f;
    const float b = to * engine::kDegToRad * 0.5f;
    float bw = std::cos(b), bz = std::sin(b);
    const float aw = std::cos(a), az = std::sin(a);
    if (aw * bw + az * bz < 0.0f) {
        bw = -bw;
        bz = -bz;
    }
    const float w = engine::lerp(aw, bw, t);
    const float z = engine::lerp(az, bz, t);
    const float result = 2.0f * std::atan2(z, w) * engine::kRadToDeg;
    return from + deltaAngle(from, result);
}

bool isItemTag(const GameObject& obj) {
    return obj.compareTag("meat") || obj.compareTag("coin") || obj.compareTag("gene");
}

std::uint32_t fishLayerMask() {
    return engine::Layers::mask({"fish"});
}

}  // namespace

void SquidInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    shortLegTemplate = engine::field(fields, "shortLegTemplate", shortLegTemplate);
    longLegTemplate = engine::field(fields, "longLegTemplate", longLegTemplate);
    const std::pair<const char*, engine::Ref<GameObject>*> links[] = {
        {"bodyObj", &bodyObj},         {"shortLegsObj", &shortLegsObj},
        {"longLegsObj", &longLegsObj}, {"mouthObj", &mouthObj},
        {"flowEffect", &flowEffect},   {"inkEffect", &inkEffect},
        {"boostEffect", &boostEffect}};
    for (const auto& [key, ref] : links) {
        const std::string path = engine::field(fields, key, std::string());
        if (path.empty()) continue;
        context.later([&context, target = ref, path] { *target = context.find(path); });
    }
}

void SquidInGame::onEnable() {
    startRoutine(moveFishFromTeToMouth());
    startRoutine(squidLoop());
    startRoutine(squidShortLoop());
}

void SquidInGame::init() {
    while (!initSlice()) {
    }
}

// The four short legs (4 down to 1), the tentacles (the two default ones, then the mutant
// ones), then the placing: the order init() has always built them in. What the first
// frames of the sea would otherwise find first is found here too, while the start is built
// or the egg still shows: the holder of spare units is made before the legs (the first
// update would make it, changing the squid's tree after the lines of its legs found their
// markers), and once the legs are on their links are found for the first weighing, each
// leg's tone gathers its units and each line its markers.
bool SquidInGame::initSlice() {
    const int step = initStep++;
    if (step == 0) {
        if (!initStart()) return true;
        holder(spareUnits, "spare units");
        return false;
    }
    if (step <= 4) {
        initShortLeg(5 - step);
        if (step == 4) hideReplacedShortLegs();
        return false;
    }
    const int tentacle = step - 5;
    if (tentacle < 2 + getLongLegCount()) {
        if (tentacle < 2)
            initLongLeg(5 + tentacle, true);
        else
            initLongLeg(tentacle - 1, false);
        return false;
    }
    if (tentacle == 2 + getLongLegCount()) {
        initFinish();
        return false;
    }
    findLegParts();
    return true;
}

void SquidInGame::findLegParts() {
    legLinks.of(shortLegsObj.get(), longLegsObj.get());
    const auto findUnits = [](const engine::Component* leg) {
        if (!leg) return;
        if (auto* tone = leg->gameObject().get<LegTone>()) tone->findLinks();
        if (auto* line = leg->gameObject().get<CurvedLineRenderer>()) line->findMarkers();
    };
    for (const auto& tentacle : tentacleList) findUnits(tentacle.get());
    for (const auto& [key, leg] : shortLegList) findUnits(leg.get());
}

bool SquidInGame::initStart() {
    rgbd2d = gameObject().get<engine::Rigidbody2D>();
    if (rgbd2d) rgbd2d->setBodyType(engine::BodyType::Dynamic);
    gm = core::GameManager::getGm();
    if (!gm || !rgbd2d) {
        engine::log().error("squid: no game controller or no rigid body; it stays still");
        return false;
    }
    um = &gm->ui();
    squidGeneration = &gm->getSquidGen();
    // The ink effect stays as its template made it: nothing here plays it.
    joystick = engine::Joystick::find(scene());

    if (bodyObj) body = bodyObj->get<Body>();
    if (body) body->init();
    if (mouthObj) mouth = mouthObj->get<Mouth>();
    if (mouth) mouth->init();
    return true;
}

void SquidInGame::initFinish() {
    // What the parent made too many of goes with the parent.
    unitsAhead = {};

    if (squidGeneration->hasSavedPosition())
        gameObject().setPosition({squidGeneration->last_x, squidGeneration->last_y});
    else
        gm->setSquidStartPoint();
    gameObject().setRotation(scene().random().range(0.0f, 360.0f));

    setBoostEffectScale();
    // Weighed before the first physics step, in the next frame: the frame a hatchling is
    // made in is the busiest of a breed.
    buoyancyDue = true;
    isInit = true;
}

void SquidInGame::initShortLeg(int index) {
    const auto templ = gm->resourceTemplateLoad(shortLegTemplate);
    if (!templ || !shortLegsObj) return;
    GameObject* obj = unitsAhead.takeOrMake(*templ, *shortLegsObj);
    ShortLeg* leg = obj ? obj->get<ShortLeg>() : nullptr;
    if (!leg) return;
    leg->init(index, &unitsAhead);
    shortLegList[engine::format("short{0}", index)] = leg;
}

// Each mutant long leg takes the place of the short leg with its number.
void SquidInGame::hideReplacedShortLegs() {
    for (int n = 1; n <= getLongLegCount(); ++n) {
        const auto it = shortLegList.find(engine::format("short{0}", n));
        if (it != shortLegList.end() && it->second) it->second->gameObject().setActive(false);
    }
}

void SquidInGame::initLongLeg(int index, bool isDefault) {
    const auto templ = gm->resourceTemplateLoad(longLegTemplate);
    if (!templ || !longLegsObj) return;
    GameObject* obj = unitsAhead.takeOrMake(*templ, *longLegsObj);
    Tentacle* tentacle = obj ? obj->get<Tentacle>() : nullptr;
    if (!tentacle) return;
    tentacle->init(index, isDefault, &unitsAhead);
    tentacleList.emplace_back(tentacle);
}

bool SquidInGame::prepareHatchling(int tier, int longLegs) {
    if (!isInit || tentacleList.empty() || !tentacleList.front() || shortLegList.empty() ||
        !shortLegList.begin()->second)
        return false;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(tier);
    if (!pos) return false;
    // The units made ahead for this squid's next tier will not be needed by it: first of
    // all, they go to the hatchling's legs, and fewer are made.
    if (!sparesHandedOn) {
        sparesHandedOn = true;
        for (const auto& leg : tentacleList)
            if (leg) leg->handSparesTo(hatchlingUnits);
        for (const auto& [key, leg] : shortLegList)
            if (leg) leg->handSparesTo(hatchlingUnits);
        return true;
    }
    const Tentacle& tentacle = *tentacleList.front();
    const ShortLeg& shortLeg = *shortLegList.begin()->second;
    // What init() builds: four short legs, the two default tentacles and the mutant ones,
    // each with its units and its end unit.
    const int tentacles = 2 + longLegs;
    const std::pair<const std::string*, int> needs[] = {
        {&shortLegTemplate, 4},
        {&longLegTemplate, tentacles},
        {&shortLeg.legUnitTemplate, 4 * pos->short_unit_count},
        {&shortLeg.legEndTemplate, 4},
        {&tentacle.legUnitTemplate, tentacles * pos->long_leg_length},
        {&tentacle.legEndTemplate, tentacles}};
    for (const auto& [path, count] : needs) {
        const auto templ = gm->resourceTemplateLoad(*path);
        if (!templ) continue;
        // Two legs of one template: the first entry's count is already waiting.
        int wanted = 0;
        for (const auto& [other, n] : needs)
            if (*other == *path) wanted += n;
        if (hatchlingUnits.count(*templ) < wanted)
            return hatchlingUnits.make(*templ, holder(hatchlingHolder, "hatchling legs"));
    }
    return false;
}

void SquidInGame::takeHatchlingUnits(core::SquidAvatar& parent) {
    if (auto* squid = dynamic_cast<SquidInGame*>(&parent))
        unitsAhead = std::exchange(squid->hatchlingUnits, {});
}

bool SquidInGame::refresh() {
    if (body) body->refresh();
    if (mouth) mouth->refresh();
    for (const auto& [key, leg] : shortLegList)
        if (leg) leg->refresh();
    for (const auto& tentacle : tentacleList)
        if (tentacle) tentacle->refresh();
    updateLongLegRange();
    setBoostEffectScale();
    balanceBuoyancy();
    return true;
}

int SquidInGame::getLongLegCount() const {
    return squidGeneration ? squidGeneration->current_mutant_long_leg : 0;
}

void SquidInGame::appendLongLegUnit(int count) {
    for (const auto& tentacle : tentacleList)
        if (tentacle) tentacle->appendUnit(count);
}

void SquidInGame::updateLongLegRange() {
    for (const auto& tentacle : tentacleList)
        if (tentacle) tentacle->updateRange();
}

void SquidInGame::releaseAll() {
    for (auto it = tentacleList.rbegin(); it != tentacleList.rend(); ++it)
        if (*it) (*it)->releaseAll();
}

float SquidInGame::getSpeed() const {
    if (!gm || !squidGeneration) return 0.0f;
    const core::SquidTierStat* stat = gm->data().getCurrentSquidTier(squidGeneration->current_tier);
    if (!stat) return 0.0f;
    const float m = gm->getBuff().speed_multi_const + 1.0f;
    return m > 1.0f ? stat->speed * m : stat->speed;
}

ShortLeg* SquidInGame::getShortLeg(int index) const {
    const auto it = shortLegList.find(engine::format("short{0}", index));
    return it == shortLegList.end() ? nullptr : it->second.get();
}

GameObject* SquidInGame::getTargetObj() const {
    // A target given back to the pool is as gone as a destroyed one.
    GameObject* target = targetObj.get();
    return target && target->activeInHierarchy() ? target : nullptr;
}

// The pool hands the same object out again, anywhere; a target seen given back is let go
// for good, or auto-move would chase it there and an item target would block the scans.
void SquidInGame::forgetLostTarget() {
    if (targetObj && !getTargetObj()) {
        targetObj.reset();
        isTargetCmd = false;
    }
}

void SquidInGame::setBoostEffectScale() {
    GameObject* aura = boostEffect.get();
    if (!aura || !squidGeneration) return;
    const int tier = squidGeneration->current_tier;
    const float scale = tier <= 0 ? 0.5f : tier <= 2 ? 1.0f : tier <= 4 ? 1.5f : 2.0f;
    aura->setLocalScale({scale, scale});
}

// The legs sink so that they hang; the body floats just enough to carry them, so a squid
// left alone stays where it is. Only the links of the legs count, whatever they do right
// now: a tip in flight hangs again when it is done, and a catch in a tip or in the mouth
// is carried by code, so it never pulls on the squid.
// The physics damps each body's velocity after adding its gravity, by 1 / (1 + h x
// damping) for a (sub)step of h; the legs are damped more than the body, so each pull is
// weighed as the step leaves it, or the squid would creep upwards.
void SquidInGame::balanceBuoyancy() {
    const float h =
        engine::Clock::kFixedStep / static_cast<float>(std::max(1, scene().physics().substeps()));
    const auto damped = [h](const engine::Rigidbody2D& rb) {
        return 1.0f / (1.0f + h * rb.linearDamping());
    };
    float legPull = 0.0f;
    for (const LegLink& link : legLinks.of(shortLegsObj.get(), longLegsObj.get()))
        legPull += link.body->mass() * link.body->gravityScale() * damped(*link.body);
    rgbd2d->setGravityScale(-legPull / (rgbd2d->mass() * damped(*rgbd2d)));
}

Vec2 SquidInGame::mouthPosition() const {
    return mouthObj ? mouthObj->position() : gameObject().position();
}

// Swimming.

Vec2 SquidInGame::joystickDirection() const {
    if (const engine::Joystick* stick = joystick.get()) return stick->direction();
    return engine::clampToUnit(scene().input().keyboardAxes);
}

void SquidInGame::update() {
    // Not while an egg hatches: the old squid is about to go, and a hatchling assembled
    // during the egg starts where one made as it hatches would.
    if (isInit && !gm->isBreeding()) prepareNextTier();
}

GameObject& SquidInGame::holder(engine::Ref<GameObject>& ref, const char* name) {
    if (!ref) {
        // Under the squid and as large as its legs, so a unit keeps its size moving over.
        GameObject& made = scene().createObject(name, &gameObject());
        made.setActive(false);
        ref = &made;
    }
    return *ref;
}

void SquidInGame::prepareNextTier() {
    GameObject& holder = this->holder(spareUnits, "spare units");
    for (const auto& tentacle : tentacleList)
        if (tentacle && tentacle->prepareNextTier(holder)) return;
    for (const auto& [key, leg] : shortLegList)
        if (leg && leg->prepareNextTier(holder)) return;
}

void SquidInGame::fixedUpdate() {
    if (!isInit) return;
    if (std::exchange(buoyancyDue, false)) balanceBuoyancy();
    previousSwimTarget = std::exchange(swimTarget, std::nullopt);
    forgetLostTarget();
    move();
    keepDepth();
    keepLegsInWater();
}

void SquidInGame::keepLegsInWater() {
    const int tier = squidGeneration->current_tier;
    const core::TierLegPos* pos = gm->data().getCurrentTierLegPos(tier);
    if (!pos) return;
    // Everything the legs can reach: the body and the longest leg stretched out.
    const float reach = kBodyReach + static_cast<float>(pos->long_leg_length + 1) *
                                         std::fabs(Tentacle::LENGTH_EACH_POINT);
    world::rockNear(scene().physics(), gameObject().position(), reach, nearRock_);
    if (nearRock_.empty()) return;
    avatar::keepLegsInWater(legLinks.of(shortLegsObj.get(), longLegsObj.get()), nearRock_,
                            pos->unit_width, engine::Clock::kFixedStep);
}

// Left alone, a squid hovers where it came to rest. Its buoyancy carries the legs only
// while they hang: a tip flying to a catch or bringing it to the mouth lifts them, and
// they sink back slowly through the water, so every catch would lift the squid a little
// and an idle one would end up at the surface.
void SquidInGame::keepDepth() {
    const float y = gameObject().position().y;
    if (swimTarget || gameObject().poseChangedByCode()) {
        sinceSwim = 0.0f;
        restDepth.reset();
        return;
    }
    if (sinceSwim < kCoastSeconds) {
        sinceSwim += scene().clock().deltaTime;
        return;
    }
    if (!restDepth) restDepth = y;
    const Vec2 v = rgbd2d->velocity();
    rgbd2d->setVelocity({v.x, (*restDepth - y) * kDepthHoldRate});
}

void SquidInGame::move() {
    const Vec2 direction = joystickDirection();
    if (direction.sqrLength() < 1e-10f) {
        if (gm->isAutoMove())
            autoMove();
        else
            setFlowEffect(false);
        return;
    }
    // The player steers: whatever auto-move was after is dropped.
    targetObj.reset();
    isTargetCmd = false;
    roamPoint.reset();
    lastDirection = direction;
    swim(direction);
}

void SquidInGame::autoMove() {
    GameObject* target = getTargetObj();
    if (!gm->isAutoMove()) return;
    if (!target) {
        roam();
        return;
    }
    const float d = engine::distance(mouthPosition(), target->position());
    if (d < kArrivalDistance) {
        targetObj.reset();
        isTargetCmd = false;
        return;
    }
    const double now = scene().clock().time;
    if (chased.get() != target || d < chasedClosest - kStuckProgress) {
        chased = target;
        chasedClosest = d;
        chasedCloserAt = now;
    } else if (now - chasedCloserAt > kStuckSeconds) {
        passedOver = target;
        passedOverUntil = now + kPassOverSeconds;
        chased.reset();
        targetObj.reset();
        isTargetCmd = false;
        return;
    }
    const Vec2 direction = (target->position() - gameObject().position()).normalized();
    if (direction.sqrLength() < 1e-10f) return;
    lastDirection = direction;
    swim(direction);
}

void SquidInGame::roam() {
    if (!roamPoint) return;
    const Vec2 to = *roamPoint - gameObject().position();
    if (to.length() < kRoamArrival || scene().clock().time > roamUntil) {
        roamPoint.reset();
        return;
    }
    lastDirection = to.normalized();
    swim(lastDirection);
}

void SquidInGame::chooseRoamPoint() {
    const Vec2 p = gameObject().position();
    world::rockNear(scene().physics(), p, kRoamDistance + kBodyReach, nearRock_);
    for (int i = 0; i < kRoamTries; ++i) {
        const Vec2 point = p + scene().random().insideUnitCircle() * kRoamDistance;
        if (world::inRock(nearRock_, point, kBodyReach) ||
            !world::openWater(scene().physics(), p, point))
            continue;
        roamPoint = point;
        roamUntil = scene().clock().time + kRoamSeconds;
        return;
    }
}

void SquidInGame::swim(Vec2 direction) {
    const float dt = scene().clock().deltaTime;
    const Vec2 step = direction * (getSpeed() * dt);
    // The legs pull the body back a little on every step; going on from where the last
    // step aimed keeps that from adding up, so the squid swims at its full speed. When
    // something really holds it (a wall, a gate), it goes on from where it is.
    // The object's pose, not the body's: code may have just placed the squid, and the body
    // follows at the next step.
    Vec2 from = gameObject().position();
    if (previousSwimTarget && engine::distance(*previousSwimTarget, from) <= step.length())
        from = *previousSwimTarget;
    Vec2 next = from + step;
    // A small squid stays under the water surface; bigger ones may leap out.
    if (squidGeneration->current_tier == 1 && next.y >= 0.0f) next.y = 0.0f;
    rgbd2d->movePosition(next);
    swimTarget = next;

    // The mouth side (local -y) leads.
    const float heading = engine::headingDegrees(direction) + 90.0f;
    const core::SquidTierStat* stat = gm->data().getCurrentSquidTier(squidGeneration->current_tier);
    const float t = engine::clamp01(dt * (stat ? stat->look_speed : 0.0f));
    rgbd2d->moveRotation(nlerpDegrees(gameObject().rotation(), heading, t));
    setFlowEffect(true);
}

void SquidInGame::setFlowEffect(bool on) {
    GameObject* flow = flowEffect.get();
    if (flow && flow->activeSelf() != on) flow->setActive(on);
}

// Step routines.

engine::Routine SquidInGame::moveFishFromTeToMouth() {
    for (;;) {
        co_await engine::waitSeconds(kDeliveryInterval);
        if (isInit) sendNextTentacleToMouth();
    }
}

// The loaded tentacles take turns: at most one is sent per pass, and the next pass
// starts with the tentacle after it.
void SquidInGame::sendNextTentacleToMouth() {
    Mouth* m = mouth.get();
    if (!m || !m->isEatable()) return;
    const std::size_t count = tentacleList.size();
    for (std::size_t look = 0; look < count; ++look) {
        if (deliveryCursor >= count) deliveryCursor = 0;
        Tentacle* tentacle = tentacleList[deliveryCursor].get();
        ++deliveryCursor;
        if (!tentacle || !tentacle->hasEatable()) continue;
        world::EatableInGame* eatable = tentacle->getEatableInfo();
        if (!eatable || !m->reserveEatable(eatable)) continue;
        tentacle->setMoveToMouth();
        return;
    }
}

engine::Routine SquidInGame::squidLoop() {
    for (;;) {
        co_await engine::waitSeconds(kBoostCheckInterval);
        if (isInit) checkBoostEffect();
    }
}

void SquidInGame::checkBoostEffect() {
    GameObject* aura = boostEffect.get();
    if (!aura) return;
    const float left = squidGeneration->left_ads_buff_time;
    if (left > 0.0f && !aura->activeSelf())
        aura->setActive(true);
    else if (left < 1.0f && aura->activeSelf())
        aura->setActive(false);
}

engine::Routine SquidInGame::squidShortLoop() {
    for (;;) {
        co_await engine::waitSeconds(kTargetScanInterval);
        if (!isInit) continue;
        // The interface may build its joystick after the squid.
        if (!joystick) joystick = engine::Joystick::find(scene());
        setIndicator();
        if (!gm->isAutoMove()) continue;
        // A fish that swam behind rock is let go, so the scans look for another.
        if (GameObject* target = getTargetObj(); target && !isReachable(*target)) {
            targetObj.reset();
            isTargetCmd = false;
        }
        detectCmd();
        detect();
        if (getTargetObj())
            roamPoint.reset();
        else if (!roamPoint)
            chooseRoamPoint();
    }
}

// Target choice: items first (and an item target is kept until reached), then the
// nearest attachable fish.

void SquidInGame::detectCmd() {
    if (isTargetCmd && getTargetObj()) return;
    for (const float radius : DETECT_RADII) {
        if (GameObject* item = detectEatableCmd(radius)) {
            targetObj = item;
            isTargetCmd = true;
            return;
        }
    }
}

void SquidInGame::detect() {
    if (getTargetObj()) return;
    for (const float radius : DETECT_RADII) {
        if (GameObject* fish = detectEatable(radius)) {
            targetObj = fish;
            isTargetCmd = false;
            return;
        }
    }
}

// Food behind rock or a standing gate would only pin the squid against it: auto-move goes
// straight for its target, so it takes only what lies in open water before it.
bool SquidInGame::isReachable(const GameObject& obj) const {
    return world::openWater(scene().physics(), gameObject().position(), obj.position());
}

bool SquidInGame::isPassedOver(const GameObject& obj) const {
    return passedOver.get() == &obj && scene().clock().time < passedOverUntil;
}

GameObject* SquidInGame::detectEatableCmd(float radius) const {
    const Vec2 m = mouthPosition();
    const int level = squidGeneration->current_level;
    GameObject* best = nullptr;
    float bestDistance = kItemSearchBound;
    for (const auto& hit : scan(m, radius)) {
        if (!hit.collider) continue;
        GameObject& obj = hit.collider->gameObject();
        if (!isItemTag(obj) || isPassedOver(obj) || !isReachable(obj)) continue;
        auto* eatable = obj.get<world::EatableInGame>();
        if (!eatable || !eatable->getIsAttachable(true, level) || eatable->getIsReserved())
            continue;
        const float d = engine::distance(m, obj.position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &obj;
        }
    }
    return best;
}

const std::vector<engine::PhysicsHit>& SquidInGame::scan(Vec2 center, float radius) const {
    scene().physics().overlapCircle(center, radius, fishLayerMask(), kScanCapacity, scanHits_);
    return scanHits_;
}

GameObject* SquidInGame::detectEatable(float radius) const {
    const int level = squidGeneration->current_level;
    for (const auto& hit : scan(mouthPosition(), radius)) {
        if (!hit.collider) continue;
        GameObject& obj = hit.collider->gameObject();
        if (!obj.compareTag("fish") || isPassedOver(obj) || !isReachable(obj)) continue;
        auto* eatable = obj.get<world::EatableInGame>();
        if (eatable && eatable->getIsAttachable(true, level)) return &obj;
    }
    return nullptr;
}

// Indicators for fish near the squid but off screen.

// An arrow that let go of its fish still fades out on screen before it goes back to the
// pool; it counts until then, so never more arrows show than the budget.
int SquidInGame::activeIndicatorCount() const {
    int active = 0;
    for (const auto& fi : indicatorList)
        if (fi && (fi->isActive() || fi->gameObject().activeInHierarchy())) ++active;
    return active;
}

bool SquidInGame::isIndicatorMax() const {
    return activeIndicatorCount() >= gm->indicatorCount;
}

void SquidInGame::setIndicator() {
    if (isIndicatorMax()) return;
    const Vec2 p = gameObject().position();
    const Vec2 half = gm->getScreenSize();
    // The query reports the nearest first, so one cast at the widest radius meets the
    // same fish in the same order as the growing radii would.
    for (const auto& hit : scan(mouthPosition(), DETECT_RADII.back())) {
        if (!hit.collider) continue;
        GameObject& obj = hit.collider->gameObject();
        if (!obj.compareTag("fish")) continue;
        auto* eatable = obj.get<world::EatableInGame>();
        if (!eatable || eatable->getIsSetIndicator()) continue;
        const Vec2 q = obj.position();
        const bool inView = q.x >= p.x - half.x && q.x <= p.x + half.x && q.y >= p.y - half.y &&
                            q.y <= p.y + half.y;
        if (inView) continue;
        world::PointingIndicator* fi = getIndicator();
        if (!fi) return;
        fi->init(*eatable);
        eatable->setIndicator(fi);
    }
}

world::PointingIndicator* SquidInGame::getIndicator() {
    if (isIndicatorMax()) return nullptr;
    const auto templ = gm->resourceTemplateLoad(kIndicatorTemplate);
    if (!templ) return nullptr;
    GameObject* obj = world::PoolManager::Spawn(*templ, {}, 0.0f, nullptr);
    auto* fi = obj ? obj->get<world::PointingIndicator>() : nullptr;
    if (!fi) {
        // An arrow that cannot point goes straight back, or every scan would take another.
        if (obj) world::PoolManager::Despawn(*obj);
        return nullptr;
    }
    bool listed = false;
    for (const auto& known : indicatorList) listed = listed || known.get() == fi;
    if (!listed) indicatorList.emplace_back(fi);
    return fi;
}

}  // namespace avatar

namespace avatar {

void SquidInGame::eatFromPet(engine::Component& eatable) {
    auto* eig = dynamic_cast<world::EatableInGame*>(&eatable);
    if (eig && mouth) mouth->eat(eig);
}

}  // namespace avatar
