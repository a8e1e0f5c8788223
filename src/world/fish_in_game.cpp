#include "world/fish_in_game.hpp"

#include <cmath>
#include <vector>

#include "core/game_manager.hpp"
#include "engine/json_fields.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"
#include "world/coin_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/pool_item.hpp"
#include "world/pool_manager.hpp"

namespace world {

namespace {

constexpr engine::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::Color kCyan{0.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::Color kMagenta{1.0f, 0.0f, 1.0f, 1.0f};

// The signed difference from `from` to `to` the short way round, in (-180, 180].
float deltaAngle(float from, float to) {
    float d = to - from;
    // fmod returns a smaller value unchanged, and nearly every frame's gap is smaller.
    if (d >= 360.0f || d <= -360.0f) d = std::fmod(d, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

}  // namespace

void FishInGame::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    EatableInGame::load(fields, context);
    // Read when the fish wakes: a template only built (checked, or pooled before it is
    // woken) needs no frames, and a start then reads only what it shows.
    sheetPath_ = engine::field(fields, "imgs", std::string());
    imgInterval = engine::field(fields, "imgInterval", imgInterval);
}

void FishInGame::awake() {
    // A fish takes no trigger calls: it is no drop, so it asks for no contacts (its
    // triggerLayers are none) and a floor touched means nothing to it. The physics world
    // then neither asks it every step nor calls it for each contact a listener finds.
    setHooks(hooks() & static_cast<std::uint8_t>(~kTriggerHook));
    if (!sheetPath_.empty() && imgs.empty()) imgs = scene().resources().spriteSheet(sheetPath_);
    // The template's own poses, before any life has flipped the anchor.
    markPos = gameObject().find("mark");
    if (markPos) markLocPos = markPos->localPosition();
    const engine::GameObject* render = gameObject().find("render");
    const auto* r =
        render ? render->get<engine::SpriteRenderer>() : gameObject().get<engine::SpriteRenderer>();
    if (r) baseOutlineColor = r->outlineColor;
}

void FishInGame::init(const core::Fish& stat, const ZoneArea& za) {
    fishKey = stat.key;
    initEatable("fish", true);

    if (markPos) {
        markPos->setLocalPosition(markLocPos);
        markPos->setLocalRotation(0.0f);
    }
    despawnMarks();
    if (stunRoutine) stopRoutine(stunRoutine);

    isMove = false;
    headingKnown_ = false;
    zoneArea = za;

    const engine::GameObject* mouth = gameObject().find("mouth");
    radius = mouth ? std::fabs(gameObject().position().x - mouth->position().x) : 0.0f;

    setSFishOutline = false;
    outlineTween.kill();
    dummyColor = engine::Color::white();
    if (engine::SpriteRenderer* r = renderer()) {
        r->sortingOrder = stat.sprite_order;
        r->outlineColor = baseOutlineColor;
    }
    fishStat = &stat;
    hp = stat.hp;

    if (animationRoutine) stopRoutine(animationRoutine);
    if (imgs.size() > 1) animationRoutine = startRoutine(animateSprite());

    isInit = true;
    chooseTarget();
}

void FishInGame::chooseTarget() {
    if (zoneArea.isUsable()) {
        const engine::Vec2 lt = zoneArea.leftTop->position();
        const engine::Vec2 rb = zoneArea.rightBottom->position();
        engine::Random& random = scene().random();
        const float x = random.range(lt.x, rb.x);
        // y grows upwards, so the bottom corner gives the lower bound: corners (-10, 5) and (10,
        // -5) give x from -10 to 10 and y from -5 to 5.
        const float y = random.range(rb.y, lt.y);
        newPos = {x, y};
    } else {
        // Without a usable area the fish targets its own position, so it arrives at the next
        // update and stays put, yet still gets the distance check in arrive.
        newPos = gameObject().position();
    }
    isMove = true;
}

void FishInGame::update() {
    if (!isInit || isAttached() || !isMove) return;
    const engine::Vec2 p = gameObject().position();
    if (engine::distance(p, newPos) < radius) {
        isMove = false;
        arrive();
    } else {
        moveAndRotate(p);
    }
}

// Far from the squid a fish leaves the world, but only when it arrives: never in the
// middle of a swim, so none vanishes in view.
void FishInGame::arrive() {
    if (isAttached()) return;
    const core::SquidAvatar* squid = gm ? gm->getSquidInGame() : nullptr;
    if (squid &&
        engine::distance(gameObject().position(), squid->gameObject().position()) > DESPAWN_DIST) {
        deSpawn();
        return;
    }
    chooseTarget();
}

void FishInGame::moveAndRotate(engine::Vec2 p) {
    const float dt = scene().clock().deltaTime;
    engine::Rigidbody2D* b = body();
    const engine::Vec2 next = b ? engine::moveTowards(p, newPos, fishStat->speed * dt) : p;
    if (b) b->movePosition(next);

    // The art faces left: pointing the local x axis away from the target turns the head
    // towards it, and mirroring vertically keeps a fish that heads right upright.
    const engine::Vec2 d = p - newPos;
    const bool hasHeading = d.sqrLength() >= 1e-10f;
    const float angle = heading(p, hasHeading);
    headingFrom_ = next;
    engine::SpriteRenderer* r = renderer();
    if (r && hasHeading) r->flipY = std::fabs(angle) > 90.0f;

    // A settled turn leaves the object alone: not marked as moved by code, its body's next
    // placement has nothing to read back from it.
    const float current = gameObject().rotation();
    const float t = engine::clamp01(fishStat->rotate_speed * dt);
    const float turned = current + deltaAngle(current, angle) * t;
    if (turned != current) gameObject().setRotation(turned);

    keepMarkAbove();
}

// A fish swims a straight line to its target, so its heading only changes with the target
// or when something else moved it off the point its last move asked for.
float FishInGame::heading(engine::Vec2 p, bool hasHeading) {
    if (headingKnown_ && hasHeading && p == headingFrom_ && newPos == headingTarget_)
        return heading_;
    heading_ = engine::headingDegrees(p - newPos);
    headingTarget_ = newPos;
    headingKnown_ = hasHeading;
    return heading_;
}

// A flipped fish is turned over by its rotation, so local up points down in the world and the
// anchor has to switch sides. The sign of its local y tells which side it is on, so the pose
// changes only with the flip; this relies on a template y above 0.
void FishInGame::keepMarkAbove() {
    const engine::SpriteRenderer* r = renderer();
    if (!markPos || !r) return;
    const float y = markPos->localPosition().y;
    if (y >= 0.0f && r->flipY) {
        markPos->setLocalPosition({markLocPos.x, -markLocPos.y});
        markPos->setLocalRotation(180.0f);
    } else if (y < 0.0f && !r->flipY) {
        markPos->setLocalPosition(markLocPos);
        markPos->setLocalRotation(0.0f);
    }
}

void FishInGame::despawnMarks() {
    if (!markPos) return;
    // Giving back moves the mark under its pool, so collect first.
    std::vector<engine::GameObject*> marks;
    for (const auto& child : markPos->children())
        if (child->get<PoolItem>()) marks.push_back(child.get());
    for (engine::GameObject* mark : marks) PoolManager::Despawn(*mark, 0.0f);
}

void FishInGame::ink(float delay) {
    isMove = false;
    despawnMarks();
    if (markPos && gm) {
        if (const auto templ = gm->resourceTemplateLoad("Mark/mark_stun")) {
            if (engine::GameObject* mark =
                    PoolManager::Spawn(*templ, markPos->position(), 0.0f, nullptr)) {
                // The pool parents its instances to itself on spawn, so the mark is moved under
                // the anchor afterwards, which is also where despawnMarks looks for it.
                mark->setParent(markPos, true);
                mark->setLocalPosition({});
                mark->setLocalRotation(0.0f);
            }
        }
    }
    // Stunning again restarts the wait; left running, the older routine would end the newer stun
    // early.
    if (stunRoutine) stopRoutine(stunRoutine);
    stunRoutine = startRoutine(stun(delay));
}

engine::Routine FishInGame::stun(float delay) {
    co_await engine::waitSeconds(delay);
    despawnMarks();
    chooseTarget();
}

// init starts this only with two or more frames, so the modulo never divides by zero. The outline
// is tried at each frame change until setSpecialOutline succeeds.
engine::Routine FishInGame::animateSprite() {
    std::size_t frame = 0;
    for (;;) {
        if (!setSFishOutline) setSpecialOutline();
        if (engine::SpriteRenderer* r = renderer()) r->setSprite(imgs[frame]);
        frame = (frame + 1) % imgs.size();
        co_await engine::waitSeconds(imgInterval);
    }
}

void FishInGame::setSpecialOutline() {
    // An ordinary fish leaves here with setSFishOutline still false, so fixedUpdate does not touch
    // the template's outline.
    if (!fishStat || !renderer() || !(fishStat->is_event_fish || fishStat->is_charged_fish)) return;
    // The special line wins when a fish is both.
    const bool special = fishStat->is_charged_fish;
    const engine::Color from = special ? kGreen : kRed;
    const engine::Color to = special ? kCyan : kMagenta;
    outlineTween = scene()
                       .tweens()
                       .tweenColor(
                           gameObject(), [this] { return dummyColor; },
                           [this](engine::Color c) { dummyColor = c; }, to, 1.0f)
                       .from(from)
                       .setLoops(-1, engine::LoopType::Yoyo);
    setSFishOutline = true;
}

// A waiting instance keeps no looping tween alive.
void FishInGame::onMessage(const std::string& name) {
    if (name == "OnDespawn") outlineTween.kill();
}

void FishInGame::fixedUpdate() {
    if (!setSFishOutline) return;
    if (engine::SpriteRenderer* r = renderer())
        r->setColor(engine::SpriteRenderer::kOutlineColor, dummyColor);
}

bool FishInGame::dmg(float injectedDmg) {
    hp -= injectedDmg;
    if (hp <= 0.0f) {
        isDead = true;
        return true;
    }
    return false;
}

float FishInGame::kill(int /*injectedTier*/) {
    if (!fishStat) return 0.0f;
    const core::Fish& stat = *fishStat;
    const engine::Vec2 at = gameObject().position();
    if (stat.is_event_fish) {
        if (stat.key == "pumpkin" && gm) {
            // Each shape gets the full amount, not a quarter of it: c = 5 makes four coins of 5.
            const int c = gm->getMaxFishLootCoin();
            if (c > 0)
                for (const char* typeKey : kPumpkinCoinTypes)
                    if (auto* coin = spawnEatable<CoinInGame>("Eatable/coin", at))
                        coin->init(c, stat.key, typeKey);
        }
    } else if (gm) {
        // The props are percentages, and the coin is rolled only when DNA did not drop: gene_prop
        // 30 and coin_prop 50 give DNA in 30% of kills, a coin in 35% (half of the other 70) and
        // nothing in the rest.
        engine::Random& random = scene().random();
        // DNA first; a full bar skips its roll, so the coin roll then decides alone.
        if (!gm->isGeneFull() && stat.gene_prop > random.range(0.0f, 100.0f)) {
            if (auto* gene = spawnEatable<GeneInGame>("Eatable/gene", at))
                gene->init(stat.loot_gene, stat.key);
        } else if (stat.coin_prop > random.range(0.0f, 100.0f)) {
            if (auto* coin = spawnEatable<CoinInGame>("Eatable/coin", at))
                coin->init(stat.loot_coin, stat.key, "");
        }
    }
    if (gm) gm->countEatFish(stat.key);
    return stat.exp;
}

}  // namespace world
