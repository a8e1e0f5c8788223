/*
 * Runs the gain animations on a pool of images that are used over and over. fly and burst fill in
 * idle particles and start shows them; update then ages them frame by frame, moves them along
 * their path and returns them to idle, and an icon that lands sets off its counter's pop. Pops and
 * the gene glow advance in the same update, on the same unscaled time. Positions are in this
 * object's own space, which canvasPoint and counterPoint convert to. load must come before the
 * first gain, because sprites and pop counters are looked up only once.
 */
#include "ui/gain_effects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/game_object.hpp"
#include "engine/json_fields.hpp"
#include "engine/render/camera.hpp"
#include "engine/resources.hpp"
#include "engine/scene.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_image.hpp"

namespace ui {

using engine::Vec2;

namespace {

// A spread of values in 0..1 that does not repeat soon, without the scene's random source
// (the sea's own draws stay as they were).
float scatter(int n) {
    // The fractions of multiples of the golden ratio spread evenly: 1, 2 and 3 give about 0.618,
    // 0.236 and 0.854.
    const float v = static_cast<float>(n) * 0.61803398875f;
    return v - std::floor(v);
}

// Quadratic curve from a to c that is pulled towards b without reaching it: at t = 0.5 the weights
// are 0.25, 0.5 and 0.25.
Vec2 bezier(Vec2 a, Vec2 b, Vec2 c, float t) {
    const float u = 1.0f - t;
    return a * (u * u) + b * (2.0f * u * t) + c * (t * t);
}

// Index into pops; land uses the same order, coin then gene.
std::size_t slot(GainEffects::Gain gain) {
    return gain == GainEffects::Gain::Coin ? 0 : 1;
}

}  // namespace

void GainEffects::load(const nlohmann::json& fields, engine::TemplateContext& context) {
    Component::load(fields, context);
    using engine::field;
    coinSprite = field(fields, "coinSprite", coinSprite);
    geneSprite = field(fields, "geneSprite", geneSprite);
    sparkSprite = field(fields, "sparkSprite", sparkSprite);
    coinCounter = field(fields, "coinCounter", coinCounter);
    geneCounter = field(fields, "geneCounter", geneCounter);
    geneGlow = field(fields, "geneGlow", geneGlow);
    // A negative size counts as 0, which leaves the pool empty, so fly and burst show nothing.
    poolSize = std::max(0, field(fields, "poolSize", poolSize));
    iconsPerGain = field(fields, "iconsPerGain", iconsPerGain);
    iconStagger = field(fields, "iconStagger", iconStagger);
    iconSize = field(fields, "iconSize", iconSize);
    flightSeconds = field(fields, "flightSeconds", flightSeconds);
    arc = field(fields, "arc", arc);
    popScale = field(fields, "popScale", popScale);
    popSeconds = field(fields, "popSeconds", popSeconds);
    levelSparks = field(fields, "levelSparks", levelSparks);
    tierSparks = field(fields, "tierSparks", tierSparks);
    levelRadius = field(fields, "levelRadius", levelRadius);
    tierRadius = field(fields, "tierRadius", tierRadius);
    sparkSize = field(fields, "sparkSize", sparkSize);
    burstSeconds = field(fields, "burstSeconds", burstSeconds);
    glowPeriod = field(fields, "glowPeriod", glowPeriod);
    glowLow = field(fields, "glowLow", glowLow);
    glowHigh = field(fields, "glowHigh", glowHigh);
}

// Paths start at this object's parent, so they reach its siblings. An empty path gives null, which
// turns that counter or glow off.
engine::GameObject* GainEffects::below(const std::string& path) const {
    const engine::GameObject* canvas = gameObject().parent();
    return canvas && !path.empty() ? canvas->find(path) : nullptr;
}

bool GainEffects::makeParticle() {
    if (static_cast<int>(pool.size()) >= poolSize) return false;
    // Takes the full room at once, so later additions do not move the particles and a pointer from
    // idleParticle holds while the pool grows.
    pool.reserve(static_cast<std::size_t>(poolSize));
    engine::GameObject& obj = scene().createObject("gain", &gameObject());
    auto& rect = obj.add<engine::RectTransform>();
    auto& image = obj.add<engine::UiImage>();
    image.raycastTarget = false;
    obj.setActive(false);
    pool.push_back({&obj, &rect, &image});
    return true;
}

void GainEffects::lookUp() {
    if (lookedUp) return;
    // Set even if something is not found, so the search is not repeated; a counter missing now
    // gets no pop later.
    lookedUp = true;
    art = {scene().resources().sprite(coinSprite), scene().resources().sprite(geneSprite),
           scene().resources().sprite(sparkSprite)};
    pops[slot(Gain::Coin)].counter = below(coinCounter);
    pops[slot(Gain::Gene)].counter = below(geneCounter);
}

GainEffects::Particle* GainEffects::idleParticle() {
    // Both fly and burst come through here, so the sprites are there before start needs them.
    lookUp();
    for (Particle& p : pool)
        if (p.kind == Kind::Idle) return &p;
    // A gain before the pool is all made takes one made now.
    return makeParticle() ? &pool.back() : nullptr;
}

// Expects from and delay to be set already. The image may last have been a shrunken, turned and
// faded spark, so size, scale, rotation and alpha are all put back. A delayed particle is active
// but transparent until its turn.
void GainEffects::start(Particle& p, Kind kind, float size) {
    p.kind = kind;
    p.age = 0.0f;
    p.image->setSprite(art[kind == Kind::Coin ? 0 : kind == Kind::Gene ? 1 : 2]);
    p.rect->setSize({size, size});
    p.obj->setLocalScale({1.0f, 1.0f});
    p.obj->setLocalRotation(0.0f);
    p.obj->setLocalPosition(p.from);
    p.image->setAlpha(p.delay > 0.0f ? 0.0f : 1.0f);
    p.obj->setActive(true);
}

Vec2 GainEffects::canvasPoint(Vec2 world) const {
    const auto* rect = gameObject().get<engine::RectTransform>();
    const engine::Camera* camera = engine::Camera::main(scene());
    if (!rect || !camera) return {};
    const Vec2 viewport = camera->worldToViewportPoint(world);
    const Vec2 size = rect->size();
    // The viewport runs from 0 to 1 and this object's space from its middle, so x = 0.75 on a rect
    // 1000 wide gives 250.
    return {(viewport.x - 0.5f) * size.x, (viewport.y - 0.5f) * size.y};
}

bool GainEffects::counterPoint(Gain gain, Vec2& out) const {
    const engine::GameObject* counter = below(gain == Gain::Coin ? coinCounter : geneCounter);
    const auto* rect = counter ? counter->get<engine::RectTransform>() : nullptr;
    if (!rect) return false;
    // Goes from the counter's space through the world into this object's, so the two may sit under
    // different parents and scales. On false, out is left untouched.
    out = gameObject().inverseTransformPoint(counter->transformPoint(rect->rect().center()));
    return true;
}

void GainEffects::fly(Gain gain, Vec2 worldFrom) {
    Vec2 to;
    if (!counterPoint(gain, to)) return;
    const Vec2 from = canvasPoint(worldFrom);
    const Kind kind = gain == Gain::Coin ? Kind::Coin : Kind::Gene;
    for (int k = 0; k < iconsPerGain; ++k) {
        Particle* p = idleParticle();
        // With the pool used up the remaining icons are dropped; those already started fly on.
        if (!p) return;
        // Each icon swings out to its own side before heading for the counter.
        const float side = (scatter(++nextSeed) - 0.5f) * 2.0f;
        const Vec2 middle = (from + to) * 0.5f;
        const Vec2 across = Vec2{-(to - from).y, (to - from).x}.normalized();
        p->from = from;
        p->to = to;
        // The side runs from -1 to 1 and pushes the bend across the line of flight, and half of
        // arc lifts it. With arc 160 and a scatter of 0.618, side is 0.236: about 38 units across
        // and 80 up.
        p->bend = middle + across * (arc * side) + Vec2{0.0f, arc * 0.5f};
        p->delay = static_cast<float>(k) * iconStagger;
        start(*p, kind, iconSize);
    }
}

void GainEffects::burst(Vec2 worldAt, bool tierUp) {
    const int count = tierUp ? tierSparks : levelSparks;
    const float radius = tierUp ? tierRadius : levelRadius;
    const Vec2 centre = canvasPoint(worldAt);
    for (int k = 0; k < count; ++k) {
        Particle* p = idleParticle();
        if (!p) return;
        // Each spark gets its own sector and strays over at most half of it, so no two share a
        // direction: ten sparks have sectors of 36 degrees and stray up to 18.
        const float angle = 2.0f * engine::kPi *
                            (static_cast<float>(k) + 0.5f * scatter(++nextSeed)) /
                            static_cast<float>(std::max(count, 1));
        // Between 70 and 100 percent of the radius, so 168 to 240 for a radius of 240.
        const float reach = radius * (0.7f + 0.3f * scatter(++nextSeed));
        p->from = centre;
        p->to = centre + Vec2{std::cos(angle), std::sin(angle)} * reach;
        p->delay = 0.0f;
        // From -360 to 360, the rotation the spark would reach at the end of its life.
        p->spin = (scatter(++nextSeed) - 0.5f) * 720.0f;
        start(*p, Kind::Spark, sparkSize * (tierUp ? 1.3f : 1.0f));
    }
}

void GainEffects::setGeneReady(bool ready) {
    if (!glow) glow = below(geneGlow);
    // Callers may repeat the same state on each refresh; leaving here keeps the pulse running
    // instead of starting it over.
    if (!glow || glow->activeSelf() == ready) return;
    glow->setActive(ready);
    glowAge = 0.0f;
    // Sets the alpha at once, so the glow does not appear with the value it had when last hidden.
    updateGlow(0.0f);
}

void GainEffects::update() {
    // The images are made ahead, one a frame from the start, so the first gains make none.
    makeParticle();
    const float dt = scene().clock().unscaledDeltaTime;
    for (Particle& p : pool) {
        if (p.kind == Kind::Idle) continue;
        // Age stands still during the delay, so on the frame the delay runs out the icon appears
        // exactly at its starting point.
        if (p.delay > 0.0f) {
            p.delay -= dt;
            if (p.delay > 0.0f) continue;
            p.image->setAlpha(1.0f);
        } else {
            p.age += dt;
        }
        const float duration = p.kind == Kind::Spark ? burstSeconds : flightSeconds;
        // A duration of zero or less ends the particle at once instead of dividing by it.
        const float t = duration > 0.0f ? p.age / duration : 1.0f;
        if (t >= 1.0f) {
            const Kind landed = p.kind;
            p.kind = Kind::Idle;
            p.obj->setActive(false);
            if (landed != Kind::Spark) land(landed);
            continue;
        }
        if (p.kind == Kind::Spark)
            updateSpark(p, t);
        else
            updateFlight(p, t);
    }
    // Comes after the particles, so a counter starts to swell on the very frame its icon lands.
    updatePops(dt);
    updateGlow(dt);
}

void GainEffects::updateFlight(Particle& p, float t) {
    // Slow off the mouth, then quicker and quicker into the counter, shrinking to its size.
    const float u = t * t;
    p.obj->setLocalPosition(bezier(p.from, p.bend, p.to, u));
    // Shrinks from 1.2 to 0.8; at t = 0.5, u is 0.25 and the scale 1.1.
    const float s = 1.2f - 0.4f * u;
    p.obj->setLocalScale({s, s});
}

void GainEffects::updateSpark(Particle& p, float t) {
    // Fast at first, then slowing: half way through its life a spark has covered 75 percent of its
    // path. It is opaque up to then and fades to nothing by the end.
    const float out = 1.0f - (1.0f - t) * (1.0f - t);
    p.obj->setLocalPosition(p.from + (p.to - p.from) * out);
    const float s = 1.0f - 0.6f * t;
    p.obj->setLocalScale({s, s});
    p.obj->setLocalRotation(p.spin * t);
    p.image->setAlpha(t < 0.5f ? 1.0f : 2.0f * (1.0f - t));
}

void GainEffects::land(Kind kind) {
    // Starts the pop from the beginning even if one is under way. With icons 0.07 seconds apart
    // and a pop of 0.22, each landing cuts the last pop short.
    pops[kind == Kind::Coin ? 0 : 1].age = 0.0f;
}

void GainEffects::updatePops(float dt) {
    for (Pop& pop : pops) {
        if (pop.age < 0.0f || !pop.counter) continue;
        pop.age += dt;
        // Puts the scale back to exactly 1, which the last sine step would miss. A popSeconds of 0
        // also ends here, before the division below.
        if (pop.age >= popSeconds) {
            pop.age = -1.0f;
            pop.counter->setLocalScale({1.0f, 1.0f});
            continue;
        }
        // Half a sine wave: 1 at both ends and popScale in the middle.
        const float s = 1.0f + (popScale - 1.0f) * std::sin(engine::kPi * pop.age / popSeconds);
        pop.counter->setLocalScale({s, s});
    }
}

void GainEffects::updateGlow(float dt) {
    if (!glow || !glow->activeSelf()) return;
    glowAge += dt;
    auto* image = glow->get<engine::UiImage>();
    if (!image || glowPeriod <= 0.0f) return;
    // Starts half way between glowLow and glowHigh and rises; with a period of 1.4 seconds the
    // first peak comes at 0.35.
    const float wave = 0.5f + 0.5f * std::sin(2.0f * engine::kPi * glowAge / glowPeriod);
    image->setAlpha(engine::lerp(glowLow, glowHigh, wave));
}

// Icons still waiting out their delay are counted too.
int GainEffects::flyingCount(Gain gain) const {
    const Kind kind = gain == Gain::Coin ? Kind::Coin : Kind::Gene;
    return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                          [kind](const Particle& p) { return p.kind == kind; }));
}

int GainEffects::sparkCount() const {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                          [](const Particle& p) { return p.kind == Kind::Spark; }));
}

float GainEffects::counterScale(Gain gain) const {
    const Pop& pop = pops[slot(gain)];
    return pop.counter ? pop.counter->localScale().x : 1.0f;
}

bool GainEffects::geneGlowShown() const {
    // A const call cannot store what it finds, so until setGeneReady has done so the path is
    // searched each time.
    const engine::GameObject* g = glow ? glow : below(geneGlow);
    return g && g->activeSelf();
}

}  // namespace ui
