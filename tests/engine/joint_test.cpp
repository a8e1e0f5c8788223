/*
 * Steps small physics scenes and checks where joined bodies end up, so joints are judged by their
 * effect as well as by their settings. A post or other anchor body is made first, bodies are tied
 * to it by hinges or distance joints, and the scene is stepped before isJointed is asked. Tests
 * that then change an anchor, swap the connected body or destroy a linked object step again before
 * they look. In the Chain tests a Wander component drags the top body on each fixed update while
 * the test measures the units hanging below.
 */
#include "physics_fixture.hpp"

using namespace physicstest;

namespace {

// --- Joints -----------------------------------------------------------------------------------

enum class JointChange { ConnectedAnchorOnWorld, ConnectedAnchorOnBody, OwnAnchor, ConnectedBody };

struct JointCase {
    const char* name;
    bool hinge;  // otherwise a distance rod of length 1
    JointChange change;
    Vec2 expected;  // where the body settles
};

class JointAfterCreation : public Physics, public testing::WithParamInterface<JointCase> {};

TEST_P(JointAfterCreation, ChangeTakesEffect) {
    const JointCase& c = GetParam();
    // Without gravity the joint alone moves the body, so its resting place can be worked out by
    // hand.
    scene.physics().setGravity({0, 0});
    GameObject& post = scene.createObject("post");
    post.add<Rigidbody2D>().setBodyType(BodyType::Static);
    GameObject& otherPost = scene.createObject("otherPost");
    otherPost.setPosition({0, 3});
    otherPost.add<Rigidbody2D>().setBodyType(BodyType::Static);
    // Both starts already satisfy the joint: the hinge's anchors coincide at the origin, and the
    // rod's body is exactly 1 from the post. The check before the change therefore expects no
    // movement.
    GameObject& bob = circle("bob", c.hinge ? Vec2{0, 0} : Vec2{1, 0}, 0.2f);
    bob.add<Rigidbody2D>();
    Joint2D* joint = nullptr;
    if (c.hinge) {
        joint = &bob.add<HingeJoint2D>();
    } else {
        auto& rod = bob.add<DistanceJoint2D>();
        rod.setLimits(1, 1);
        joint = &rod;
    }
    // Left without a connected body, the joint holds to the world and its connected anchor is a
    // world point. The post sits at the origin, so both connected-anchor cases of the hinge expect
    // the same place.
    if (c.change != JointChange::ConnectedAnchorOnWorld)
        joint->setConnectedBody(post.get<Rigidbody2D>());
    // The joint must be at work before the change comes; a setter that only stored its value for a
    // later creation would leave the body where it is and fail below.
    step(10);
    EXPECT_TRUE(joint->isJointed());
    expectNear(bob.position(), c.hinge ? Vec2{0, 0} : Vec2{1, 0}, 1e-3f, "before the change");

    switch (c.change) {
        case JointChange::ConnectedAnchorOnWorld:
        case JointChange::ConnectedAnchorOnBody:
            joint->setConnectedAnchor({3, 0});
            break;
        case JointChange::OwnAnchor:
            joint->setAnchor({-1, 0});
            break;
        case JointChange::ConnectedBody:
            joint->setConnectedBody(otherPost.get<Rigidbody2D>());
            break;
    }
    step(100);
    EXPECT_TRUE(joint->isJointed());
    expectNear(bob.position(), c.expected, 0.01f, "after the change");
}

// A hinge brings its two anchors together: an own anchor of (-1, 0) laid on the post at the origin
// puts the centre at (1, 0). A rod draws the body straight towards the new point until 1 is left.
// From (1, 0) to the post at (0, 3) is sqrt(10), about 3.162, so the body stops at (1 / 3.162, 3 -
// 3 / 3.162), which is (0.316, 2.051).
INSTANTIATE_TEST_SUITE_P(
    Physics, JointAfterCreation,
    testing::Values(
        JointCase{"HingeConnectedAnchorOnWorld", true, JointChange::ConnectedAnchorOnWorld, {3, 0}},
        JointCase{"HingeConnectedAnchorOnBody", true, JointChange::ConnectedAnchorOnBody, {3, 0}},
        JointCase{"HingeOwnAnchor", true, JointChange::OwnAnchor, {1, 0}},
        JointCase{"HingeConnectedBody", true, JointChange::ConnectedBody, {0, 3}},
        JointCase{"RodConnectedAnchorOnBody", false, JointChange::ConnectedAnchorOnBody, {2, 0}},
        JointCase{"RodConnectedBody", false, JointChange::ConnectedBody, {0.316f, 2.051f}}),
    CaseName{});

TEST_F(Physics, JointLetsGoWhenItsConnectedBodyIsDestroyed) {
    GameObject& post = scene.createObject("post");
    post.add<Rigidbody2D>().setBodyType(BodyType::Static);
    GameObject& bob = circle("bob", {0, -1}, 0.2f);
    bob.add<Rigidbody2D>();
    auto& hinge = bob.add<HingeJoint2D>();
    hinge.setConnectedBody(post.get<Rigidbody2D>());
    // The anchor lies 1 below the post, where the bob's centre already is, so the hinge starts
    // with nothing to correct.
    hinge.setConnectedAnchor({0, -1});
    step(5);
    ASSERT_TRUE(hinge.isJointed());
    post.destroy();
    step(1);
    EXPECT_FALSE(hinge.isJointed());
    // A null connected body alone would not prove the release, since a joint held to the world has
    // none either. Only together with isJointed being false does it mean the joint let go.
    EXPECT_EQ(hinge.connectedBody(), nullptr);
    const float y = bob.position().y;
    step(10);
    EXPECT_LT(bob.position().y, y - 0.1f) << "it falls freely, not pinned to the world";
    EXPECT_FALSE(hinge.isJointed());
}

// A rope whose anchors sit together is out of Box2D (it would do nothing there), but it
// is back before a pull can take its anchors further apart than its length.
TEST_F(Physics, ASlackRopeRestsOutsideBox2dAndHoldsAHardPull) {
    scene.physics().setGravity({0, 0});
    GameObject& post = scene.createObject("post");
    post.add<Rigidbody2D>().setBodyType(BodyType::Static);
    GameObject& bob = circle("bob", {0, 0}, 0.1f);
    bob.add<Rigidbody2D>();
    auto& rope = bob.add<DistanceJoint2D>();
    rope.setConnectedBody(post.get<Rigidbody2D>());
    // A lower limit of 0 under a larger upper one makes a rope: any length up to 1 is free, and
    // here both anchors lie at the origin.
    rope.setLimits(0, 1);
    step(3);
    EXPECT_TRUE(rope.isSlack());
    // isJointed answers for the rope as a whole, so it stays true while Box2D holds no joint for
    // it.
    EXPECT_TRUE(rope.isJointed());
    EXPECT_EQ(scene.physics().box2d().GetJointCount(), 0);

    // From rest, however fast the pull (up to three lengths a step), it is caught.
    for (const Vec2 pull : {Vec2{20, 0}, Vec2{0, -60}, Vec2{-150, 40}}) {
        bob.get<Rigidbody2D>()->setVelocity({});
        bob.setPosition({0, 0});
        // An earlier pull may have left the rope taut. Resting for one step more than
        // kWorkingCheckEvery lets it go slack again, so each pull starts from the state under
        // test.
        step(DistanceJoint2D::kWorkingCheckEvery + 1);
        ASSERT_TRUE(rope.isSlack());
        bob.get<Rigidbody2D>()->setVelocity(pull);
        float farthest = 0;
        for (int i = 0; i < 50; ++i) {
            step();
            // Measured after every step, so a single step of overshoot counts. The upper bound
            // below allows 0.02 past the limit of 1; the lower one shows that the bob reached the
            // rope's end, since a bob that never moved would pass the first check.
            farthest = std::max(farthest, rope.currentLength());
        }
        EXPECT_LT(farthest, 1.0f + 0.02f) << pull.x << "," << pull.y;
        EXPECT_GT(farthest, 0.9f) << pull.x << "," << pull.y;
        EXPECT_TRUE(rope.isJointed());
    }

    // Springs and rods act at any length, so they always stay in Box2D.
    auto& spring = circle("spring", {0, 0}, 0.1f).add<DistanceJoint2D>();
    // The joint is added before its own body here, the other way round from the rope, and still
    // has to work once the body is there.
    spring.gameObject().add<Rigidbody2D>();
    spring.setConnectedBody(post.get<Rigidbody2D>());
    spring.setLimits(0, 1);
    // Limits and place are the same as the slack rope's, so the spring setting alone must keep
    // this joint in Box2D.
    spring.setSpring(5, 1);
    auto& rod = circle("rod", {0, 1}, 0.1f).add<DistanceJoint2D>();
    rod.gameObject().add<Rigidbody2D>();
    rod.setConnectedBody(post.get<Rigidbody2D>());
    rod.setLimits(1, 1);
    step(5);
    EXPECT_FALSE(spring.isSlack());
    EXPECT_FALSE(rod.isSlack());
    EXPECT_TRUE(spring.isJointed() && rod.isJointed());

    // A slack rope whose post goes holds nothing.
    bob.get<Rigidbody2D>()->setVelocity({});
    bob.setPosition({0, 0});
    step(DistanceJoint2D::kWorkingCheckEvery + 1);
    ASSERT_TRUE(rope.isSlack());
    // While slack, the rope has no Box2D joint that could go down with the post's body, so the
    // loss has to be noticed without one.
    post.destroy();
    step(2);
    EXPECT_FALSE(rope.isJointed());
}

TEST_F(Physics, DestroyedMiddleLinkLeavesTheRestOfTheChainWorking) {
    GameObject& post = scene.createObject("post");
    post.add<Rigidbody2D>().setBodyType(BodyType::Static);
    std::vector<GameObject*> links;
    Rigidbody2D* previous = post.get<Rigidbody2D>();
    for (int k = 0; k < 3; ++k) {
        GameObject& link = scene.createObject("link" + std::to_string(k));
        link.setPosition({0, -0.5f * (k + 1)});
        link.add<CircleCollider2D>().setRadius(0.1f);  // before the body: it moves over
        link.add<Rigidbody2D>();
        auto& hinge = link.add<HingeJoint2D>();
        hinge.setConnectedBody(previous);
        // The anchor is in the frame of the body above and falls on this link's own centre: link 1
        // at -1.0 hangs from link 0 at -0.5, plus -0.5. The chain starts straight, with nothing to
        // correct.
        hinge.setConnectedAnchor({0, -0.5f});
        previous = link.get<Rigidbody2D>();
        links.push_back(&link);
    }
    step(5);
    for (GameObject* l : links) ASSERT_TRUE(l->get<HingeJoint2D>()->isJointed());
    // Only the link below is hinged to this one; the link above has its own hinge to the post. The
    // destroyed object's pointer stays in the vector, so from here on only entries 0 and 2 may be
    // used.
    links[1]->destroy();
    step(30);
    EXPECT_TRUE(links[0]->get<HingeJoint2D>()->isJointed());
    EXPECT_FALSE(links[2]->get<HingeJoint2D>()->isJointed());
    expectNear(links[0]->position(), {0, -0.5f}, 0.01f, "still hanging from the post");
    // The whole chain reaches just 1.5 down, so a link that was still held could not get to -3.
    EXPECT_LT(links[2]->position().y, -3.0f) << "the loose end fell";
    EXPECT_EQ(links[2]->get<Collider2D>()->attachedRigidbody(), links[2]->get<Rigidbody2D>());
}

TEST_F(Physics, TemplateFieldsAndConnectedBodyPathLoad) {
    const auto tree = nlohmann::json::parse(R"({
        "name": "leg",
        "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"}],
        "children": [{
            "name": "unit", "position": [0, -0.4],
            "components": [
                {"type": "Rigidbody2D", "mass": 0.5, "gravityScale": 0.2, "drag": 1.5},
                {"type": "CircleCollider2D", "radius": 0.1, "isTrigger": true,
                 "collisionGroup": -1},
                {"type": "HingeJoint2D", "connectedBody": "", "connectedAnchor": [0, -0.4]},
                {"type": "DistanceJoint2D", "connectedBody": "", "maxLength": 0.4}
            ]
        }]
    })");
    GameObject* leg = scene.build(tree, nullptr, "test");
    ASSERT_NE(leg, nullptr);
    GameObject* unit = leg->find("unit");
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(leg->get<Rigidbody2D>()->isKinematic());
    auto* body = unit->get<Rigidbody2D>();
    EXPECT_FLOAT_EQ(body->mass(), 0.5f);
    EXPECT_FLOAT_EQ(body->gravityScale(), 0.2f);
    EXPECT_FLOAT_EQ(body->linearDamping(), 1.5f);
    EXPECT_TRUE(unit->get<CircleCollider2D>()->isTrigger());
    EXPECT_EQ(unit->get<CircleCollider2D>()->collisionGroup(), -1);
    // The path in the content has been resolved to the parent's body before any step has run.
    EXPECT_EQ(unit->get<HingeJoint2D>()->connectedBody(), leg->get<Rigidbody2D>());
    EXPECT_FLOAT_EQ(unit->get<DistanceJoint2D>()->maxLength(), 0.4f);
    // Settings can be read straight after the build, but the joints are asked only once a step has
    // run. The unit starts 0.4 below the leg, which fits both the hinge's anchor and the maximum
    // length.
    step();
    EXPECT_TRUE(unit->get<HingeJoint2D>()->isJointed());
    EXPECT_TRUE(unit->get<DistanceJoint2D>()->isJointed());
}

// --- Chains -----------------------------------------------------------------------------------

enum class Drag { Lissajous, JoystickFlicks };

// Drags its body around by physics moves, as the squid swims: along a Lissajous path
// (up to 6.7 m/s), or at 6 m/s with a sudden turn every half second.
struct Wander : Component {
    Drag drag = Drag::Lissajous;
    void fixedUpdate() override {
        const float t = static_cast<float>(scene().clock().fixedTime);
        Rigidbody2D& body = *gameObject().get<Rigidbody2D>();
        if (drag == Drag::Lissajous) {
            // The axis speeds peak at 3 * 1.7 = 5.1 and 1.5 * 2.9 = 4.35, both at t = 0, so the
            // path starts at its fastest.
            body.movePosition({3.0f * std::sin(1.7f * t), 1.5f * std::sin(2.9f * t)});
            return;
        }
        const Vec2 headings[] = {{1, 0}, {-1, 0.3f}, {0.2f, -1}, {-0.5f, 1}};
        // The number of half seconds passed picks the heading, and the list repeats every 2
        // seconds: at t = 1.2 the quotient 2.4 is cut to 2, which gives (0.2, -1). Normalizing
        // keeps the speed at 6 whatever the entry's length.
        const Vec2 heading = headings[static_cast<int>(t / 0.5f) % 4].normalized();
        body.movePosition(body.position() + heading * 6.0f * kStep);
    }
};

struct DragName {
    std::string operator()(const testing::TestParamInfo<Drag>& p) const {
        return p.param == Drag::Lissajous ? "Lissajous" : "JoystickFlicks";
    }
};

class Chain : public Physics, public testing::WithParamInterface<Drag> {};

// The chain recipe of physics_world.hpp, as a tentacle builds it.
TEST_P(Chain, TwentyUnitsHangStableForAMinuteWhileTheAnchorIsDragged) {
    constexpr int kUnits = 20;
    constexpr float kSpacing = 0.4f;
    constexpr float kRoot = 0.5f;  // from the anchor body's centre to the first hinge
    GameObject& squid = circle("squid", {0, 0}, 0.5f);
    squid.add<Rigidbody2D>().setMass(2);
    squid.add<Wander>().drag = GetParam();
    // Box2D never lets shapes that share a negative group collide. The first unit's centre lies
    // right on the squid's rim (0.5 down, radius 0.5), so a contact there would fight its hinge.
    squid.get<Collider2D>()->setCollisionGroup(-1);
    GameObject& leg = scene.createObject("leg", &squid);
    std::vector<GameObject*> units;
    Rigidbody2D* previous = squid.get<Rigidbody2D>();
    for (int k = 0; k < kUnits; ++k) {
        GameObject& u = circle("unit" + std::to_string(k), {0, -kRoot - kSpacing * k}, 0.1f, &leg);
        u.get<Collider2D>()->setCollisionGroup(-1);
        Rigidbody2D& body = u.add<Rigidbody2D>();
        // Twenty units of 0.2 weigh 4 together, twice the squid's mass, which makes the chain a
        // real load on its first hinge.
        body.setMass(0.2f);
        body.setLinearDamping(1);
        auto& hinge = u.add<HingeJoint2D>();
        hinge.setConnectedBody(previous);
        hinge.setConnectedAnchor({0, k == 0 ? -kRoot : -kSpacing});
        // The rope spans the same distance the hinge fixes, 0.5 for the first unit and 0.4 for the
        // others, and so limits the stretch when a hard drag pulls a hinge apart.
        auto& rope = u.add<DistanceJoint2D>();
        rope.setConnectedBody(previous);
        rope.setLimits(0, k == 0 ? kRoot : kSpacing);
        previous = &body;
        units.push_back(&u);
    }
    const float nominal = kRoot + kSpacing * (kUnits - 1);

    float longest = 0;
    float shortest = nominal;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        scene.frame(1.0f / 60);
        float length = 0;
        Vec2 last = squid.position();
        for (GameObject* u : units) {
            const Vec2 p = u->position();
            // This must come before the length is used: std::max and std::min keep their first
            // argument when the second is NaN, so a broken position would never show in longest or
            // shortest.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "frame " << frame;
            // Summed link by link from the squid's centre, so a bent chain still measures the
            // nominal 0.5 + 19 * 0.4 = 8.1. Only stretched or folded links move it out of the
            // allowed 7.695 to 8.505.
            length += distance(p, last);
            last = p;
        }
        longest = std::max(longest, length);
        shortest = std::min(shortest, length);
    }
    EXPECT_LT(longest, nominal * 1.05f);
    EXPECT_GT(shortest, nominal * 0.95f) << "links do not fold into each other";
    // An anchor that never moved would pass the length checks without testing anything.
    EXPECT_GT(distance(squid.position(), {0, 0}), 0.0f);
    for (GameObject* u : units)
        EXPECT_LT(u->get<Rigidbody2D>()->velocity().length(), 30.0f) << u->name();
    // The units are also descendants of the squid in the object tree, so its movement must not be
    // added on top of what their own bodies do.
    expectNear(units.back()->position(), units.back()->get<Rigidbody2D>()->position(), 1e-4f,
               "objects follow their bodies under the moving anchor");
}

INSTANTIATE_TEST_SUITE_P(Physics, Chain, testing::Values(Drag::Lissajous, Drag::JoystickFlicks),
                         DragName{});

}  // namespace
