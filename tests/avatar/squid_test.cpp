/*
 * Drives a real squid through whole frames and checks what can be observed from outside: how it
 * swims and hangs, how it is put together, what it chooses to chase, how its tentacles feed the
 * mouth, and when its aura shows. Most tests write to the progress record first and then call
 * respawn() or refresh(), because the squid takes its tier and legs from that record when it is
 * built or refreshed. Scene, input and record are shared by all the cases of one test, so a case
 * has to undo or overwrite what the one before it left. Cases run in tables, and SCOPED_TRACE or
 * the failure message tells which one failed.
 */
#include <gtest/gtest.h>

#include "squid_scene.hpp"

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "adapters/paths.hpp"
#include "avatar/body.hpp"
#include "avatar/mouth.hpp"
#include "avatar/register_avatar.hpp"
#include "avatar/short_leg.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"
#include "world/gate_in_game.hpp"
#include "world/register_world.hpp"

namespace fs = std::filesystem;
using avatar::SquidInGame;
using core::GameManager;
using engine::GameObject;
using engine::Vec2;

namespace {

using avatar_test::Food;
using avatar_test::kStep;

// The squid scene with two start points.
class SquidScene : public avatar_test::SquidScene {
  protected:
    // Runs before the controller's first frame, so the start points are in place when the first
    // squid is built. The two numbers are the levels a point serves: level 1 falls to (2, -3),
    // level 5 to (0, -12).
    void configure(GameManager& controller) override {
        controller.startPoint = {{"shallows", 1, 3, {2.0f, -3.0f}}, {"reef", 4, 6, {0.0f, -12.0f}}};
    }
    // Puts the squid somewhere, unturned, and lets its legs settle there.
    void placeSquid(Vec2 at, float rotation = 0.0f) {
        // The input keeps its axes from case to case, so they are cleared before the settling
        // step; otherwise that step would already swim the squid off the spot and turn it.
        scene->input().keyboardAxes = {};
        squid().gameObject().setPosition(at);
        squid().gameObject().setRotation(rotation);
        steps(1);
    }
    Vec2 squidPosition() const { return squid().gameObject().position(); }
    Vec2 mouthPosition() const { return squid().getMouth()->gameObject().position(); }

    // A free eatable of that tag on the "fish" layer with a trigger circle.
    Food& food(const std::string& tag, Vec2 at, float radius = 0.3f) {
        // The tag doubles as the eatable's type, so a test picks the kind of target with one word.
        // The object has no parent, which leaves it free to be caught, and the caller destroys it
        // when later cases must not find it.
        GameObject& obj = scene->createObject(tag);
        obj.setTag(tag);
        obj.setLayer(engine::Layers::find("fish"));
        obj.setPosition(at);
        // Drops are dynamic: these float where they are put.
        obj.add<engine::Rigidbody2D>().setGravityScale(0.0f);
        auto& circle = obj.add<engine::CircleCollider2D>();
        circle.setRadius(radius);
        // As a trigger the circle can be found by queries without pushing the squid or its legs
        // about.
        circle.setTrigger(true);
        Food& f = obj.add<Food>();
        f.setUp(tag);
        return f;
    }
};

}  // namespace

// Swimming by the joystick.

TEST_F(SquidScene, TheJoystickSwimsAtTheTierSpeedTimesTheDeflectionAndTurnsTheMouthAhead) {
    // Speed is the tier's speed times the length of the axes, and the heading is their angle plus
    // 90 degrees, because the mouth faces down at rotation 0. For {-0.3, 0.4} the length is 0.5,
    // so 3.0 becomes 1.5, and the angle 126.87 becomes 216.87.
    struct Case {
        int tier;
        Vec2 axes;
        float speed;    // world units per second
        float heading;  // degrees the squid turns to (the mouth side, local -y, ahead)
    };
    for (const Case& c : {Case{1, {1.0f, 0.0f}, 3.0f, 90.0f}, Case{1, {0.5f, 0.0f}, 1.5f, 90.0f},
                          Case{1, {0.0f, -1.0f}, 3.0f, 0.0f}, Case{1, {-0.3f, 0.4f}, 1.5f, 216.87f},
                          Case{3, {-1.0f, 0.0f}, 3.8f, -90.0f}}) {
        SCOPED_TRACE(testing::Message()
                     << "tier " << c.tier << " axes " << c.axes.x << ", " << c.axes.y);
        // The tier has to be in the record before respawn(), which builds the squid from it.
        gm->getSquidGen().current_tier = c.tier;
        respawn();
        placeSquid({0.0f, -20.0f});
        scene->input().keyboardAxes = c.axes;
        seconds(1.0f);  // the turn and the legs settle
        const Vec2 from = squidPosition();
        seconds(2.0f);
        // Measured over two seconds that begin after the turn, so the run-up does not lower the
        // average.
        const Vec2 moved = squidPosition() - from;
        EXPECT_NEAR(moved.length() / 2.0f, c.speed, 0.01f * c.speed);
        EXPECT_GT(dot(moved.normalized(), c.axes.normalized()), 0.999f);
        // Angles a full turn apart are the same heading: remainder folds the difference into -180
        // to 180, so a rotation of -143.13 matches 216.87.
        const float turn = std::remainder(squid().gameObject().rotation() - c.heading, 360.0f);
        EXPECT_NEAR(turn, 0.0f, 2.0f);
    }
}

// Compares two squids caught in mid-turn. If the turning rate followed the deflection, the
// half-deflected one would lag well behind after the same ten steps.
TEST_F(SquidScene, HalfDeflectionTurnsAsFastAsFullDeflection) {
    std::vector<float> rotations;
    for (const Vec2 axes : {Vec2{1.0f, 0.0f}, Vec2{0.5f, 0.0f}}) {
        respawn();
        placeSquid({0.0f, -20.0f});
        scene->input().keyboardAxes = axes;
        steps(10);
        rotations.push_back(squid().gameObject().rotation());
    }
    // Guards the comparison below, which two squids that had not turned at all would pass as well.
    EXPECT_GT(rotations[0], 30.0f) << "still turning towards 90";
    EXPECT_NEAR(rotations[0], rotations[1], 1.0f);
}

// Steers up and to the right from just below the surface. The axes {0.6, 0.8} have length 1, so
// the squid swims at full speed, with 0.6 of it sideways and 0.8 upwards.
TEST_F(SquidScene, OnlyATierOneSquidIsHeldUnderTheSurface) {
    struct Case {
        int tier;
        bool heldUnder;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier);
        gm->getSquidGen().current_tier = c.tier;
        respawn();
        placeSquid({0.0f, -0.1f});
        scene->input().keyboardAxes = {0.6f, 0.8f};
        float highest = -1.0f;
        // Fifty steps make one second, so distances compare directly with speeds. The highest
        // point is taken at every step because a jump above the surface that fell back would not
        // show in the final position.
        for (int i = 0; i < 50; ++i) {
            steps(1);
            highest = std::max(highest, squidPosition().y);
        }
        const float speed = squid().getSpeed();
        if (c.heldUnder) {
            // The legs' pull may lift the body by a hair between two steps, no more.
            EXPECT_LE(highest, 1e-3f);
            EXPECT_NEAR(squidPosition().y, 0.0f, 0.01f) << "it stays at the surface";
            EXPECT_NEAR(squidPosition().x, 0.6f * speed, 0.05f * speed) << "and slides along it";
        } else {
            // Half of the free climb is enough to tell the cases apart: at 3 units a second a
            // squid not held under would rise about 2.4, and the check would ask for 1.2.
            EXPECT_GT(squidPosition().y, 0.5f * 0.8f * speed);
        }
    }
}

// Refreshes the squid while it holds something, takes that thing away, and then watches for drift.
// Whatever refresh() works out must come from the squid's own weight, not from a load that is gone
// a moment later.
TEST_F(SquidScene, ASquidNobodySteersHangsWhereItIsWhateverItHeldAtTheLastRefresh) {
    enum class Held { Nothing, CatchInATip, CatchInTheMouth, ATipInFlight };
    struct Case {
        const char* what;
        int tier;
        Held held;
    };
    for (const Case& c : {Case{"nothing", 1, Held::Nothing}, Case{"nothing", 3, Held::Nothing},
                          Case{"a catch in a tip", 1, Held::CatchInATip},
                          Case{"a catch in a tip", 3, Held::CatchInATip},
                          Case{"a catch in the mouth", 2, Held::CatchInTheMouth},
                          Case{"a tip in flight", 1, Held::ATipInFlight},
                          Case{"a tip in flight", 3, Held::ATipInFlight}}) {
        SCOPED_TRACE(testing::Message() << c.what << ", tier " << c.tier);
        gm->getSquidGen().current_tier = c.tier;
        SquidInGame& s = respawn();
        placeSquid({0.0f, -30.0f});
        avatar::TentacleEnd& tip = *s.getTentacleList()[0]->getTentacleEnd();
        GameObject* caught = nullptr;
        if (c.held == Held::CatchInATip || c.held == Held::CatchInTheMouth) {
            // Held things are carried by code, as an attach leaves them.
            GameObject* holder =
                c.held == Held::CatchInATip ? &tip.gameObject() : &s.getMouth()->gameObject();
            caught = &scene->createObject("catch", holder);
            auto& body = caught->add<engine::Rigidbody2D>();
            // Kinematic, so the catch goes where its holder goes, yet it still has a mass and a
            // gravity scale that a careless sum over the children would pick up.
            body.setBodyType(engine::BodyType::Kinematic);
            body.setMass(2.0f);
            body.setGravityScale(1.0f);
            caught->add<Food>().setUp("fish");
        }
        GameObject& gate = scene->createObject("gate");
        gate.setTag("gate");
        // A level this high makes it a gate the squid cannot pull, which is the kind releaseAll()
        // frees a tip from.
        gate.add<world::GateInGame>().followLevel = 99;
        if (c.held == Held::ATipInFlight) tip.setTarget(gate, "gate", {}, 3.0f);
        // A tier change while the squid holds on to something.
        s.refresh();
        // The load goes only after refresh(); removed earlier, it could not have influenced the
        // result and the case would test nothing.
        if (caught) caught->destroy();
        s.releaseAll();
        gate.destroy();
        // One second for the legs and any released tip to come to rest, so that the twenty seconds
        // after it measure lasting drift and not the release itself.
        seconds(1.0f);
        const Vec2 from = squidPosition();
        seconds(20.0f);
        // Hovering makes up a change of depth; a buoyancy that counts what the squid
        // held would still hold it a couple of centimetres off where it rests. The legs'
        // sway rocks it sideways a little, and only sideways.
        EXPECT_LT(std::fabs(squidPosition().y - from.y), 0.002f);
        EXPECT_LT(std::fabs(squidPosition().x - from.x), 0.03f);
    }
}

// Swims into a block of rock and checks where the body comes to rest. Legs are set not to collide
// with the wall layer, because a leg caught between body and rock would hold the squid off and
// spoil the measured gap.
TEST_F(SquidScene, TheSquidStopsWhereTheEdgeOfItsBodyMeetsRock) {
    const int wall = engine::Layers::index("wall");
    engine::Layers::setCollision(engine::Layers::find("leg"), wall, false);
    struct Case {
        int tier;
        Vec2 axes;  // towards the rock
    };
    for (const Case& c : {Case{1, {-1.0f, 0.0f}}, Case{1, {0.0f, -1.0f}}, Case{3, {0.0f, -1.0f}},
                          Case{5, {-1.0f, 0.0f}}}) {
        SCOPED_TRACE(testing::Message()
                     << "tier " << c.tier << " axes " << c.axes.x << ", " << c.axes.y);
        gm->getSquidGen().current_tier = c.tier;
        SquidInGame& s = respawn();
        placeSquid({0.0f, -30.0f});
        // A block of rock whose face lies 4 units ahead.
        GameObject& rock = scene->createObject("rock");
        rock.setLayer(wall);
        // The block is 10 units wide and centred 9 ahead, so its near face is at 9 - 5 = 4 units,
        // whichever of the axes the case uses.
        rock.setPosition(squidPosition() + c.axes * 9.0f);
        rock.add<engine::BoxCollider2D>().setSize({10.0f, 10.0f});
        const Vec2 face = squidPosition() + c.axes * 4.0f;
        scene->input().keyboardAxes = c.axes;
        // Long enough to arrive and keep pushing: at 3 units a second the squid could cover 9
        // units, and the face is 4 away. A body that sinks in under steady pressure would show it
        // here.
        seconds(3.0f);
        scene->input().keyboardAxes = {};
        const auto& sprite = *s.bodyObj->get<avatar::Body>()->getBodySr()->sprite();
        // The body counts as a circle around the longer side of its sprite, so the expected gap is
        // the same from every direction.
        const float edge = std::max(sprite.size().x, sprite.size().y) * 0.5f;
        // Projected on the swimming direction, so sliding along the face does not change the gap.
        const float gap = dot(face - squidPosition(), c.axes);
        EXPECT_NEAR(gap, edge, 0.05f) << "held off by the body's radius, not sunk in";
        rock.destroy();
    }
}

// The multiplier is added to one, and a negative one counts as zero: 3 * 1.25 = 3.75 and 3 * 1.3 =
// 3.9, but -0.5 leaves 3. No respawn or frame comes between setting it and asking, so getSpeed()
// has to read the current buff.
TEST_F(SquidScene, ASpeedMultiplierOnlyEverSpeedsUp) {
    struct Case {
        float multiplier;
        float speed;
    };
    // Tier 1 swims at 3 units a second.
    for (const Case& c :
         {Case{0.0f, 3.0f}, Case{-0.5f, 3.0f}, Case{0.25f, 3.75f}, Case{0.3f, 3.9f}}) {
        gm->buff.speed_multi_const = c.multiplier;
        EXPECT_FLOAT_EQ(squid().getSpeed(), c.speed) << c.multiplier;
    }
}

// Assembly.

TEST_F(SquidScene, ANewSquidStartsAtItsLevelsStartPointAndAnOldOneWhereItWas) {
    // The stored position (-1, 1) sends the squid to its level's start point. The third case
    // shares just the x of that pair and is taken as a real position, so a test on x alone would
    // be wrong.
    struct Case {
        Vec2 stored;
        int level;
        Vec2 start;
    };
    for (const Case& c :
         {Case{{-1.0f, 1.0f}, 1, {2.0f, -3.0f}}, Case{{-1.0f, 1.0f}, 5, {0.0f, -12.0f}},
          Case{{-1.0f, -5.0f}, 1, {-1.0f, -5.0f}}, Case{{3.0f, -2.0f}, 1, {3.0f, -2.0f}}}) {
        core::SquidGeneration& g = gm->getSquidGen();
        g.last_x = c.stored.x;
        g.last_y = c.stored.y;
        g.current_level = c.level;
        SCOPED_TRACE(testing::Message()
                     << c.stored.x << ", " << c.stored.y << " at level " << c.level);
        EXPECT_EQ(respawn().gameObject().position(), c.start);
        // Steered at once, it swims on from there, its legs with it.
        scene->input().keyboardAxes = {0.0f, -1.0f};
        // Five steps at tier 1's 3 units a second make 0.3 units downwards. No settling step is
        // given first, so legs left behind at another place would drag the body off this mark.
        steps(5);
        EXPECT_LT(engine::distance(squidPosition(), c.start + Vec2{0.0f, -5 * 3.0f * kStep}),
                  0.01f);
        scene->input().keyboardAxes = {};
    }
}

// Two mutant legs join the two default tentacles, which makes four, and each mutant leg grows from
// the root of the short leg it replaces. The replaced legs are switched off but still exist, so
// getShortLeg() returns all four.
TEST_F(SquidScene, MutantLegsTakeThePlacesOfTheirShortLegs) {
    gm->getSquidGen().current_mutant_long_leg = 2;
    SquidInGame& s = respawn();
    const core::TierLegPos& layout = *gm->data().getCurrentTierLegPos(1);
    for (int n = 1; n <= 4; ++n) {
        ASSERT_NE(s.getShortLeg(n), nullptr) << n;
        EXPECT_EQ(s.getShortLeg(n)->gameObject().activeSelf(), n > 2) << "short leg " << n;
    }
    const auto& tentacles = s.getTentacleList();
    ASSERT_EQ(tentacles.size(), 4u);
    // The expected order of the tentacle list: the default ones first, then the mutant ones in the
    // order of the short legs whose places they take.
    const Vec2 roots[] = {layout.default_long_legs[0], layout.default_long_legs[1],
                          layout.short_legs[0], layout.short_legs[1]};
    for (std::size_t i = 0; i < tentacles.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "tentacle " << i);
        const avatar::Tentacle& t = *tentacles[i];
        EXPECT_EQ(t.getIsDefault(), i < 2);
        EXPECT_EQ(t.gameObject().localPosition(), roots[i]);
        GameObject* first = t.chain().startUnit();
        ASSERT_NE(first, nullptr);
        // The anchor is in the space of the squid's body, so it equals the layout position only if
        // the joint is tied to that body, which the next check confirms.
        EXPECT_EQ(first->get<engine::HingeJoint2D>()->connectedAnchor(), roots[i])
            << "the first unit hangs from the root on the squid's body";
        EXPECT_EQ(first->get<engine::HingeJoint2D>()->connectedBody(), s.getRigidbody());
        EXPECT_EQ(t.chain().unitCount(), layout.long_leg_length);
        EXPECT_EQ(t.gameObject().children().back().get(), t.chain().endUnit())
            << "the tip comes last";
        EXPECT_NE(t.getTentacleEnd(), nullptr);
    }
}

// The units the next tier adds to the legs are built ahead, a few frames after the squid
// is made, out of play; the tier-up moves exactly those into the legs, so it builds none.
TEST_F(SquidScene, TheNextTiersUnitsAreBuiltAheadAndTheTierUpMovesThemIn) {
    SquidInGame& s = respawn();
    // Both layouts come from the balance tables, so the expected counts follow any change made
    // there.
    const core::TierLegPos& now = *gm->data().getCurrentTierLegPos(1);
    const core::TierLegPos& next = *gm->data().getCurrentTierLegPos(2);
    const int perTentacle = next.long_leg_length - now.long_leg_length;
    const int perShortLeg = next.short_unit_count - now.short_unit_count;
    const auto tentacles = s.getTentacleList().size();
    // If the next tier did not lengthen the tentacles, the checks on their spares would pass
    // without testing anything.
    ASSERT_GT(perTentacle, 0);
    steps(60);
    GameObject* spares = s.gameObject().find("spare units");
    ASSERT_NE(spares, nullptr);
    EXPECT_FALSE(spares->activeInHierarchy()) << "out of play";
    // One share for each tentacle and one for each of the four short legs. With two tentacles, for
    // example, that is 2 * perTentacle + 4 * perShortLeg.
    ASSERT_EQ(spares->childCount(),
              tentacles * static_cast<std::size_t>(perTentacle) + 4u * perShortLeg);
    // The units are remembered by address, so that after the tier-up a moved unit can be told from
    // a newly built one; counts alone would not show the difference.
    std::set<const GameObject*> built;
    for (const auto& unit : spares->children()) built.insert(unit.get());

    gm->tierUp();
    EXPECT_EQ(spares->childCount(), 0u) << "every spare went into a leg";
    std::size_t taken = 0;
    // The same squid is looked at before and after, since tierUp() lengthens its legs in place.
    // Units are direct children of their leg, so one level of children is enough to find them.
    for (const auto& t : s.getTentacleList()) {
        EXPECT_EQ(t->chain().unitCount(), next.long_leg_length);
        EXPECT_EQ(t->gameObject().children().back().get(), t->chain().endUnit());
        for (const auto& unit : t->gameObject().children()) taken += built.count(unit.get());
    }
    for (int n = 1; n <= 4; ++n)
        for (const auto& unit : s.getShortLeg(n)->gameObject().children())
            taken += built.count(unit.get());
    EXPECT_EQ(taken, built.size());
    steps(60);
    EXPECT_GT(spares->childCount(), 0u) << "and the tier after is prepared in turn";
}

// Auto-move.

namespace {

// One eatable to lay out for a case. They are created in the order listed, and the expected choice
// is an index into that order.
struct Placed {
    const char* tag;
    float distance;  // from the mouth, along +x
    float radius = 0.3f;
    bool reservedByPet = false;
};

}  // namespace

// Lays out eatables along +x from the mouth and checks which one the first choice falls on, and
// whether it was marked as an item or as a fish.
TEST_F(SquidScene, AutoMoveChoosesItemsFirstThenTheFirstFishReported) {
    struct Case {
        const char* what;
        std::vector<Placed> placed;
        int chosen;  // index into placed, -1 for none
    };
    // The wide circles set edge distance against centre distance. With radius 2 at 5.5 the edge is
    // 3.5 away, with radius 0.2 at 4.5 it is 4.3. Of two items the one with the nearer centre
    // wins, the gene; of two fish it is the one the query reports first, the wide one.
    const std::vector<Case> cases = {
        {"an item beats a nearer fish", {{"fish", 2.0f}, {"coin", 5.0f}}, 1},
        {"the item nearest the mouth, not the first reported",
         {{"coin", 5.5f, 2.0f}, {"gene", 4.5f, 0.2f}},
         1},
        {"meat is an item too", {{"fish", 1.0f}, {"meat", 10.0f}}, 1},
        {"a drop a pet claimed is skipped", {{"coin", 2.0f, 0.3f, true}, {"fish", 5.0f}}, 1},
        {"a fish a pet claimed is not", {{"fish", 2.0f, 0.3f, true}, {"fish", 5.0f}}, 0},
        {"the first fish the query reports", {{"fish", 4.5f, 0.2f}, {"fish", 5.5f, 2.0f}}, 1},
        {"items beyond the widest radius are out of reach", {{"coin", 30.0f}, {"fish", 20.0f}}, 1},
        {"nothing in reach", {{"fish", 26.0f}}, -1},
    };
    // Auto-move needs boost time left. A hundred seconds outlast all the cases here, even with the
    // controller counting them down.
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    GameObject& pet = scene->createObject("pet");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        respawn();
        placeSquid({0.0f, -30.0f});
        std::vector<GameObject*> objects;
        for (const Placed& p : c.placed) {
            Food& f = food(p.tag, mouthPosition() + Vec2{p.distance, 0.0f}, p.radius);
            if (p.reservedByPet) f.reserve(pet);
            objects.push_back(&f.gameObject());
        }
        // Stops at the first target, because the squid starts swimming then and a later choice
        // would be made from another place. When nothing is in reach, all 30 steps pass without
        // one.
        for (int i = 0; i < 30 && !squid().getTargetObj(); ++i) steps(1);
        EXPECT_EQ(squid().getTargetObj(), c.chosen < 0 ? nullptr : objects[c.chosen]);
        if (c.chosen >= 0) {
            EXPECT_EQ(squid().getIsTargetCmd(), std::string(c.placed[c.chosen].tag) != "fish");
        }
        // Eatables left over would be in reach of the next case's squid, which is placed at the
        // same spot.
        for (GameObject* obj : objects) obj->destroy();
    }
}

// Food behind rock is given up once the squid stops getting closer, and passed over for a
// while, so a boosted squid does not push against a wall for minutes.
TEST_F(SquidScene, AutoMoveGivesUpFoodItCannotReachAndTakesOtherFood) {
    const int wall = engine::Layers::index("wall");
    engine::Layers::setCollision(engine::Layers::find("leg"), wall, false);
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    placeSquid({0.0f, -30.0f});
    // Something in the way that does not hide the food (not rock): the squid swims at it,
    // gets no closer and gives up.
    GameObject& snag = scene->createObject("snag");
    snag.setLayer(engine::Layers::index("fish"));
    // The snag covers 4 to 14 units ahead and the food lies at 16, so the straight way to it is
    // blocked.
    snag.setPosition(squidPosition() + Vec2{9.0f, 0.0f});
    snag.add<engine::BoxCollider2D>().setSize({10.0f, 10.0f});
    Food& behind = food("fish", squidPosition() + Vec2{16.0f, 0.0f});
    seconds(0.6f);
    ASSERT_EQ(squid().getTargetObj(), &behind.gameObject());
    // The extra two seconds cover the swim up to the snag; the time for giving up counts from when
    // the squid stops getting closer.
    seconds(SquidInGame::kStuckSeconds + 2.0f);
    EXPECT_EQ(squid().getTargetObj(), nullptr) << "given up against the snag";
    seconds(2.0f);
    EXPECT_EQ(squid().getTargetObj(), nullptr) << "and not taken again at once";
    // Food behind rock is never taken at all.
    GameObject& rock = scene->createObject("rock");
    rock.setLayer(wall);
    rock.setPosition(squidPosition() + Vec2{-9.0f, 0.0f});
    rock.add<engine::BoxCollider2D>().setSize({10.0f, 10.0f});
    // A coin would be taken before any fish, so if the squid leaves it alone, the rock in between
    // is the reason.
    Food& inRock = food("coin", squidPosition() + Vec2{-16.0f, 0.0f});
    seconds(1.0f);
    EXPECT_NE(squid().getTargetObj(), &inRock.gameObject()) << "not through the rock";
    Food& open = food("fish", squidPosition() + Vec2{0.0f, -6.0f});
    seconds(0.6f);
    EXPECT_EQ(squid().getTargetObj(), &open.gameObject());
    float closest = 100.0f;
    // The smallest distance counts, not the last one, since the squid may drift or turn to
    // something else after arriving. 180 steps are 3.6 seconds, and 6 units take about 2 at tier
    // 1's speed.
    for (int i = 0; i < 180; ++i) {
        steps(1);
        closest =
            std::min(closest, engine::distance(mouthPosition(), open.gameObject().position()));
    }
    EXPECT_LT(closest, 1.0f) << "it swam to the food it can reach";
}

// The same coin is ignored without boost time and fetched with it, so the boost is the one thing
// that differs between the two halves.
TEST_F(SquidScene, AutoMoveRunsOnlyWhileABoostRuns) {
    placeSquid({0.0f, -30.0f});
    Food& coin = food("coin", mouthPosition() + Vec2{4.0f, 0.0f});
    const Vec2 start = squidPosition();
    seconds(1.0f);
    EXPECT_EQ(squid().getTargetObj(), nullptr);
    EXPECT_LT(engine::distance(squidPosition(), start), 0.03f)
        << "it stays where it was, but for the rocking of its legs' sway";
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    float closest = 100.0f;
    // 125 steps are 2.5 seconds: about 1.3 for the 4 units at tier 1's speed, and the rest for the
    // scan to come round and the squid to turn.
    for (int i = 0; i < 125; ++i) {
        steps(1);
        closest =
            std::min(closest, engine::distance(mouthPosition(), coin.gameObject().position()));
    }
    EXPECT_LT(closest, SquidInGame::kArrivalDistance) << "it swam to the coin";
}

// Follows one target through its rules in order: a fish gives way to an item, an item does not
// give way to a nearer item, and steering clears it so that the choice starts afresh.
TEST_F(SquidScene, AnItemTargetIsKeptUntilThePlayerSteers) {
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    placeSquid({0.0f, -30.0f});
    const Vec2 mouth = mouthPosition();
    Food& fish = food("fish", mouth + Vec2{0.0f, -3.0f});
    seconds(0.6f);
    ASSERT_EQ(squid().getTargetObj(), &fish.gameObject());
    // At 12 units the coin is about four seconds away, so it is still being chased when the nearer
    // one appears a little later.
    Food& far = food("coin", mouth + Vec2{12.0f, 0.0f});
    seconds(0.5f);
    EXPECT_EQ(squid().getTargetObj(), &far.gameObject()) << "an item replaces a fish";
    Food& near = food("coin", squidPosition() + Vec2{-2.5f, 0.0f});
    seconds(0.5f);
    EXPECT_EQ(squid().getTargetObj(), &far.gameObject()) << "an item target is kept";
    scene->input().keyboardAxes = {0.0f, 1.0f};
    // One steered step is enough to drop the target; the axes are then released so that auto-move
    // may scan again.
    steps(1);
    EXPECT_EQ(squid().getTargetObj(), nullptr) << "steering drops it";
    scene->input().keyboardAxes = {};
    seconds(0.6f);
    EXPECT_EQ(squid().getTargetObj(), &near.gameObject()) << "the next scan chooses again";
}

// Pooled objects are reused, so the pointer to a target stays good while the thing it stood for is
// gone. The squid has to let go when the object is switched off, not compare pointers later.
TEST_F(SquidScene, ATargetThePoolTookBackIsForgottenEvenWhenItComesBackElsewhere) {
    struct Case {
        const char* tag;
        bool nearItemLater;  // an item shows up near the squid after the target came back
    };
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    for (const Case& c : {Case{"fish", false}, Case{"coin", true}}) {
        SCOPED_TRACE(c.tag);
        respawn();
        placeSquid({0.0f, -30.0f});
        Food& target = food(c.tag, mouthPosition() + Vec2{0.0f, -3.0f});
        seconds(0.6f);
        ASSERT_EQ(squid().getTargetObj(), &target.gameObject());
        // The pool takes it back, and hands it out again far away.
        target.gameObject().setActive(false);
        // This is the one step in which the target can be seen switched off. Without it the object
        // would seem merely to have jumped, and the squid would be right to go on chasing it.
        steps(1);
        // Forty units is beyond the reach of a scan, so if the squid still has this target, it was
        // kept and not chosen anew.
        target.gameObject().setPosition(squidPosition() + Vec2{40.0f, 0.0f});
        target.gameObject().setActive(true);
        Food* near = nullptr;
        // Beyond the tentacles' reach, so that only auto-move goes for it.
        if (c.nearItemLater) near = &food("coin", mouthPosition() + Vec2{-6.0f, 0.0f});
        const Vec2 from = squidPosition();
        seconds(1.0f);
        EXPECT_EQ(squid().getTargetObj(), near ? &near->gameObject() : nullptr);
        EXPECT_EQ(squid().getIsTargetCmd(), near != nullptr);
        if (!near) {
            // Only a move to the right counts, towards where the object reappeared.
            EXPECT_LT(squidPosition().x - from.x, 0.05f) << "nothing to chase";
        }
        target.gameObject().destroy();
        if (near) near->gameObject().destroy();
    }
}

// Carrying to the mouth.

TEST_F(SquidScene, LoadedTentaclesTakeTurnsAtTheMouthOneAtATime) {
    // Two mutant legs give four tentacles, enough for a round with a gap: 0, 2 and 3 are loaded
    // and 1 stays empty.
    gm->getSquidGen().current_mutant_long_leg = 2;
    SquidInGame& s = respawn();
    placeSquid({0.0f, -30.0f});
    const auto& tentacles = s.getTentacleList();
    ASSERT_EQ(tentacles.size(), 4u);
    avatar::Mouth& mouth = *s.getMouth();
    // Gives tentacle i something to carry.
    const auto load = [&](std::size_t i) {
        // Being a child of the tip is what makes the catch carried, so no hunting is needed and
        // the test decides who is loaded.
        GameObject& tip = tentacles[i]->getTentacleEnd()->gameObject();
        GameObject& obj = scene->createObject("catch" + std::to_string(i), &tip);
        obj.add<Food>().setUp("fish");
    };
    // Runs until the mouth reserves a catch, then until it has it; returns the tentacle
    // that was sent, and empties the mouth.
    const auto nextDelivery = [&]() -> int {
        // Stays -1 if no catch is reserved within 200 steps, which is how the last call reports
        // that the tentacles are empty.
        int sent = -1;
        for (int i = 0; i < 200 && sent < 0; ++i) {
            steps(1);
            for (std::size_t t = 0; t < tentacles.size(); ++t)
                if (mouth.isReservedEatable(tentacles[t]->getEatableInfo()))
                    sent = static_cast<int>(t);
        }
        if (sent < 0) return -1;
        for (int i = 0; i < 200 && mouth.gameObject().childCount() == 0; ++i) {
            steps(1);
            for (std::size_t t = 0; t < tentacles.size(); ++t) {
                if (static_cast<int>(t) != sent) {
                    EXPECT_FALSE(tentacles[t]->getTentacleEnd()->getIsMoveToMouth())
                        << "only one is sent at a time";
                }
            }
        }
        EXPECT_EQ(mouth.gameObject().childCount(), 1u) << "tentacle " << sent << " delivered";
        // The mouth has to be emptied before the next delivery can be seen, because the wait above
        // ends as soon as the mouth has a child.
        mouth.gameObject().child(0)->destroy();
        return sent;
    };
    for (std::size_t i : {0u, 2u, 3u}) load(i);
    EXPECT_EQ(nextDelivery(), 0);
    // Loaded again right after its turn, tentacle 0 would win each time if the search began at the
    // front of the list. The expected order is 0, 2, 3, 0.
    load(0);
    EXPECT_EQ(nextDelivery(), 2) << "the turn passes on, even though tentacle 0 is loaded again";
    EXPECT_EQ(nextDelivery(), 3);
    EXPECT_EQ(nextDelivery(), 0) << "and comes round again";
    EXPECT_EQ(nextDelivery(), -1) << "nothing left to carry";
}

// One tip for each outcome: a gate above the squid's level, a fish, and a gate it can already
// pull. No frame runs between setTarget() and the checks, so any change comes from releaseAll()
// alone.
TEST_F(SquidScene, ReleaseAllFreesOnlyTipsPressingOnAGateTheSquidCannotPullYet) {
    gm->getSquidGen().current_mutant_long_leg = 1;
    SquidInGame& s = respawn();
    const auto gate = [&](int followLevel) -> GameObject& {
        GameObject& obj = scene->createObject("gate");
        obj.setTag("gate");
        obj.add<world::GateInGame>().followLevel = followLevel;
        return obj;
    };
    GameObject& closed = gate(5);
    GameObject& open = gate(1);
    GameObject& fish = food("fish", {3.0f, -3.0f}).gameObject();
    const auto& tentacles = s.getTentacleList();
    ASSERT_EQ(tentacles.size(), 3u);
    tentacles[0]->getTentacleEnd()->setTarget(closed, "gate", {}, 3.0f);
    tentacles[1]->getTentacleEnd()->setTarget(fish, "fish", {}, 3.0f);
    tentacles[2]->getTentacleEnd()->setTarget(open, "gate", {}, 3.0f);
    s.releaseAll();
    EXPECT_FALSE(tentacles[0]->getTentacleEnd()->getIsMove());
    // Stopping is not enough: the freed tip must also be ready to catch again.
    EXPECT_TRUE(tentacles[0]->getTentacleEnd()->isCatchable());
    EXPECT_TRUE(tentacles[1]->getTentacleEnd()->getIsMove());
    EXPECT_TRUE(tentacles[2]->getTentacleEnd()->getIsMove()) << "a gate it can pull holds no tip";
}

// The boost aura.

TEST_F(SquidScene, TheAuraGrowsWithTheTier) {
    // The scale rises by half with every second tier. Tiers 0 and 6 lie outside the range: below
    // it the aura shrinks to 0.5, above it stays at 2.
    struct Case {
        int tier;
        float scale;
    };
    GameObject& aura = *squid().boostEffect;
    for (const Case& c : {Case{1, 1.0f}, Case{2, 1.0f}, Case{3, 1.5f}, Case{4, 1.5f}, Case{5, 2.0f},
                          Case{0, 0.5f}, Case{6, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier);
        gm->getSquidGen().current_tier = c.tier;
        // refresh() resizes the aura of the living squid, so the reference taken before the loop
        // stays good. The last check respawns and therefore reads the aura from the new squid.
        squid().refresh();
        EXPECT_FLOAT_EQ(aura.localScale().x, c.scale);
        EXPECT_FLOAT_EQ(aura.localScale().y, c.scale);
    }
    gm->getSquidGen().current_tier = 4;
    EXPECT_FLOAT_EQ(respawn().boostEffect->localScale().x, 1.5f) << "a new squid starts sized";
}

// With 1.0 left the aura comes on at the first check and stays. With 0.5 it flips at each of the
// four checks, on, off, on, off, and so ends hidden. With nothing left it does not come on.
TEST_F(SquidScene, TheAuraShowsWhileBoostTimeIsLeft) {
    struct Case {
        float left;
        int changes;  // in 2.2 s: four checks
        bool shownAtEnd;
    };
    // The controller's per-second loop would count the boost down; held still, only the
    // aura's own rule is at work.
    gm->stopAllRoutines();
    for (const Case& c : {Case{1.0f, 1, true}, Case{0.0f, 0, false}, Case{0.5f, 4, false}}) {
        GameObject& aura = *respawn().boostEffect;
        ASSERT_FALSE(aura.activeSelf());
        gm->getSquidGen().left_ads_buff_time = c.left;
        int changes = 0;
        bool shown = false;
        // Looking after every step catches each flip; reading only the end state could not tell
        // the blinking aura from the one that stayed off.
        for (int i = 0; i < 110; ++i) {
            steps(1);
            if (aura.activeSelf() != shown) ++changes;
            shown = aura.activeSelf();
        }
        EXPECT_EQ(changes, c.changes) << c.left;
        EXPECT_EQ(shown, c.shownAtEnd) << c.left;
    }
}
