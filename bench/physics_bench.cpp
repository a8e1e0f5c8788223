// One fixed physics step of a busy sea: 8 tentacle-like chains of 20 units hanging from a
// dynamic body that swims by physics moves, and 200 kinematic fish moved by code. The
// same scene is built twice: through the engine (objects and components) and directly on
// Box2D with the same bodies, joints, filters, solver settings and moves. The ratio of the
// two is what the engine's physics layer costs on top of Box2D.
//
// As in the game, fish are triggers, the swimmer and its chain units do not bump into
// fish, and only the tips (triggers with a listener) touch them: the engine reports those
// touches to the tips' components, the bare Box2D run reads its touching sensor contacts. Bodies
// tangling with fish would make the two runs drift apart chaotically (their contacts are solved in
// different orders) and compare different amounts of work; without that, both runs compute the very
// same poses.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/layers.hpp"
#include "engine/physics/physics.hpp"
#include "engine/scene.hpp"
#include "goals.hpp"

using namespace engine;

namespace {

constexpr int kChains = 8;
constexpr int kUnits = 20;
constexpr int kFish = 200;
constexpr float kSpacing = 0.4f;
constexpr float kRoot = 0.5f;
constexpr float kStep = Clock::kFixedStep;
constexpr int kWarmUpSteps = 150;

// Where the swimmer and the fish are at step n, shared by both builds.
Vec2 swimmerAt(int n) {
    const float t = static_cast<float>(n) * kStep;
    return {3.0f * std::sin(1.7f * t), 1.5f * std::sin(2.9f * t)};
}
Vec2 fishHome(int i) {
    return {-10.0f + static_cast<float>(i % 20), -10.0f + static_cast<float>(i / 20) * 1.2f};
}
Vec2 fishAt(int i, int n) {
    const float a = 2.0f * static_cast<float>(n) * kStep + static_cast<float>(i);
    return fishHome(i) + Vec2{0.5f * std::cos(a), 0.5f * std::sin(a)};
}
Vec2 chainRoot(int c) {
    return {-0.35f + 0.1f * static_cast<float>(c), -kRoot};
}

// --- Through the engine ---------------------------------------------------------------

// The movers keep their bodies, as the game's components do.
struct Swimmer : Component {
    int* stepCount = nullptr;
    Rigidbody2D* body = nullptr;
    void fixedUpdate() override { body->movePosition(swimmerAt(*stepCount + 1)); }
};

// Counts the fish a tip touches, as the game's tentacle ends listen for their targets.
struct TipListener : Component {
    int* touches = nullptr;
    void onTrigger(Collider2D&) override { ++*touches; }
};

struct Fish : Component {
    int* stepCount = nullptr;
    int index = 0;
    Rigidbody2D* body = nullptr;
    void fixedUpdate() override { body->movePosition(fishAt(index, *stepCount + 1)); }
};

// Built from templates, as the game builds its squid, tentacles and fish; the tentacle
// connects each unit's joints in code.
class EngineSea {
  public:
    EngineSea() {
        Layers::reset();
        const int fishLayer = Layers::index("fish");
        const int legLayer = Layers::index("legs");
        const int tipLayer = Layers::index("tips");
        Layers::setCollision(legLayer, fishLayer, false);
        Layers::setCollision(tipLayer, legLayer, false);
        const auto squidTemplate = nlohmann::json::parse(R"({
            "name": "squid", "layer": "legs",
            "components": [
                {"type": "Rigidbody2D", "mass": 2},
                {"type": "CircleCollider2D", "radius": 0.5, "collisionGroup": -1}
            ]})");
        const auto unitTemplate = nlohmann::json::parse(R"({
            "name": "unit", "layer": "legs",
            "components": [
                {"type": "Rigidbody2D", "mass": 0.2, "linearDamping": 1},
                {"type": "CircleCollider2D", "radius": 0.1, "collisionGroup": -1},
                {"type": "HingeJoint2D"},
                {"type": "DistanceJoint2D", "minLength": 0}
            ]})");
        auto tipTemplate = unitTemplate;
        tipTemplate["layer"] = "tips";
        tipTemplate["components"][1]["isTrigger"] = true;
        const auto fishTemplate = nlohmann::json::parse(R"({
            "name": "fish", "layer": "fish",
            "components": [
                {"type": "Rigidbody2D", "bodyType": "Kinematic"},
                {"type": "CircleCollider2D", "radius": 0.3, "isTrigger": true}
            ]})");

        GameObject& squid = *scene_.build(squidTemplate, nullptr, "squid");
        Swimmer& swimmer = squid.add<Swimmer>();
        swimmer.stepCount = &steps_;
        swimmer.body = squid.get<Rigidbody2D>();
        movers_.push_back(&swimmer);
        for (int c = 0; c < kChains; ++c) {
            GameObject& leg = scene_.createObject("leg" + std::to_string(c), &squid);
            Rigidbody2D* previous = squid.get<Rigidbody2D>();
            for (int k = 0; k < kUnits; ++k) {
                auto tree = k == kUnits - 1 ? tipTemplate : unitTemplate;
                const Vec2 at = chainRoot(c) + Vec2{0, -kSpacing * static_cast<float>(k)};
                tree["position"] = {at.x, at.y};
                GameObject& unit = *scene_.build(tree, &leg, "unit");
                auto* hinge = unit.get<HingeJoint2D>();
                hinge->setConnectedBody(previous);
                hinge->setConnectedAnchor(k == 0 ? chainRoot(c) : Vec2{0, -kSpacing});
                auto* rope = unit.get<DistanceJoint2D>();
                rope->setConnectedBody(previous);
                rope->setLimits(0, k == 0 ? chainRoot(c).length() : kSpacing);
                previous = unit.get<Rigidbody2D>();
                if (k == kUnits - 1) unit.add<TipListener>().touches = &touches_;
            }
        }
        for (int i = 0; i < kFish; ++i) {
            auto tree = fishTemplate;
            const Vec2 at = fishAt(i, 0);
            tree["position"] = {at.x, at.y};
            GameObject& fish = *scene_.build(tree, nullptr, "fish");
            Fish& f = fish.add<Fish>();
            f.stepCount = &steps_;
            f.index = i;
            f.body = fish.get<Rigidbody2D>();
            movers_.push_back(&f);
        }
        for (int i = 0; i < kWarmUpSteps; ++i) step();
    }

    // What the scene's fixed step does for physics: fixedUpdate, then the world's step.
    void step() {
        for (Component* c : movers_) c->fixedUpdate();
        scene_.physics().step(kStep);
        ++steps_;
    }
    b2World& world() { return scene_.physics().box2d(); }
    PhysicsWorld& physics() { return scene_.physics(); }
    int steps() const { return steps_; }
    int touches() const { return touches_; }

  private:
    Scene scene_;
    int touches_ = 0;
    std::vector<Component*> movers_;
    int steps_ = 0;
};

// --- Directly on Box2D ----------------------------------------------------------------

class Box2DSea {
  public:
    Box2DSea() : world_(b2Vec2(0, -9.81f)) {
        swimmer_ = circleBody(b2_dynamicBody, {0, 0}, 0.5f, -1, false, kLegBits,
                              0xffff & ~(kFishBits | kTipBits));
        setMass(swimmer_, 2);
        bodies_.push_back(swimmer_);
        for (int c = 0; c < kChains; ++c) {
            b2Body* previous = swimmer_;
            for (int k = 0; k < kUnits; ++k) {
                const Vec2 at = chainRoot(c) + Vec2{0, -kSpacing * static_cast<float>(k)};
                const bool tip = k == kUnits - 1;
                b2Body* unit = tip ? circleBody(b2_dynamicBody, at, 0.1f, -1, true, kTipBits,
                                                0xffff & ~kLegBits)
                                   : circleBody(b2_dynamicBody, at, 0.1f, -1, false, kLegBits,
                                                0xffff & ~(kFishBits | kTipBits));
                unit->SetLinearDamping(1);
                unit->SetAngularDamping(Rigidbody2D::kDefaultAngularDamping);
                setMass(unit, 0.2f);
                const Vec2 anchor = k == 0 ? chainRoot(c) : Vec2{0, -kSpacing};
                b2RevoluteJointDef hinge;
                hinge.bodyA = previous;
                hinge.bodyB = unit;
                hinge.localAnchorA.Set(anchor.x, anchor.y);
                hinge.referenceAngle = 0;
                world_.CreateJoint(&hinge);
                b2DistanceJointDef rope;
                rope.bodyA = previous;
                rope.bodyB = unit;
                rope.length = 1;
                rope.minLength = 0;
                rope.maxLength = k == 0 ? chainRoot(c).length() : kSpacing;
                world_.CreateJoint(&rope);
                previous = unit;
                bodies_.push_back(unit);
            }
        }
        for (int i = 0; i < kFish; ++i) {
            b2Body* fish = circleBody(b2_kinematicBody, fishAt(i, 0), 0.3f, 0, true, kFishBits,
                                      0xffff & ~kLegBits);
            fish_.push_back(fish);
            bodies_.push_back(fish);
        }
        poses_.resize(bodies_.size());
        for (int i = 0; i < kWarmUpSteps; ++i) step();
    }

    void step() {
        const int substeps = PhysicsWorld::kDefaultSubsteps;
        const float h = kStep / static_cast<float>(substeps);
        const b2Vec2 g = world_.GetGravity();
        const b2Vec2 swimmerVelocity = swimmer_->GetLinearVelocity();
        const Vec2 to = swimmerAt(steps_ + 1);
        for (int i = 0; i < kFish; ++i) {
            const Vec2 p = fishAt(i, steps_ + 1);
            fish_[i]->SetLinearVelocity((1.0f / kStep) *
                                        (b2Vec2(p.x, p.y) - fish_[i]->GetPosition()));
        }
        for (int s = 0; s < substeps; ++s) {
            // Aim the swimmer at its target for the rest of the step, against gravity.
            const float remaining = kStep - h * static_cast<float>(s);
            const b2Vec2 v = (1.0f / remaining) * (b2Vec2(to.x, to.y) - swimmer_->GetWorldCenter());
            swimmer_->SetLinearVelocity(v - h * g);
            world_.Step(h, PhysicsWorld::kDefaultVelocityIterations,
                        PhysicsWorld::kDefaultPositionIterations);
        }
        swimmer_->SetLinearVelocity(swimmerVelocity);
        for (b2Body* f : fish_) f->SetLinearVelocity(b2Vec2_zero);
        // A game on bare Box2D reads the poses back too, to draw them.
        for (std::size_t i = 0; i < bodies_.size(); ++i)
            poses_[i] = {bodies_[i]->GetPosition(), bodies_[i]->GetAngle()};
        // And it reads what the tips touch.
        for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext())
            if (c->IsTouching() && (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()))
                ++touches_;
        ++steps_;
    }
    b2World& world() { return world_; }
    int touches() const { return touches_; }

  private:
    // Category bits as the engine's layers give them: fish, legs, tips.
    static constexpr uint16_t kFishBits = 2, kLegBits = 4, kTipBits = 8;

    b2Body* circleBody(b2BodyType type, Vec2 at, float radius, int group, bool sensor,
                       uint16_t category, uint16_t mask) {
        b2BodyDef def;
        def.type = type;
        def.position.Set(at.x, at.y);
        def.angularDamping = Rigidbody2D::kDefaultAngularDamping;
        b2Body* body = world_.CreateBody(&def);
        b2CircleShape shape;
        shape.m_radius = radius;
        b2FixtureDef fixture;
        fixture.shape = &shape;
        fixture.density = 1;
        fixture.friction = 0.4f;
        fixture.isSensor = sensor;
        fixture.filter.groupIndex = static_cast<int16_t>(group);
        fixture.filter.categoryBits = category;
        fixture.filter.maskBits = mask;
        body->CreateFixture(&fixture);
        return body;
    }
    static void setMass(b2Body* body, float mass) {
        b2MassData data;
        body->GetMassData(&data);
        data.I *= mass / data.mass;
        data.mass = mass;
        body->SetMassData(&data);
    }

    struct Pose {
        b2Vec2 p;
        float a;
    };
    b2World world_;
    b2Body* swimmer_ = nullptr;
    std::vector<b2Body*> bodies_;
    std::vector<b2Body*> fish_;
    std::vector<Pose> poses_;
    int steps_ = 0;
    int touches_ = 0;
};

// Microseconds per step, from the last run of the interleaved benchmark; printed at exit.
struct StepTimes {
    double engine = 0;
    double box2d = 0;
    ~StepTimes() {
        if (engine > 0 && box2d > 0)
            std::printf("\nPhysics step: engine %.1f us, Box2D %.1f us, ratio %.2f (goal <= 1.1)\n",
                        engine, box2d, engine / box2d);
    }
} stepTimes;

template <class Sea>
void addCounters(benchmark::State& state, Sea& sea, double contacts) {
    state.counters["touches"] =
        sea.touches() / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    // Both scenes should do the same work in Box2D.
    state.counters["bodies"] = sea.world().GetBodyCount();
    state.counters["joints"] = sea.world().GetJointCount();
    state.counters["contacts"] =
        contacts / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
}

template <class Sea>
void runSteps(benchmark::State& state) {
    Sea sea;
    double contacts = 0;
    for (auto _ : state) {
        sea.step();
        contacts += sea.world().GetContactCount();
    }
    addCounters(state, sea, contacts);
}

void BM_PhysicsStep_Engine(benchmark::State& state) {
    runSteps<EngineSea>(state);
}
void BM_PhysicsStep_Box2D(benchmark::State& state) {
    runSteps<Box2DSea>(state);
}

// Both scenes step by turns, each timed on its own, so that a busy machine slows both alike.
void BM_PhysicsStep_Ratio(benchmark::State& state) {
    EngineSea engineSea;
    Box2DSea box2dSea;
    using Clock = std::chrono::steady_clock;
    Clock::duration engineTime{}, box2dTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        engineSea.step();
        const auto t1 = Clock::now();
        box2dSea.step();
        engineTime += t1 - t0;
        box2dTime += Clock::now() - t1;
    }
    const double n = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    stepTimes.engine = std::chrono::duration<double, std::micro>(engineTime).count() / n;
    stepTimes.box2d = std::chrono::duration<double, std::micro>(box2dTime).count() / n;
    state.counters["engine_us"] = stepTimes.engine;
    state.counters["box2d_us"] = stepTimes.box2d;
    state.counters["ratio"] = stepTimes.engine / stepTimes.box2d;
    // Of the engine's step, the time inside Box2D's own step.
    state.counters["engine_in_box2d_us"] =
        engineSea.physics().totalStepSeconds() * 1e6 / static_cast<double>(engineSea.steps());
    const double ratio = stepTimes.engine / stepTimes.box2d;
    char figure[64];
    std::snprintf(figure, sizeof figure, "%.2f (%.0f / %.0f us)", ratio, stepTimes.engine,
                  stepTimes.box2d);
    bench::recordGoal("engine / raw Box2D step, fish as triggers", figure, "<= 1.1", ratio <= 1.1,
                      "1.16");
}

}  // namespace

BENCHMARK(BM_PhysicsStep_Engine)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PhysicsStep_Box2D)->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_PhysicsStep_Ratio)->Unit(benchmark::kMicrosecond)->MinTime(3.0);
