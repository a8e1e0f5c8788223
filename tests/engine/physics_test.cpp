#include "physics_fixture.hpp"

using namespace physicstest;

namespace {

// --- Trigger contacts -------------------------------------------------------------------

enum class Other { KinematicBody, StaticBody, ColliderOnly, DynamicBody };

// The default for mover lets most rows leave it out; only the rows that need a dynamic mover name
// a body type.
struct TriggerCase {
    const char* name;
    bool moverIsTrigger;  // otherwise the other one is the trigger
    Other other;
    BodyType mover = BodyType::Kinematic;
};

class TriggerContacts : public Physics, public testing::WithParamInterface<TriggerCase> {};

// Box2D's profiling timer is switched off: a step costs no clock reads.
TEST(PhysicsWorld, Box2dsStepProfilerReadsNoClock) {
    b2Timer timer;
    // The wait is long enough that a timer reading the clock would report about 20 ms, so an exact
    // zero cannot come from mere rounding.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(timer.GetMilliseconds(), 0.0f);
}

// A kinematic circle sweeps through another one at 0.1 per step: 20 steps of overlap.
TEST_P(TriggerContacts, EnterThenStayEveryStepThenOneExit) {
    const TriggerCase& c = GetParam();
    // Two radii of 0.5 overlap while the centres are less than 1 apart. Starting at -2.05 puts the
    // nearest samples at 0.95 and 1.05, half a step from the touching distance, so rounding cannot
    // add or drop a contact.
    GameObject& mover = circle("mover", {-2.05f, 0}, 0.5f);
    Rigidbody2D& moverBody = mover.add<Rigidbody2D>();
    moverBody.setBodyType(c.mover);
    // Only matters for a dynamic mover, which would otherwise be pulled off the line y = 0.
    moverBody.setGravityScale(0);
    GameObject& other = circle("other", {0, 0}, 0.5f);
    // ColliderOnly matches none of these conditions, so that object stays a bare collider without
    // a body of its own.
    if (c.other == Other::KinematicBody) other.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    if (c.other == Other::StaticBody) other.add<Rigidbody2D>().setBodyType(BodyType::Static);
    if (c.other == Other::DynamicBody) other.add<Rigidbody2D>().setGravityScale(0);
    (c.moverIsTrigger ? mover : other).get<Collider2D>()->setTrigger(true);
    auto& moverProbe = mover.add<TriggerProbe>();
    auto& otherProbe = other.add<TriggerProbe>();

    const std::uint64_t start = scene.clock().fixedStepCount;
    // The mover is at -2.05 + 0.1k after step k. It overlaps from k = 11 (-0.95) to k = 30 (0.95),
    // which makes 20 steps, and the remaining 15 leave time for the exit and for any stray extra
    // call to show up.
    for (int k = 1; k <= 45; ++k) {
        moverBody.movePosition({-2.05f + 0.1f * k, 0});
        step();
    }
    for (TriggerProbe* p : {&moverProbe, &otherProbe}) {
        EXPECT_EQ(p->calls, 20) << "one call per step of overlap (x from -0.95 to 0.95)";
        // The difference is 10 in the 11th step because the callback sees the count of steps
        // completed before the current one.
        EXPECT_EQ(p->firstCallStep - start, 10u) << "the 11th step";
        EXPECT_EQ(p->exits, 1);
    }
    EXPECT_EQ(moverProbe.lastOther, other.get<Collider2D>());
    EXPECT_EQ(otherProbe.lastOther, mover.get<Collider2D>());
}

// The rows cover the trigger on either side of the pair, and partners with a kinematic body, a
// static body, a dynamic body or no body. All must give the same counts, whichever mechanism finds
// the contact.
INSTANTIATE_TEST_SUITE_P(
    Physics, TriggerContacts,
    testing::Values(TriggerCase{"KinematicTriggerThroughKinematic", true, Other::KinematicBody},
                    TriggerCase{"KinematicThroughKinematicTrigger", false, Other::KinematicBody},
                    TriggerCase{"KinematicTriggerThroughStaticBody", true, Other::StaticBody},
                    TriggerCase{"KinematicThroughStaticTrigger", false, Other::ColliderOnly},
                    // Pairs with a dynamic body come from Box2D's own contacts.
                    TriggerCase{"DynamicTriggerThroughKinematic", true, Other::KinematicBody,
                                BodyType::Dynamic},
                    TriggerCase{"DynamicThroughStaticTrigger", false, Other::ColliderOnly,
                                BodyType::Dynamic},
                    TriggerCase{"KinematicTriggerThroughDynamic", true, Other::DynamicBody}),
    CaseName{});

// A shoal of overlapping kinematic triggers that no component listens to costs the search
// nothing; one listener among them gets its contacts, and only it looks for them.
TEST_F(Physics, TriggerSearchLooksOnlyAroundListeners) {
    std::vector<GameObject*> shoal;
    for (int i = 0; i < 6; ++i) {
        GameObject& fish = circle("fish" + std::to_string(i), {0.1f * i, 0}, 0.5f);
        fish.get<Collider2D>()->setTrigger(true);
        fish.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
        shoal.push_back(&fish);
    }
    step();
    // The reference is taken once and read again after later steps, so the test depends on each
    // step updating the same object in place.
    const PhysicsWorld::TriggerSearch& search = scene.physics().lastTriggerSearch();
    EXPECT_EQ(search.queries, 0);
    EXPECT_EQ(search.tests, 0);
    EXPECT_EQ(search.contacts, 0);

    auto& probe = shoal[0]->add<TriggerProbe>();
    step();
    EXPECT_EQ(search.queries, 1) << "only the listener searches";
    // The fish sit at x = 0 to 0.5 with radius 0.5. Even the farthest is only 0.5 away from the
    // listener, less than the 1.0 at which they would part, so all five others are contacts.
    EXPECT_EQ(search.contacts, 5);
    EXPECT_EQ(probe.calls, 5);

    // A listener that wants only the floor's layer leaves the fish alone.
    struct FloorListener : TriggerProbe {
        // A mask of layer bits; the default of 0 asks for no layer at all.
        std::uint32_t layers = 0;
        std::uint32_t triggerLayers() const override { return layers; }
    };
    // With the first probe disabled, the single query expected below can only come from the new
    // listener.
    probe.setEnabled(false);
    auto& picky = shoal[1]->add<FloorListener>();
    // The fish were never given a layer, so none of them is on the floor layer and the search
    // finds nothing to report.
    picky.layers = Layers::bit(Layers::index("floor"));
    step();
    EXPECT_EQ(search.queries, 1);
    EXPECT_EQ(search.contacts, 0);
    EXPECT_EQ(picky.calls, 0);
}

// Every component that takes trigger calls is asked each step, however many an object
// has and whichever of them listens; one added later is asked from then on.
TEST_F(Physics, EveryTriggerComponentOfAnObjectIsAsked) {
    struct Listener : TriggerProbe {
        std::uint32_t layers = 0;
        std::uint32_t triggerLayers() const override { return layers; }
    };
    GameObject& a = circle("a", {0, 0}, 0.5f);
    a.get<Collider2D>()->setTrigger(true);
    a.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    GameObject& b = circle("b", {0.2f, 0}, 0.5f);
    b.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    std::vector<Listener*> deaf;
    for (int i = 0; i < 6; ++i) deaf.push_back(&a.add<Listener>());
    step();
    EXPECT_EQ(scene.physics().lastTriggerSearch().contacts, 0);
    for (Listener* l : {deaf[5], deaf[1]}) {
        for (Listener* d : deaf) d->layers = 0;
        l->layers = ~0u;
        step();
        EXPECT_EQ(scene.physics().lastTriggerSearch().contacts, 1);
    }
    for (Listener* d : deaf) d->layers = 0;
    Listener& late = a.add<Listener>();
    late.layers = ~0u;
    step();
    EXPECT_EQ(late.calls, 1);
}

// Colliders without bodies of their own (static) never meet each other, even moved by code.
TEST_F(Physics, TwoStaticCollidersNeverMakeATriggerContact) {
    GameObject& gate = circle("gate", {0, 0}, 0.5f);
    gate.get<Collider2D>()->setTrigger(true);
    // The rock starts out of reach so that both colliders are in the world before code moves one
    // onto the other. At 0.2 apart they overlap deeply, and only the missing bodies can explain
    // the silence.
    GameObject& rock = circle("rock", {3, 0}, 0.5f);
    auto& gateProbe = gate.add<TriggerProbe>();
    auto& rockProbe = rock.add<TriggerProbe>();
    step();
    rock.setPosition({0.2f, 0});
    step(3);
    EXPECT_EQ(gateProbe.calls, 0);
    EXPECT_EQ(rockProbe.calls, 0);
}

TEST_F(Physics, TriggerCallbackMayDeactivateTheOtherObject) {
    GameObject& tip = circle("tip", {0, 0}, 0.5f);
    tip.get<Collider2D>()->setTrigger(true);
    tip.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    GameObject& fish = circle("fish", {0.3f, 0}, 0.5f);
    fish.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    auto& tipProbe = tip.add<TriggerProbe>();
    auto& fishProbe = fish.add<TriggerProbe>();
    // Takes the partner out of the world while the same step's contacts are still being handed
    // out. Dispatch must recheck each pair before calling the second side, or the fish would still
    // get its call.
    tipProbe.onFirst = [](Collider2D& other) { other.gameObject().setActive(false); };

    step();
    EXPECT_EQ(tipProbe.calls, 1);
    EXPECT_EQ(fishProbe.calls, 0) << "the fish left the world before its turn";
    step(3);
    EXPECT_EQ(tipProbe.calls, 1);
    // Deactivating ends the contact with an exit, since the other collider still exists and can be
    // passed to the callback. Destroying it, as in the next test, gives no exit.
    EXPECT_EQ(tipProbe.exits, 1);
    EXPECT_TRUE(scene.physics().overlapCircle({0.3f, 0}, 0.1f, ~0u, 4).size() == 1)
        << "only the tip is left there";
}

TEST_F(Physics, DestroyedColliderEndsItsContactsQuietly) {
    GameObject& tip = circle("tip", {0, 0}, 0.5f);
    tip.get<Collider2D>()->setTrigger(true);
    tip.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    auto& probe = tip.add<TriggerProbe>();
    GameObject& gate = circle("gate", {0.3f, 0}, 0.5f);
    step(2);
    ASSERT_EQ(probe.calls, 2);
    // Two calls come before this. The first of the next three steps makes the third call, the gate
    // goes when that frame ends, and the last two steps add none.
    gate.destroy();  // at the end of the frame: this frame's step still meets it
    step(3);
    EXPECT_EQ(probe.calls, 3);
    EXPECT_EQ(probe.exits, 0) << "a destroyed collider cannot be handed to onTriggerExit";
}

TEST_F(Physics, InactiveObjectLeavesTheWorldAndReturnsWhereItIsNow) {
    GameObject& ball = circle("ball", {0, 0}, 0.5f);
    Rigidbody2D& body = ball.add<Rigidbody2D>();
    body.setGravityScale(0);
    step();
    // Deactivation comes before the move, so the new position is set while the body is out of the
    // world. Neither the old nor the new place may answer a query until the object is active
    // again.
    ball.setActive(false);
    ball.setPosition({5, 1});
    step();
    EXPECT_TRUE(scene.physics().overlapCircle({0, 0}, 1, ~0u, 4).empty());
    EXPECT_TRUE(scene.physics().overlapCircle({5, 1}, 1, ~0u, 4).empty());
    ball.setActive(true);
    // No step runs between activation and these checks: both the body's pose and the query must be
    // up to date at once.
    expectNear(body.position(), {5, 1}, 1e-5f);
    ASSERT_EQ(scene.physics().overlapCircle({5, 1}, 0.1f, ~0u, 4).size(), 1u);
}

// Each step's calls go to the object's components that take them, in order (past one that
// takes none), and to one that a call adds, right after them.
TEST_F(Physics, TriggerCallsReachEveryTakerInOrderAndOneAddedByACall) {
    std::vector<std::string> calls;
    struct Taker : TriggerProbe {
        std::vector<std::string>* log = nullptr;
        std::string name;
        std::function<void()> then;
        void onTrigger(Collider2D& other) override {
            TriggerProbe::onTrigger(other);
            log->push_back(name);
            if (then) std::exchange(then, nullptr)();
        }
    };
    struct Bystander : Component {};
    GameObject& a = circle("a", {0, 0}, 0.5f);
    a.get<Collider2D>()->setTrigger(true);
    a.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    circle("b", {0.2f, 0}, 0.5f).add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    const auto taker = [&](const std::string& name) -> Taker& {
        auto& t = a.add<Taker>();
        t.log = &calls;
        t.name = name;
        return t;
    };
    taker("first");
    a.add<Bystander>();
    taker("second").then = [&] { taker("added"); };
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
    calls.clear();
    step();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "added"}));
}

// --- Colliding and layers ----------------------------------------------------------------

struct LayerCase {
    const char* name;
    bool layersCollide;
    int ballGroup, floorGroup;
    bool landsOnFloor;
};

class LayerFiltering : public Physics, public testing::WithParamInterface<LayerCase> {};

// The floor is 1 high and centred on 0, so its top is at 0.5 and a ball of radius 0.5 rests at y =
// 1. If the ball passes through, two seconds of falling take it from 2 to about -17.6, far below
// the -1 limit.
TEST_P(LayerFiltering, BallFallsOntoTheFloorOnlyWhenTheyCollide) {
    const LayerCase& c = GetParam();
    const int balls = Layers::index("balls");
    const int floors = Layers::index("floor");
    Layers::setCollision(balls, floors, c.layersCollide);
    GameObject& floor = scene.createObject("floor");
    floor.setLayer(floors);
    floor.add<BoxCollider2D>().setSize({10, 1});
    floor.get<BoxCollider2D>()->setCollisionGroup(c.floorGroup);
    GameObject& ball = circle("ball", {0, 2}, 0.5f);
    ball.setLayer(balls);
    ball.get<Collider2D>()->setCollisionGroup(c.ballGroup);
    ball.add<Rigidbody2D>();
    step(100);
    if (c.landsOnFloor)
        EXPECT_NEAR(ball.position().y, 1.0f, 0.05f);
    else
        EXPECT_LT(ball.position().y, -1.0f);
}

// A shared non-zero group overrides the layer matrix: negative never collides, positive always
// does. With different groups or group 0 the matrix decides, so each group row sets the matrix to
// the opposite of what the group should bring about, except DifferentGroups, where the matrix must
// win.
INSTANTIATE_TEST_SUITE_P(Physics, LayerFiltering,
                         testing::Values(LayerCase{"LayersCollide", true, 0, 0, true},
                                         LayerCase{"LayersApart", false, 0, 0, false},
                                         LayerCase{"SameNegativeGroup", true, -2, -2, false},
                                         LayerCase{"SamePositiveGroup", false, 3, 3, true},
                                         LayerCase{"DifferentGroups", true, -2, -3, true}),
                         CaseName{});

// --- Queries ------------------------------------------------------------------------------

TEST_F(Physics, OverlapCircleFiltersByLayerCapsAndOrdersNearestFirst) {
    const int fish = Layers::index("fish");
    // Created out of order on purpose, so that a result sorted by distance cannot come from
    // creation order.
    for (float x : {3.0f, 1.0f, 4.0f, 2.0f, 10.0f}) {
        GameObject& f = circle("fish" + std::to_string(int(x)), {x, 0}, 0.25f);
        f.setLayer(fish);
    }
    circle("rock", {0.5f, 0}, 0.25f);  // Default layer, nearest of all
    PhysicsWorld& world = scene.physics();

    // The cap of 3 must keep the nearest hits rather than the first ones found. The fish at 1, 2
    // and 3 have radius 0.25, which gives distances 0.75, 1.75 and 2.75. No step has run, so new
    // colliders must already be visible to queries.
    const auto hits = world.overlapCircle({0, 0}, 5, Layers::bit(fish), 3);
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name(), "fish" + std::to_string(i + 1));
        EXPECT_NEAR(hits[i].distance, i + 1 - 0.25f, 1e-4f) << "measured to the collider's edge";
    }
    EXPECT_EQ(world.overlapCircle({0, 0}, 5, Layers::bit(fish), 30).size(), 4u)
        << "the fish at 10 is out of reach";
    const auto rocks = world.overlapCircle({0, 0}, 5, Layers::bit(0), 30);
    ASSERT_EQ(rocks.size(), 1u);
    EXPECT_EQ(rocks[0].collider->gameObject().name(), "rock");
    const auto inside = world.overlapCircle({2, 0}, 0.1f, Layers::bit(fish), 30);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0.0f) << "a centre inside a collider is at distance 0";
    // A cap of zero means no results, not an unlimited number.
    EXPECT_TRUE(world.overlapCircle({0, 0}, 5, Layers::bit(fish), 0).empty());
}

TEST_F(Physics, RaycastReportsHitsInOrderOfDistance) {
    const int fish = Layers::index("fish");
    for (float x : {6.0f, 2.0f, 4.0f}) {
        GameObject& box = scene.createObject("box" + std::to_string(int(x)));
        box.setPosition({x, 0});
        box.setLayer(fish);
        box.add<BoxCollider2D>().setSize({1, 1});
    }
    circle("rock", {3, 0}, 0.25f);  // another layer
    PhysicsWorld& world = scene.physics();

    // Boxes 1 wide at x = 2, 4 and 6 show their near faces at 1.5, 3.5 and 5.5, which is 2i + 1.5.
    // The normal points back at the ray's origin.
    const auto hits = world.raycast({0, 0}, {1, 0}, 10, Layers::bit(fish));
    ASSERT_EQ(hits.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(hits[i].collider->gameObject().name(), "box" + std::to_string(2 * i + 2));
        EXPECT_NEAR(hits[i].distance, 2 * i + 1.5f, 0.02f);
        expectNear(hits[i].normal, {-1, 0}, 1e-4f);
    }
    // A length of 4 reaches the faces at 1.5 and 3.5 but not the one at 5.5.
    EXPECT_EQ(world.raycast({0, 0}, {1, 0}, 4, Layers::bit(fish)).size(), 2u);
    EXPECT_EQ(world.raycast({0, 0}, {1, 0}, 10, Layers::bit(fish), 1).size(), 1u);
    EXPECT_TRUE(world.raycast({0, 0}, {-1, 0}, 10, Layers::bit(fish)).empty());
    // The point lies inside the box that spans 3.5 to 4.5. A zero direction must ignore the length
    // of 20, or the box at 6 might be reported too.
    const auto atPoint = world.raycast({4.2f, 0.2f}, {0, 0}, 20, Layers::bit(fish));
    ASSERT_EQ(atPoint.size(), 1u) << "no direction: the colliders at the point";
    EXPECT_EQ(atPoint[0].collider->gameObject().name(), "box4");
}

TEST_F(Physics, CollidersScaleWithTheirObject) {
    GameObject& fish = circle("fish", {0, 0}, 0.5f);
    // A circle cannot become an ellipse, so the uneven scale gives radius 0.5 * 2 = 1. The probe
    // at 0.9 lies inside that, but would miss the unscaled circle.
    fish.setLocalScale({2, 1});
    GameObject& floor = scene.createObject("floor");
    floor.setPosition({0, -5});
    floor.setLocalScale({4, 1});
    floor.add<BoxCollider2D>().setSize({1, 1});
    step();
    PhysicsWorld& world = scene.physics();
    EXPECT_EQ(world.overlapCircle({0.9f, 0}, 0.01f, ~0u, 4).size(), 1u)
        << "radius 0.5 scaled by the larger axis";
    EXPECT_EQ(world.overlapCircle({1.9f, -5}, 0.01f, ~0u, 4).size(), 1u) << "box 4 wide";
    // The radius is now 0.25, so 0.9 misses and 0.2 hits. This shows that an existing shape is
    // rebuilt when only the scale changes.
    fish.setLocalScale({0.5f, 0.5f});  // shrinking into the mouth
    step();
    EXPECT_TRUE(world.overlapCircle({0.9f, 0}, 0.01f, ~0u, 4).empty());
    EXPECT_EQ(world.overlapCircle({0.2f, 0}, 0.01f, ~0u, 4).size(), 1u);
}

// Where a collider's fixture sits: on a static body of its own, or on its object's
// Rigidbody2D (made before or after the collider, or switched off again).
enum class Seat { OwnBody, RigidbodyFirst, RigidbodyAfter, RigidbodySwitchedOff };

struct SeatCase {
    const char* name;
    Seat seat;
};

class ColliderSeat : public Physics, public testing::WithParamInterface<SeatCase> {};

// Wherever its fixture sits, a collider keeps up with its object's scale and layer: a
// listener beside it meets it once it is scaled up, and only while their layers collide.
TEST_P(ColliderSeat, KeepsUpWithItsObjectsScaleAndLayer) {
    const int apart = Layers::index("apart");
    Layers::setCollision(apart, 0, false);
    GameObject& listener = circle("listener", {0, 0}, 0.5f);
    listener.get<Collider2D>()->setTrigger(true);
    listener.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    auto& probe = listener.add<TriggerProbe>();

    GameObject& other = scene.createObject("other");
    other.setPosition({1.5f, 0});
    const Seat seat = GetParam().seat;
    if (seat == Seat::RigidbodyFirst) other.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    other.add<CircleCollider2D>().setRadius(0.5f);
    if (seat == Seat::RigidbodyAfter || seat == Seat::RigidbodySwitchedOff)
        other.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    step();
    if (seat == Seat::RigidbodySwitchedOff) other.get<Rigidbody2D>()->setEnabled(false);
    step();
    const PhysicsWorld::TriggerSearch& search = scene.physics().lastTriggerSearch();
    EXPECT_EQ(search.contacts, 0) << "0.5 apart";

    other.setLocalScale({3, 3});
    step();
    EXPECT_EQ(search.contacts, 1) << "scaled to a radius of 1.5";
    other.setLayer(apart);
    step();
    EXPECT_EQ(search.contacts, 0) << "on a layer apart";
    other.setLayer(0);
    step();
    EXPECT_EQ(search.contacts, 1) << "back on the default layer";
    EXPECT_EQ(probe.calls, 2);
    EXPECT_EQ(probe.exits, 1);
}

INSTANTIATE_TEST_SUITE_P(Physics, ColliderSeat,
                         testing::Values(SeatCase{"OwnBody", Seat::OwnBody},
                                         SeatCase{"RigidbodyFirst", Seat::RigidbodyFirst},
                                         SeatCase{"RigidbodyAfter", Seat::RigidbodyAfter},
                                         SeatCase{"RigidbodySwitchedOff",
                                                  Seat::RigidbodySwitchedOff}),
                         CaseName{});

// A collider on a body is looked at again only when something it is built from changed,
// also where its own object was not touched: the layers' masks, an ancestor's scale, or a
// component added that takes trigger calls. A collider 1.5 from it meets it only when the
// change has reached its fixture.
enum class FarChange { LayersMask, ParentScaled, TakerAdded };

struct FarChangeCase {
    const char* name;
    FarChange change;
};

class ColliderOnABody : public Physics, public testing::WithParamInterface<FarChangeCase> {};

TEST_P(ColliderOnABody, FollowsAChangeMadeAwayFromItsObject) {
    const FarChange change = GetParam().change;
    const int side = Layers::index("side");
    if (change == FarChange::LayersMask) Layers::setCollision(side, 0, false);
    GameObject& listener = circle("listener", {0, 0}, 0.5f);
    listener.get<Collider2D>()->setTrigger(true);
    listener.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    // With a taker added to the other collider, that one is the only one that listens.
    if (change != FarChange::TakerAdded) listener.add<TriggerProbe>();

    GameObject& holder = scene.createObject("holder");
    holder.setPosition({1.5f, 0});
    const bool scaled = change == FarChange::ParentScaled;
    GameObject& other =
        circle("other", {1.5f, 0}, scaled ? 0.5f : 1.5f, scaled ? &holder : nullptr);
    other.setLayer(side);
    other.add<Rigidbody2D>().setBodyType(BodyType::Kinematic);
    step(3);
    const PhysicsWorld::TriggerSearch& search = scene.physics().lastTriggerSearch();
    EXPECT_EQ(search.contacts, 0);

    TriggerProbe* taker = nullptr;
    switch (change) {
        case FarChange::LayersMask:
            Layers::setCollision(side, 0, true);
            break;
        case FarChange::ParentScaled:
            holder.setLocalScale({3, 3});
            break;
        case FarChange::TakerAdded:
            taker = &other.add<TriggerProbe>();
            break;
    }
    step(2);
    EXPECT_EQ(search.contacts, 1);
    if (taker) {
        EXPECT_EQ(taker->calls, 2) << "the new taker is called from its first step on";
    }
}

INSTANTIATE_TEST_SUITE_P(Physics, ColliderOnABody,
                         testing::Values(FarChangeCase{"LayersMask", FarChange::LayersMask},
                                         FarChangeCase{"ParentScaled", FarChange::ParentScaled},
                                         FarChangeCase{"TakerAdded", FarChange::TakerAdded}),
                         CaseName{});

// --- Poses ----------------------------------------------------------------------------------

// A placed body writes its object's world pose, also when the scene's root stands
// somewhere else than at the identity (an object right under it then has a world pose of
// its own).
TEST_F(Physics, APlacedBodyGetsItsWorldPoseWhereverTheRootStands) {
    for (const bool rootMoved : {false, true}) {
        Scene s;
        if (rootMoved) s.sceneRoot().setLocal({{3, 1}, 90, {2, 2}});
        GameObject& fish = s.createObject("fish");
        fish.add<CircleCollider2D>().setTrigger(true);
        Rigidbody2D& body = fish.add<Rigidbody2D>();
        body.setBodyType(BodyType::Kinematic);
        s.frame(kStep);
        body.movePosition({1, 2});
        body.moveRotation(30);
        s.frame(kStep);
        expectNear(fish.position(), {1, 2}, 1e-5f, rootMoved ? "root moved" : "root still");
        EXPECT_NEAR(fish.rotation(), 30.0f, 1e-4f) << rootMoved;
    }
}

TEST_F(Physics, DynamicBodyDrivesItsObjectAndCodeTeleportsIt) {
    // Box2D integrates velocity, then position, in each of its substeps.
    const int substeps = scene.physics().substeps();
    // Repeats the integrator's own arithmetic instead of using the exact parabola, whose result
    // differs by more than the tolerance. It updates y and v in place so that a later call can
    // carry on from the same speed.
    const auto fall = [substeps](float& y, float& v, int steps) {
        const float h = kStep / static_cast<float>(substeps);
        for (int i = 0; i < steps * substeps; ++i) {
            v -= 9.81f * h;
            y += v * h;
        }
    };
    GameObject& ball = circle("ball", {0, 0}, 0.5f);
    Rigidbody2D& body = ball.add<Rigidbody2D>();
    step(50);
    float y = 0, v = 0;
    fall(y, v, 50);
    EXPECT_NEAR(ball.position().y, y, 1e-4f);
    EXPECT_NEAR(ball.position().y, body.position().y, 1e-6f);
    EXPECT_NEAR(body.velocity().y, v, 1e-4f);
    EXPECT_FALSE(ball.poseChangedByCode()) << "physics writes do not count as moves by code";

    ball.setPosition({5, 5});
    ball.setRotation(30);
    step();
    // Only y is reset. v keeps the roughly -9.81 m/s gained in the first 50 steps, because a
    // teleport must not change the body's velocity.
    y = 5;
    fall(y, v, 1);
    EXPECT_FLOAT_EQ(body.position().x, 5.0f);
    EXPECT_NEAR(body.position().y, y, 1e-4f) << "teleported, and it keeps falling from there";
    EXPECT_NEAR(body.rotation(), 30.0f, 1e-3f);
    EXPECT_NEAR(ball.position().y, body.position().y, 1e-5f);
}

// The step's parts, timed where each ends and the next begins, add up to the whole, also
// with a body aimed again between substeps and a fish placed before them.
TEST_F(Physics, AStepsTimedPartsAddUpToTheWholeStep) {
    scene.physics().setSubsteps(4);
    GameObject& ball = circle("ball", {0, 0}, 0.5f);
    Rigidbody2D& body = ball.add<Rigidbody2D>();
    GameObject& fish = circle("fish", {2, 0}, 0.3f);
    fish.get<CircleCollider2D>()->setTrigger(true);
    Rigidbody2D& swimmer = fish.add<Rigidbody2D>();
    swimmer.setBodyType(BodyType::Kinematic);
    for (int i = 1; i <= 20; ++i) {
        body.movePosition({0.05f * static_cast<float>(i), 0});
        swimmer.movePosition({2, 0.05f * static_cast<float>(i)});
        step();
    }
    expectNear(body.position(), {1, 0}, 1e-3f, "aimed between substeps");
    const PhysicsWorld::StepTimes& t = scene.physics().stepTimes();
    EXPECT_NEAR(t.whole, t.prepare + t.placing + t.box2d + t.writeBack + t.triggers, 1e-9);
    EXPECT_EQ(t.box2d, scene.physics().totalStepSeconds());
    for (const double part : {t.prepare, t.placing, t.box2d, t.writeBack, t.triggers})
        EXPECT_GT(part, 0.0);
}

TEST_F(Physics, AForceActsForTheWholeFixedStepHoweverItIsSubstepped) {
    for (const int substeps : {1, 2, 4}) {
        // Each substep count gets its own scene, so no velocity or leftover force carries over
        // from the previous round.
        Scene s;
        s.physics().setSubsteps(substeps);
        s.physics().setGravity({});
        GameObject& ball = s.createObject("ball");
        ball.add<CircleCollider2D>().setRadius(0.5f);
        Rigidbody2D& body = ball.add<Rigidbody2D>();
        // Any damping would slow the spin, and the comparison with torque * time / inertia would
        // no longer hold.
        body.setAngularDamping(0);
        body.addForce({50, 0});
        body.addTorque(2);
        s.frame(kStep);
        // 50 * 0.02 gives an impulse of 1, whatever the substep count. If the force were cleared
        // after the first substep, four substeps would yield only a quarter of it.
        EXPECT_NEAR(body.velocity().x, 50 * kStep / body.mass(), 1e-4f) << substeps << " substeps";
        // The body reports degrees per second, while torque over inertia gives radians.
        const float spin = body.angularVelocity() * kDegToRad;
        EXPECT_NEAR(spin, 2 * kStep / body.inertia(), 1e-3f) << substeps << " substeps";
        s.frame(kStep);
        // No force was added before this second frame, so the speed must stay the same. A force
        // left in place would double it.
        EXPECT_NEAR(body.velocity().x, 50 * kStep / body.mass(), 1e-4f) << "and for that step only";
        EXPECT_NEAR(body.angularVelocity() * kDegToRad, spin, 1e-3f);
    }
}

// Whichever body was made first, and after the child was put under the parent while the
// world ran: poses are written parents first.
struct DynamicChildCase {
    const char* name;
    bool childBodyFirst;
    bool parentedWhileRunning;  // a top-level body for a few steps, then put under the parent
};

class DynamicChild : public Physics, public testing::WithParamInterface<DynamicChildCase> {};

TEST_P(DynamicChild, KeepsItsOwnWorldPoseUnderAMovingDynamicParent) {
    const DynamicChildCase& c = GetParam();
    GameObject& parent = circle("parent", {0, 0}, 0.5f);
    GameObject& child = circle("child", {0, -2}, 0.2f, c.parentedWhileRunning ? nullptr : &parent);
    if (c.childBodyFirst) child.add<Rigidbody2D>();
    parent.add<Rigidbody2D>().setGravityScale(0);
    parent.get<Rigidbody2D>()->setVelocity({3, 0});
    Rigidbody2D& childBody =
        c.childBodyFirst ? *child.get<Rigidbody2D>() : child.add<Rigidbody2D>();
    childBody.setGravityScale(0);
    if (c.parentedWhileRunning) {
        step(5);
        child.setParent(&parent, true);
    }
    step(c.parentedWhileRunning ? 20 : 25);
    expectNear(parent.position(), {1.5f, 0}, 1e-4f);
    expectNear(child.position(), {0, -2}, 1e-4f, "the resting child did not ride along");
    expectNear(childBody.position(), child.position(), 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Physics, DynamicChild,
                         testing::Values(DynamicChildCase{"ParentBodyMadeFirst", false, false},
                                         DynamicChildCase{"ChildBodyMadeFirst", true, false},
                                         DynamicChildCase{"ChildParentedWhileRunning", true, true}),
                         CaseName());

// Links under two differently placed parents, written in turn: each link's object takes
// its own body's world pose, under its own parent.
TEST_F(Physics, BodiesUnderDifferentParentsWrittenInTurnKeepTheirWorldPoses) {
    GameObject& left = scene.createObject("left");
    left.setPosition({-3, 1});
    left.setRotation(30);
    left.setLocalScale({2, 2});
    GameObject& right = scene.createObject("right");
    right.setPosition({4, -2});
    right.setRotation(-75);
    std::vector<Rigidbody2D*> links;
    for (int i = 0; i < 4; ++i) {
        GameObject& link =
            circle("link", {static_cast<float>(i), 0}, 0.2f, i % 2 == 0 ? &left : &right);
        Rigidbody2D& body = link.add<Rigidbody2D>();
        body.setGravityScale(0);
        body.setVelocity({1, 0.5f * static_cast<float>(i)});
        body.setAngularVelocity(40);
        links.push_back(&body);
    }
    step(10);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Rigidbody2D& body = *links[i];
        const std::string name = body.gameObject().parent()->name();
        const Vec2 start{static_cast<float>(i), 0};
        const Vec2 travelled = Vec2{1, 0.5f * static_cast<float>(i)} * (10 * kStep);
        expectNear(body.position(), start + travelled, 1e-4f, "the link swam on");
        expectNear(body.gameObject().position(), body.position(), 1e-4f, "under " + name);
        EXPECT_NEAR(body.gameObject().rotation(), body.rotation(), 1e-3f) << "under " << name;
    }
}

class KinematicChild : public Physics, public testing::WithParamInterface<ParentMotion> {};

TEST_P(KinematicChild, FollowsItsMovingParent) {
    GameObject& parent = circle("parent", {0, 0}, 0.5f);
    Rigidbody2D& parentBody = parent.add<Rigidbody2D>();
    // The falling case matches neither condition, so the body stays dynamic and gravity moves it.
    if (GetParam() == ParentMotion::ByCode) parentBody.setBodyType(BodyType::Kinematic);
    if (GetParam() == ParentMotion::KinematicMove) parentBody.setBodyType(BodyType::Kinematic);
    GameObject& child = circle("child", {0, 0}, 0.25f, &parent);
    child.setLocalPosition({1, 0});
    Rigidbody2D& childBody = child.add<Rigidbody2D>();
    childBody.setBodyType(BodyType::Kinematic);

    for (int i = 1; i <= 30; ++i) {
        const Vec2 to{0.1f * i, 0.05f * i};
        if (GetParam() == ParentMotion::ByCode) parent.setPosition(to);
        if (GetParam() == ParentMotion::KinematicMove) parentBody.movePosition(to);
        step();
        // Taken from where the parent really ended up after the step, so one expectation serves
        // all three kinds of motion, including the fall, whose path is not computed here.
        const Vec2 expected = parent.position() + Vec2{1, 0};
        expectNear(child.position(), expected, 1e-4f, "object, step " + std::to_string(i));
        expectNear(childBody.position(), expected, 1e-4f, "body, step " + std::to_string(i));
    }
    // Guards against passing with nothing moving. Falling for 0.6 s covers about 1.8 units, and
    // the other two cases end at (3, 1.5).
    EXPECT_GT(distance(parent.position(), {0, 0}), 1.0f) << "the parent did move";
    // The parent's edge is 0.5 away from this point, so a single hit means the child's collider
    // moved along with its body.
    const auto hits = scene.physics().overlapCircle(parent.position() + Vec2{1, 0}, 0.01f, ~0u, 4);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, child.get<Collider2D>());
}

INSTANTIATE_TEST_SUITE_P(Physics, KinematicChild,
                         testing::Values(ParentMotion::ByCode, ParentMotion::Falling,
                                         ParentMotion::KinematicMove),
                         ParentMotionName{});

// A collider with no body of its own under a parent that first stands still and then
// moves (by code, by physics, by a kinematic move): after every step its fixture is where
// its object is drawn.
class BareChildCollider : public Physics, public testing::WithParamInterface<ParentMotion> {};

TEST_P(BareChildCollider, StaysWithItsParentWhetherItStandsOrMoves) {
    GameObject& parent = circle("parent", {0, 0}, 0.5f);
    Rigidbody2D& parentBody = parent.add<Rigidbody2D>();
    parentBody.setGravityScale(0);
    if (GetParam() != ParentMotion::Falling) parentBody.setBodyType(BodyType::Kinematic);
    GameObject& child = circle("child", {0, 0}, 0.25f, &parent);
    child.setLocalPosition({1, 0});
    for (int i = 1; i <= 20; ++i) {
        if (i > 5) {
            const Vec2 to{0.1f * static_cast<float>(i - 5), -0.2f * static_cast<float>(i - 5)};
            if (GetParam() == ParentMotion::ByCode) parent.setPosition(to);
            if (GetParam() == ParentMotion::KinematicMove) parentBody.movePosition(to);
            if (GetParam() == ParentMotion::Falling && i == 6) parentBody.setVelocity({6, -12});
        }
        step();
        const b2Body* own = child.get<Collider2D>()->box2d()->GetBody();
        ASSERT_NE(own, parentBody.box2d()) << "a static body of its own";
        const Vec2 at{own->GetPosition().x, own->GetPosition().y};
        expectNear(at, child.position(), 1e-4f, "step " + std::to_string(i));
    }
    EXPECT_GT(distance(parent.position(), {0, 0}), 2.0f) << "the parent did move";
}

INSTANTIATE_TEST_SUITE_P(Physics, BareChildCollider,
                         testing::Values(ParentMotion::ByCode, ParentMotion::Falling,
                                         ParentMotion::KinematicMove),
                         ParentMotionName{});

struct MoveCase {
    const char* name;
    BodyType type;
    float gravityScale;
    float linearDamping;
};

class MovePosition : public Physics, public testing::WithParamInterface<MoveCase> {};

TEST_P(MovePosition, ReachesTheTargetInOneStepWithoutOvershoot) {
    const MoveCase& c = GetParam();
    GameObject& obj = circle("mover", {0, 0}, 0.5f);
    Rigidbody2D& body = obj.add<Rigidbody2D>();
    body.setBodyType(c.type);
    body.setGravityScale(c.gravityScale);
    body.setLinearDamping(c.linearDamping);
    const Vec2 target{1, 0.5f};
    // Covering 1 unit along x in 0.02 s takes 50 m/s. For the dynamic cases, gravity and damping
    // act during the same step, so the move has to make up for both to land on the target.
    body.movePosition(target);
    body.moveRotation(30);
    step();
    expectNear(body.position(), target, 1e-4f);
    expectNear(obj.position(), target, 1e-4f);
    EXPECT_NEAR(obj.rotation(), 30.0f, 1e-3f);
    // A second step without a new target shows whether the move's velocity lingers. With gravity
    // scale 3 the allowed speed is 3 * 9.81 * 0.02, about 0.59 m/s, and the allowed drift about
    // 0.012 units.
    step();
    // The move velocity is gone: at most gravity's pull of one step, not 50 m/s onwards.
    const float pull = c.type == BodyType::Dynamic ? c.gravityScale * 9.81f * kStep : 0;
    EXPECT_LE(distance(body.position(), target), pull * kStep + 1e-4f);
    EXPECT_LE(body.velocity().length(), pull + 1e-4f);
    EXPECT_NEAR(obj.rotation(), 30.0f, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Physics, MovePosition,
                         testing::Values(MoveCase{"Kinematic", BodyType::Kinematic, 1, 0},
                                         MoveCase{"DynamicUnderGravity", BodyType::Dynamic, 1, 0},
                                         MoveCase{"DynamicWithDragAndHeavyGravity",
                                                  BodyType::Dynamic, 3, 2}),
                         CaseName{});

// --- Kinematic bodies placed instead of moved ---------------------------------------------

struct PlacementCase {
    const char* name;
    bool trigger;
    bool jointed;      // a dynamic bob hangs from it on a rod
    bool ownVelocity;  // it drifts by a velocity of its own besides the moves
    bool placed;       // by the last step
    // From this step on, the collider is the other kind (trigger or solid); a jointed body
    // gets its rod, and a drifting one its velocity, only then.
    int changeAt = 0;
};

class KinematicMove : public Physics, public testing::WithParamInterface<PlacementCase> {};

// A kinematic body that nothing can feel moving (only sensors, no joint, no velocity of its
// own) is placed where each move ends and sleeps in Box2D, which then neither solves nor
// sweeps it; any other is moved by velocity, so that joints and contacts see the motion.
// Every one ends each step on its target.
TEST_P(KinematicMove, OnlyABodyNothingCanFeelIsPlaced) {
    const PlacementCase& c = GetParam();
    scene.physics().setGravity({0, 0});
    GameObject& fish = circle("fish", {0, 0}, 0.5f);
    fish.get<Collider2D>()->setTrigger(c.trigger);
    Rigidbody2D& body = fish.add<Rigidbody2D>();
    body.setBodyType(BodyType::Kinematic);
    GameObject* bob = nullptr;
    const auto hangBob = [&] {
        bob = &circle("bob", fish.position() + Vec2{0, -1}, 0.2f);
        bob->add<Rigidbody2D>();
        auto& rod = bob->add<DistanceJoint2D>();
        rod.setConnectedBody(&body);
        rod.setLimits(1, 1);
    };
    if (c.jointed && c.changeAt == 0) hangBob();
    if (c.ownVelocity && c.changeAt == 0) body.setVelocity({0, 0.5f});
    step();
    for (int k = 1; k <= 10; ++k) {
        if (k == c.changeAt) {
            if (c.ownVelocity)
                body.setVelocity({0, 0.5f});
            else if (c.jointed)
                hangBob();
            else
                fish.get<Collider2D>()->setTrigger(!c.trigger);
        }
        const Vec2 target{0.1f * k, 0};
        body.movePosition(target);
        fish.setRotation(9.0f * k);
        step();
        expectNear(fish.position(), target, 1e-4f, "step " + std::to_string(k));
        EXPECT_NEAR(fish.rotation(), 9.0f * k, 1e-3f);
        expectNear(body.position(), target, 1e-4f);
    }
    EXPECT_EQ(body.isAwake(), !c.placed);
    if (bob) {
        EXPECT_NEAR(distance(bob->position(), fish.position()), 1.0f, 0.02f);
    }
    if (c.ownVelocity) expectNear(body.velocity(), {0, 0.5f}, 1e-5f, "its own velocity is kept");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, KinematicMove,
    testing::Values(PlacementCase{"Trigger", true, false, false, true},
                    PlacementCase{"Solid", false, false, false, false},
                    PlacementCase{"TriggerOnARod", true, true, false, false},
                    PlacementCase{"DriftingTrigger", true, false, true, false},
                    // Changes after it has been placed for a while.
                    PlacementCase{"TriggerTurnedSolid", true, false, false, false, 5},
                    PlacementCase{"SolidTurnedTrigger", false, false, false, true, 5},
                    PlacementCase{"TriggerLaterOnARod", true, true, false, false, 5},
                    PlacementCase{"TriggerLaterDrifting", true, false, true, false, 5}),
    CaseName{});

// A body placed a little further every step gets a broadphase box stretched along its
// motion, as Box2D gives the bodies it moves itself, so it is put back in the tree every
// several steps rather than every few.
TEST_F(Physics, APlacedBodysBroadphaseBoxReachesAheadOfItsMotion) {
    GameObject& fish = circle("fish", {0, 0}, 0.5f);
    fish.get<Collider2D>()->setTrigger(true);
    Rigidbody2D& body = fish.add<Rigidbody2D>();
    body.setBodyType(BodyType::Kinematic);
    step();
    // 5 cm a step: out of its first box (10 cm of margin) on the third step.
    const float x = 0.2f;
    for (int k = 1; k <= 4; ++k) {
        body.movePosition({x * k / 4, 0});
        step();
    }
    const b2Fixture* fixture = fish.get<Collider2D>()->box2d();
    // A proxy's record starts with its box.
    const auto* proxy = reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(0));
    const b2AABB box =
        scene.physics().box2d().GetContactManager().m_broadPhase.GetFatAABB(proxy->proxyId);
    const float ahead = box.upperBound.x - (x + 0.5f);
    const float behind = (x - 0.5f) - box.lowerBound.x;
    EXPECT_GT(behind, 0.0f);
    EXPECT_GT(ahead, behind) << "a few steps of its motion ahead";
}

// A placed body that code then gives a velocity wakes up and drifts on its own, and its
// object goes with it.
TEST_F(Physics, APlacedBodyGivenAVelocityDriftsAndItsObjectFollows) {
    GameObject& fish = circle("fish", {0, 0}, 0.5f);
    fish.get<Collider2D>()->setTrigger(true);
    Rigidbody2D& body = fish.add<Rigidbody2D>();
    body.setBodyType(BodyType::Kinematic);
    body.movePosition({1, 0});
    step();
    ASSERT_FALSE(body.isAwake());
    body.setVelocity({0, 2});
    step(5);
    EXPECT_TRUE(body.isAwake());
    expectNear(fish.position(), {1, 2 * 5 * kStep}, 1e-4f);
}

}  // namespace
