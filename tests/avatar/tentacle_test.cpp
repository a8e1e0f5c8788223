/*
 * Drives a whole squid scene step by step and checks how its tentacles are built, search, fly,
 * catch, deliver and hold together as jointed chains. A test sets the tier or mutation in the game
 * manager, respawns the squid so that it is built from that state, usually lets it settle, then
 * places a fish or gate and advances the physics while reading tips, joints and parents. The
 * fixture supplies the measuring helpers: gap, stretch and bend over the chains. GoogleTest builds
 * a fresh fixture for each test, but cases looped inside one test share a scene, so they destroy
 * their fish or gate before the next case begins. Limits on motion are mostly taken as peaks over
 * many steps, because a snap or jitter can be gone by the last one.
 */
#include <gtest/gtest.h>

#include "squid_scene.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "adapters/paths.hpp"
#include "avatar/curved_line_renderer.hpp"
#include "avatar/leg_tone.hpp"
#include "avatar/mouth.hpp"
#include "avatar/register_avatar.hpp"
#include "avatar/squid_in_game.hpp"
#include "avatar/tentacle.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/collaborators.hpp"
#include "core/game_manager.hpp"
#include "engine/game_object.hpp"
#include "engine/layers.hpp"
#include "engine/physics/collider2d.hpp"
#include "engine/physics/joint2d.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene.hpp"
#include "world/eatable_in_game.hpp"
#include "world/gate_in_game.hpp"
#include "world/register_world.hpp"

namespace fs = std::filesystem;
using avatar::SquidInGame;
using avatar::Tentacle;
using avatar::TentacleEnd;
using engine::GameObject;
using engine::Vec2;

namespace {

using avatar_test::Food;
using avatar_test::kStep;

// The scene's sound player: remembers what it was asked to play.
class SoundLog final : public engine::Component, public core::SoundPlayer {
  public:
    void init() override {}
    void play(const std::string& key) override { played.push_back(key); }
    // Keys in the order they were played. Nothing here clears the list, so tests compare it whole:
    // an extra or repeated sound fails them just as a missing one does.
    std::vector<std::string> played;
};

// The squid scene with a sound player that remembers what it played.
class TentacleScene : public avatar_test::SquidScene {
  protected:
    // The scene's object owns the component; the fixture keeps only a plain pointer to it for
    // reading the log.
    void addSceneObjects() override { sound = &scene->createObject("Audio").add<SoundLog>(); }

    // The real tables with other tentacle lengths for some tiers.
    void setLegLengths(const std::map<int, int>& lengths) {
        // Wraps the normal resource lookup: other paths, and a missing file, pass through
        // untouched, and only the tier table is parsed, edited and written back as text. It
        // captures locals by reference, so it is good only for the load made in this function.
        const core::TextReader reader = [&](std::string_view path) {
            std::optional<std::string> text = scene->resources().text(path);
            if (!text || path != "Json/squid_tier_pos") return text;
            nlohmann::json table = nlohmann::json::parse(*text);
            for (auto& row : table["tier_pos_list"]) {
                const auto it = lengths.find(row["tier"].get<int>());
                if (it != lengths.end()) row["long_leg_length"] = it->second;
            }
            return std::optional<std::string>(table.dump());
        };
        std::string error;
        // A failed ASSERT leaves this helper only; the calling test runs on and reports its own
        // failures too.
        ASSERT_TRUE(gm->gameData.loadGameData(reader, error)) << error;
    }

    // Puts the squid somewhere deep, unturned, and lets its legs settle there.
    void placeSquid(Vec2 at = {0.0f, -30.0f}) {
        scene->input().keyboardAxes = {};
        squid().gameObject().setPosition(at);
        squid().gameObject().setRotation(0.0f);
        seconds(1.0f);
    }

    // Looks the tentacle up afresh on each call, so tests can use it after a respawn without
    // holding a reference to the squid before it. An index past the last leg throws instead of
    // reading stray memory.
    Tentacle& tentacle(std::size_t i) const { return *squid().getTentacleList().at(i); }
    TentacleEnd& tip(std::size_t i) const { return *tentacle(i).getTentacleEnd(); }
    Vec2 root(std::size_t i) const { return tentacle(i).gameObject().position(); }
    // The tests read this as the tip's mode: kinematic while it flies to a target, not kinematic
    // while it hangs on its chain, empty or with a catch.
    static bool isKinematic(const TentacleEnd& te) {
        return te.gameObject().get<engine::Rigidbody2D>()->isKinematic();
    }

    // A free eatable of that tag on the "fish" layer with a trigger circle; kinematic like
    // a fish, so it stays where a test puts it.
    Food& food(const std::string& tag, Vec2 at, float radius = 0.3f) {
        GameObject& obj = scene->createObject(tag);
        obj.setTag(tag);
        obj.setLayer(engine::Layers::find("fish"));
        obj.setPosition(at);
        obj.add<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
        auto& circle = obj.add<engine::CircleCollider2D>();
        circle.setRadius(radius);
        circle.setTrigger(true);
        Food& f = obj.add<Food>();
        f.setUp(tag);
        return f;
    }

    world::GateInGame& gate(int followLevel, Vec2 at) {
        GameObject& obj = scene->createObject("gate");
        obj.setTag("gate");
        obj.setLayer(engine::Layers::find("fish"));
        obj.setPosition(at);
        obj.add<engine::Rigidbody2D>().setBodyType(engine::BodyType::Kinematic);
        auto& circle = obj.add<engine::CircleCollider2D>();
        circle.setRadius(0.3f);
        circle.setTrigger(true);
        scene->createObject("block", &obj);
        auto& g = obj.add<world::GateInGame>();
        g.followLevel = followLevel;
        return g;
    }

    // The largest gap, over every joint of every tentacle, between the point a unit hangs
    // from and the unit itself, as a fraction of the spacing of the units.
    double worstGap() const {
        double worst = 0.0;
        for (const auto& t : squid().getTentacleList())
            for (const auto& unit : t->gameObject().children()) {
                const auto* hinge = unit->get<engine::HingeJoint2D>();
                const double gap =
                    engine::distance(hinge->worldAnchor(), hinge->worldConnectedAnchor());
                worst = std::max(worst, gap / std::fabs(Tentacle::LENGTH_EACH_POINT));
            }
        return worst;
    }

    // The longest of the tentacles from root to tip, along their units, as a multiple of
    // the length they hang at.
    double worstStretch() const {
        double worst = 0.0;
        for (const auto& t : squid().getTentacleList()) {
            const auto& units = t->gameObject().children();
            // Fewer than two children leave no gap to measure, and the hanging length below would
            // be zero or, for none, wrap round in the unsigned subtraction.
            if (units.size() < 2) continue;
            double along = 0.0;
            for (std::size_t k = 1; k < units.size(); ++k)
                along += engine::distance(units[k - 1]->position(), units[k]->position());
            const double hanging =
                static_cast<double>(units.size() - 1) * std::fabs(Tentacle::LENGTH_EACH_POINT);
            worst = std::max(worst, along / hanging);
        }
        return worst;
    }

    // The bend of the tentacles between their units (the free turn at each root left out):
    // the sharpest joint of any of them, and the most any one bends in all, in degrees.
    struct Bend {
        double worstJoint = 0.0;
        double worstTotal = 0.0;
    };
    // Angles are taken without sign, so an S-shaped leg does not cancel out: joints at +10 and -10
    // degrees give a total of 20 and a worst joint of 10. The loop starts at the second child,
    // which leaves out the hinge at the root.
    Bend bend() const {
        Bend b;
        for (const auto& t : squid().getTentacleList()) {
            double total = 0.0;
            const auto& units = t->gameObject().children();
            for (std::size_t k = 1; k < units.size(); ++k) {
                const double angle = std::fabs(units[k]->get<engine::HingeJoint2D>()->jointAngle());
                b.worstJoint = std::max(b.worstJoint, angle);
                total += angle;
            }
            b.worstTotal = std::max(b.worstTotal, total);
        }
        return b;
    }

    SoundLog* sound = nullptr;
};

// The hinge and the rope of `unit` hang it from `body` at `anchor`.
void expectHungFrom(const GameObject& unit, const engine::Rigidbody2D* body, Vec2 anchor) {
    const auto* hinge = unit.get<engine::HingeJoint2D>();
    const auto* rope = unit.get<engine::DistanceJoint2D>();
    // These two checks return from the helper before a missing joint is dereferenced.
    ASSERT_NE(hinge, nullptr);
    ASSERT_NE(rope, nullptr);
    EXPECT_EQ(hinge->connectedBody(), body);
    EXPECT_EQ(rope->connectedBody(), body);
    EXPECT_EQ(hinge->connectedAnchor(), anchor);
}

}  // namespace

// The chain.

TEST_F(TentacleScene, TheChainHasOneUnitPerLengthThenTheTipAndReachesItsLengthLessOne) {
    // The expected range follows from the length: one less than the number of units, times the 0.4
    // spacing. Five units give 4 * 0.4 = 1.6, seven give 2.4 and twelve give 4.4.
    struct Case {
        int tier;
        int length;
        float range;
    };
    // Tier 3 is not in the map, so its case checks the length of 12 that the real table holds.
    setLegLengths({{1, 5}, {2, 7}});
    for (const Case& c : {Case{1, 5, 1.6f}, Case{2, 7, 2.4f}, Case{3, 12, 4.4f}}) {
        SCOPED_TRACE(testing::Message() << "tier " << c.tier);
        // The tier has to be set before the respawn, which builds the legs from it.
        gm->getSquidGen().current_tier = c.tier;
        SquidInGame& s = respawn();
        const core::TierLegPos& layout = *gm->data().getCurrentTierLegPos(c.tier);
        ASSERT_EQ(s.getTentacleList().size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            const Tentacle& t = tentacle(i);
            const auto& children = t.gameObject().children();
            // One more child than the length, because the tip hangs after the last unit. With
            // length 5, children 0 to 4 are units and child 5 is the tip, so the last unit is
            // second from the end.
            ASSERT_EQ(children.size(), static_cast<std::size_t>(c.length) + 1);
            EXPECT_EQ(t.chain().unitCount(), c.length);
            EXPECT_NEAR(t.getRange(), c.range, 1e-5f);
            EXPECT_EQ(t.getStartUnit(), children.front().get());
            EXPECT_EQ(t.getLastUnit(), children[children.size() - 2].get());
            EXPECT_EQ(t.getEndUnit(), children.back().get());
            ASSERT_NE(t.getTentacleEnd(), nullptr);
            EXPECT_EQ(&t.getTentacleEnd()->gameObject(), children.back().get()) << "tip last";
            EXPECT_EQ(t.gameObject().localPosition(), layout.default_long_legs[i]);
            // The first unit hangs from the squid's own body at the place the layout gives for
            // this leg; each later child, the tip included, hangs from the one before it at one
            // spacing along.
            expectHungFrom(*children.front(), s.getRigidbody(), layout.default_long_legs[i]);
            for (std::size_t k = 1; k < children.size(); ++k)
                expectHungFrom(*children[k], children[k - 1]->get<engine::Rigidbody2D>(),
                               {0.0f, Tentacle::LENGTH_EACH_POINT});
        }
    }
}

TEST_F(TentacleScene, EveryLegIsDrawnThickAtItsRootAndThinAtItsTipWithRoundEnds) {
    for (int tier : {1, 5}) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        gm->getSquidGen().current_tier = tier;
        respawn();
        const float width = gm->data().getCurrentTierLegPos(tier)->unit_width;
        for (const auto& t : squid().getTentacleList()) {
            const auto lines = t->gameObject().getAll<engine::LineRenderer>();
            // Two renderers on one object, told apart by their order: the leg itself first, then
            // its outline. The count is asserted before either is indexed.
            ASSERT_EQ(lines.size(), 2u);
            EXPECT_FLOAT_EQ(lines[0]->startWidth, width);
            EXPECT_LT(lines[0]->endWidth, 0.5f * width) << "a tapered tentacle";
            EXPECT_GT(lines[1]->endWidth, lines[0]->endWidth) << "outlined to its tip";
            for (const auto* line : lines) EXPECT_TRUE(line->roundCaps);
        }
    }
}

TEST_F(TentacleScene, GrowingFromFiveToSevenKeepsTheTipLastAndJointedToTheNewLastUnit) {
    setLegLengths({{1, 5}, {2, 7}});
    SquidInGame& s = respawn();
    placeSquid();
    // The tier-up: one call per unit of growth, then the new tier and the refresh.
    s.appendLongLegUnit(1);
    s.appendLongLegUnit(1);
    // The tier changes only after both units are in, so the refresh finds chains that already have
    // the seven units of tier 2 (5 + 1 + 1) and has the width and colour left to bring up to date.
    gm->getSquidGen().current_tier = 2;
    s.refresh();
    const core::TierLegPos& layout = *gm->data().getCurrentTierLegPos(2);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(testing::Message() << "tentacle " << i);
        const Tentacle& t = tentacle(i);
        const auto& children = t.gameObject().children();
        ASSERT_EQ(children.size(), 8u);
        EXPECT_EQ(t.chain().unitCount(), 7);
        EXPECT_EQ(t.getLastUnit(), children[6].get());
        EXPECT_EQ(t.getEndUnit(), children[7].get()) << "the tip stays last";
        EXPECT_NEAR(t.getRange(), 2.4f, 1e-5f);
        ASSERT_NE(t.getCurve(), nullptr);
        EXPECT_TRUE(t.getCurve()->getIsInit());
        EXPECT_FLOAT_EQ(t.getCurve()->getWidth(), layout.unit_width) << "drawn at the new width";
        // Colours are indexed from zero, so tier 2 reads entry 1.
        EXPECT_EQ(t.gameObject().get<engine::LineRenderer>()->color, t.lineColors.at(1))
            << "in the new tier's colour";
        expectHungFrom(*children[0], s.getRigidbody(), layout.default_long_legs[i]);
        // Child 5 was the tip before the growth. Now 5 and 6 are the new units and 7 is the tip,
        // so this covers each joint that the growth made or moved.
        for (std::size_t k = 5; k < children.size(); ++k)
            expectHungFrom(*children[k], children[k - 1]->get<engine::Rigidbody2D>(),
                           {0.0f, Tentacle::LENGTH_EACH_POINT});
    }
    // Keeps the worst gap over two seconds rather than the last one, since a unit that snaps into
    // place would look fine by the end.
    double worst = 0.0;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        worst = std::max(worst, worstGap());
    }
    EXPECT_LT(worst, 0.1) << "the new units take their places without a snap";
}

// Searching and flying.

TEST_F(TentacleScene, ALegLooksForFoodOnlyWithinItsRangeOfItsRoot) {
    struct Case {
        float beyondRange;  // distance from the first leg's root, past its range
        bool sought;
    };
    // The same distance to either side of the limit, so the test fails if the range is too short
    // as well as if it is too long.
    for (const Case& c : {Case{-0.3f, true}, Case{0.3f, false}}) {
        SCOPED_TRACE(testing::Message() << "range + " << c.beyondRange);
        respawn();
        placeSquid();
        const float range = tentacle(0).getRange();
        // Beside the first leg, away from the second; the circle's centre counts.
        Food& fish = food("fish", root(0) + Vec2{-(range + c.beyondRange), 0.0f}, 0.05f);
        bool sought = false;
        // Three seconds, which is longer than the two a leg may wait before its first search, so a
        // fish not sought by then was out of range and not merely early. A fish already taken
        // counts as sought, as its tip has dropped the target by then.
        for (int i = 0; i < 150 && !sought; ++i) {
            steps(1);
            sought = tip(0).getTargetEatableObj() == &fish.gameObject() ||
                     fish.gameObject().parent() != nullptr;
        }
        EXPECT_EQ(sought, c.sought);
        // Removed so that the next case's squid has only its own fish to find.
        fish.gameObject().destroy();
    }
}

TEST_F(TentacleScene, EachLegFirstSearchesAfterItsOwnRandomWhileOfHalfASecondToTwo) {
    // Adds two legs to the usual two, which the count of four below confirms. Six hatches then
    // give 24 samples of the random wait.
    gm->getSquidGen().current_mutant_long_leg = 2;
    std::vector<float> firstFlights;
    for (int hatch = 0; hatch < 6; ++hatch) {
        // The squid is not settled with placeSquid() here, because its one second would use up
        // part of the very wait being measured.
        SquidInGame& s = respawn();
        const std::size_t legs = s.getTentacleList().size();
        ASSERT_EQ(legs, 4u);
        // Something within reach of every leg, and free to take, from the start: two for
        // each leg, so a quick leg that eats and comes back for more leaves some for the
        // slowest.
        std::vector<GameObject*> fish;
        for (std::size_t i = 0; i < 2 * legs; ++i) {
            // For four legs, fish 0 to 3 lie straight below the roots and fish 4 to 7 lie 0.4 to
            // the side of them.
            Food& f = food("fish", root(i % legs) + Vec2{i < legs ? 0.0f : 0.4f, -1.0f});
            f.standbyDelay = 0.0f;
            f.setUp("fish");
            fish.push_back(&f.gameObject());
        }
        // -1 marks a leg that has not flown yet, so only its first flight is recorded. Holding a
        // catch counts as well, because a tip can fly and take within a single step and never be
        // seen moving.
        std::vector<float> flown(legs, -1.0f);
        for (int step = 1; step <= 150; ++step) {
            steps(1);
            for (std::size_t i = 0; i < legs; ++i)
                if (flown[i] < 0.0f && (tip(i).getIsMove() || tip(i).hasEatable()))
                    flown[i] = static_cast<float>(step) * kStep;
        }
        for (float t : flown) {
            ASSERT_GT(t, 0.0f) << "every leg searched within 3 s";
            firstFlights.push_back(t);
        }
        for (GameObject* f : fish) f->destroy();
    }
    const auto [earliest, latest] = std::ranges::minmax(firstFlights);
    EXPECT_GE(earliest, 0.5f - 1e-4f);
    // One step of slack, since a flight is only noticed at the end of the step in which it began.
    EXPECT_LE(latest, 2.0f + kStep + 1e-4f);
    // The waits can differ by at most 1.5 s, so this asks for half of that. Legs sharing one timer
    // would give a spread near zero.
    EXPECT_GT(latest - earliest, 0.75f) << "spread over the while, not in step";
    // Goes into the test report only and decides nothing.
    RecordProperty("first_searches", testing::PrintToString(firstFlights));
}

TEST_F(TentacleScene, AFishThatSwimsOutOfReachEndsTheChase) {
    struct Case {
        float beyondRange;  // where the fish goes, past the leg's range from its root
        bool chasing;
    };
    for (const Case& c : {Case{0.4f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(testing::Message() << "range + " << c.beyondRange);
        respawn();
        placeSquid();
        const float range = tentacle(0).getRange();
        Food& fish = food("fish", root(0) + Vec2{-0.8f * range, 0.0f});
        // Sends the tip straight at the fish instead of waiting for the leg's random search.
        tip(0).setTarget(fish.gameObject(), "fish", {}, range);
        steps(2);
        ASSERT_TRUE(tip(0).getIsMove());
        // A chase is held to a looser limit than a search: at 0.4 past the range the tip still
        // follows, at 0.6 it gives up. The distance is taken from the root, so it makes no
        // difference that the fish is now below the leg and not beside it.
        fish.gameObject().setPosition(root(0) + Vec2{0.0f, -(range + c.beyondRange)});
        steps(1);
        EXPECT_EQ(tip(0).getIsMove(), c.chasing);
        EXPECT_EQ(isKinematic(tip(0)), c.chasing) << "a tip that gave up hangs again";
        EXPECT_FALSE(tip(0).hasEatable());
        fish.gameObject().destroy();
    }
}

TEST_F(TentacleScene, AGateTheSquidCannotPullYetIsPressedFor151StepsThenLetGo) {
    placeSquid();
    // The followLevel of 5 is above what this squid can pull, so the tip can press on the gate but
    // never take it.
    world::GateInGame& g = gate(5, root(0) + Vec2{-2.0f, -0.5f});
    GameObject& block = *g.gameObject().find("block");
    // The search finds it once its standby is over, and the tip flies to it.
    for (int i = 0; i < 200 && tip(0).getGateCounter() == 0; ++i) steps(1);
    // The loop stops on the first step of pressing, when the counter reads 1. Another 149 steps
    // bring it to 150 with the tip still pressing, and one more is the 151st, which lets go and
    // sets the counter back to 0.
    ASSERT_EQ(tip(0).getGateCounter(), 1) << "the tip reached the gate";
    steps(149);
    EXPECT_EQ(tip(0).getGateCounter(), 150);
    EXPECT_TRUE(tip(0).getIsMove()) << "still pressing";
    EXPECT_LT(engine::distance(tip(0).gameObject().position(), g.gameObject().position()),
              TentacleEnd::kReachDistance);
    steps(1);
    EXPECT_FALSE(tip(0).getIsMove()) << "the 151st step lets go";
    EXPECT_EQ(tip(0).getGateCounter(), 0);
    EXPECT_FALSE(isKinematic(tip(0)));
    EXPECT_FALSE(g.isAttached());
    EXPECT_TRUE(block.activeSelf()) << "the gate still blocks the way";
    // The next search sends it again; a level-up frees it at once.
    for (int i = 0; i < 30 && !tip(0).getIsMove(); ++i) steps(1);
    EXPECT_TRUE(tip(0).getIsMove()) << "it tries again within half a second";
    // Called in the middle of a flight or press, so the tip must drop its target at once and be
    // ready for another without waiting out the 151 steps.
    squid().releaseAll();
    EXPECT_FALSE(tip(0).getIsMove());
    EXPECT_TRUE(tip(0).isCatchable());
}

TEST_F(TentacleScene, ATipPressingOnALockedGateLetsGoRatherThanStretchAsTheSquidSwimsOff) {
    for (int tier : {1, 3, 5}) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        gm->getSquidGen().current_tier = tier;
        respawn();
        placeSquid();
        // No tier tried here can pull a gate of level 99, and at 0.6 of the range it is well
        // within reach at the start.
        world::GateInGame& g = gate(99, root(0) + Vec2{-0.6f * tentacle(0).getRange(), -0.5f});
        tip(0).setTarget(g.gameObject(), "gate", {}, tentacle(0).getRange());
        for (int i = 0; i < 100 && tip(0).getGateCounter() == 0; ++i) steps(1);
        ASSERT_GT(tip(0).getGateCounter(), 0) << "the tip reached the gate";
        // Off the other way, well within the time the press lasts.
        scene->input().keyboardAxes = {1.0f, 0.0f};
        double stretched = 0.0;
        for (int i = 0; i < 100; ++i) {
            steps(1);
            stretched = std::max(stretched, worstStretch());
        }
        scene->input().keyboardAxes = {};
        // Peak length of the worst leg against its hanging length. A tip that stayed fixed to the
        // gate would pull its chain further and further open as the squid left.
        EXPECT_LT(stretched, 1.3);
        EXPECT_LT(worstGap(), 0.3);
        EXPECT_FALSE(tip(0).getIsMove()) << "the gate got away, as a fish would";
        EXPECT_FALSE(isKinematic(tip(0)));
        RecordProperty("gate_stretch_tier" + std::to_string(tier), std::to_string(stretched));
        g.gameObject().destroy();
    }
}

TEST_F(TentacleScene, AGateTheSquidHasReachedIsTakenLikeAnyOtherEatable) {
    placeSquid();
    // The same gate as in the pressing test but with followLevel 1, which this squid has reached.
    // Either tip may get there first, so both are accepted as the parent.
    world::GateInGame& g = gate(1, root(0) + Vec2{-2.0f, -0.5f});
    for (int i = 0; i < 200 && !g.isAttached(); ++i) steps(1);
    ASSERT_TRUE(g.isAttached());
    EXPECT_TRUE(g.gameObject().parent() == &tip(0).gameObject() ||
                g.gameObject().parent() == &tip(1).gameObject());
    EXPECT_FALSE(g.gameObject().find("block")->activeSelf());
}

TEST_F(TentacleScene, OfTwoTipsOnOneFishTheFirstToTouchItTakesItAndTheOtherGoesBackToIdle) {
    placeSquid();
    // Between the two tips, touching both.
    const Vec2 between = (tip(0).gameObject().position() + tip(1).gameObject().position()) * 0.5f;
    Food& fish = food("fish", between);
    // While a boost runs, fresh food may be taken at once.
    gm->getSquidGen().left_ads_buff_time = 100.0f;
    // Both tips get the same target before any step runs, so a single step has to settle the
    // contest.
    tip(0).setTarget(fish.gameObject(), "fish", {}, tentacle(0).getRange());
    tip(1).setTarget(fish.gameObject(), "fish", {}, tentacle(1).getRange());
    steps(1);
    EXPECT_EQ(fish.gameObject().parent(), &tip(0).gameObject()) << "the first contact";
    EXPECT_EQ(tip(1).getTargetEatableObj(), nullptr) << "the second finds it taken";
    EXPECT_EQ(tip(0).getTargetEatableObj(), nullptr);
    // Exactly one sound: the tip that came second did not attach as well.
    EXPECT_EQ(sound->played, std::vector<std::string>{"leg_attach"});
    steps(1);
    // The taker hangs with its catch, unless the squid's delivery pass came round in this
    // very step and already sends it to the mouth.
    for (std::size_t i = 0; i < 2; ++i) {
        if (tip(i).getIsMoveToMouth()) continue;
        EXPECT_FALSE(tip(i).getIsMove()) << i;
        EXPECT_FALSE(isKinematic(tip(i))) << i;
    }
    EXPECT_FALSE(tip(1).getIsMoveToMouth()) << "the other tip has nothing to deliver";
    EXPECT_TRUE(tip(0).hasEatable());
    EXPECT_TRUE(tip(1).isCatchable());
}

TEST_F(TentacleScene, ALegSearchesFliesTakesAndCarriesItsCatchToTheMouth) {
    placeSquid();
    Food& fish = food("fish", root(0) + Vec2{-1.5f, -1.0f});
    GameObject& obj = fish.gameObject();
    // Stays null until the fish first gets a parent, and is then fixed, so the later checks follow
    // the one tip that took it.
    TentacleEnd* taker = nullptr;
    bool flew = false, hung = false, carried = false;
    for (int i = 0; i < 300 && obj.parent() != &squid().getMouth()->gameObject(); ++i) {
        steps(1);
        for (std::size_t t = 0; t < 2; ++t) flew = flew || tip(t).getIsMove();
        if (!taker && obj.parent()) {
            // If the fish went to the mouth without a tip, its parent would have no TentacleEnd
            // and the assert below would stop the test.
            taker = obj.parent()->get<TentacleEnd>();
            ASSERT_NE(taker, nullptr) << "a tip takes it first";
            EXPECT_TRUE(flew);
            EXPECT_EQ(sound->played, std::vector<std::string>{"leg_attach"});
        }
        if (!taker) continue;
        // Latched once the taker has been seen off its kinematic flight and not yet on the way to
        // the mouth. The check below then proves the order: hang first, carry afterwards.
        hung = hung || (!isKinematic(*taker) && !taker->getIsMoveToMouth());
        if (taker->getIsMoveToMouth()) {
            EXPECT_TRUE(hung) << "it hangs with its catch until the mouth is reserved";
            carried = true;
        }
    }
    ASSERT_NE(taker, nullptr);
    EXPECT_TRUE(carried);
    EXPECT_EQ(obj.parent(), &squid().getMouth()->gameObject()) << "handed to the mouth";
    EXPECT_EQ(sound->played, (std::vector<std::string>{"leg_attach", "eat2"})) << "and heard";
    EXPECT_FALSE(squid().getMouth()->getIsReserved());
    EXPECT_FALSE(taker->getIsMoveToMouth());
    EXPECT_FALSE(isKinematic(*taker));
    EXPECT_TRUE(taker->isCatchable()) << "empty and ready to search again";
}

// The physics of the chain.

TEST_F(TentacleScene, ASquidNobodySteersKeepsItsDepthThroughTheCatchesOfItsLegs) {
    for (int tier : {1, 4}) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        gm->getSquidGen().current_tier = tier;
        respawn();
        placeSquid();
        seconds(SquidInGame::kCoastSeconds);
        // The depth to compare with is read only after the settling second and a further
        // kCoastSeconds, so that motion left over from before does not count as drift.
        const float depth = squid().gameObject().position().y;
        float furthest = 0.0f;
        // Catches above and beside the squid: the legs swing up to them, then sink back.
        for (const Vec2 at : {Vec2{0.0f, 1.0f}, Vec2{-1.0f, 0.5f}, Vec2{1.0f, 0.8f}}) {
            // The offsets are in units of 0.8 of the range. The first spot is 0.8 ranges from the
            // first root and the second about 0.89; the third is about 1.02, just past that leg,
            // but on the side of the other one.
            Food& f = food("fish", root(0) + at * (0.8f * tentacle(0).getRange()));
            f.standbyDelay = 0.0f;
            f.setUp("fish");
            for (int i = 0; i < 400; ++i) {
                steps(1);
                furthest = std::max(furthest, std::fabs(squid().gameObject().position().y - depth));
            }
            EXPECT_NE(f.gameObject().parent(), nullptr) << "taken";
            f.gameObject().destroy();
        }
        // Two limits: the squid may be pulled by up to 0.5 while the legs swing, but must end
        // within 0.05 of where it began.
        EXPECT_LT(std::fabs(squid().gameObject().position().y - depth), 0.05f)
            << "back at its depth";
        EXPECT_LT(furthest, 0.5f);
        RecordProperty("furthest_tier" + std::to_string(tier), std::to_string(furthest));
    }
}

TEST_F(TentacleScene, LegsOfASquidLeftAloneSwaySlowlyAndSmoothly) {
    for (int tier = 1; tier <= 5; ++tier) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        gm->getSquidGen().current_tier = tier;
        respawn();
        placeSquid();
        seconds(5.0f);
        const auto& legs = squid().getTentacleList();
        float fastest = 0.0f;
        float sharpestChange = 0.0f;
        std::vector<Vec2> velocities;
        std::vector<Vec2> tipAt;
        std::vector<float> tipPath(legs.size(), 0.0f);
        for (const auto& t : legs) tipAt.push_back(t->getEndUnit()->position());
        // Two seconds: more than half a sway.
        for (int i = 0; i < 100; ++i) {
            steps(1);
            // Counts units across the legs in a fixed order, so that entry n is the same unit in
            // each step.
            std::size_t n = 0;
            for (std::size_t l = 0; l < legs.size(); ++l) {
                for (const auto& unit : legs[l]->gameObject().children()) {
                    const Vec2 v = unit->get<engine::Rigidbody2D>()->velocity();
                    fastest = std::max(fastest, v.length());
                    // True only in the first step, while the list is still filling; there is no
                    // earlier speed to compare with then.
                    if (n == velocities.size())
                        velocities.push_back(v);
                    else
                        sharpestChange = std::max(sharpestChange, (v - velocities[n]).length());
                    velocities[n++] = v;
                }
                const Vec2 tipNow = legs[l]->getEndUnit()->position();
                tipPath[l] += engine::distance(tipNow, tipAt[l]);
                tipAt[l] = tipNow;
            }
        }
        EXPECT_LT(fastest, 0.9f) << "a gentle sway";
        // A sway changes a unit's speed by a centimetre or two a second from one step to the
        // next; a chain that jitters turns it round.
        EXPECT_LT(sharpestChange, 0.05f) << "no jitter: speeds change smoothly from step to step";
        // The smallest path is tested, so one leg that hangs still fails even when the others
        // sway.
        EXPECT_GT(*std::min_element(tipPath.begin(), tipPath.end()), 0.05f)
            << "every idle tip keeps moving a little";
        EXPECT_LT(worstGap(), 0.02);
    }
}

TEST_F(TentacleScene, ALegStopsSwayingWhileItsTipFliesOrCarries) {
    placeSquid();
    const auto swaying = [&](std::size_t i) {
        return tentacle(i).gameObject().get<avatar::LegTone>()->isSwaying();
    };
    ASSERT_NE(tentacle(0).gameObject().get<avatar::LegTone>(), nullptr);
    EXPECT_TRUE(swaying(0));
    EXPECT_TRUE(swaying(1));
    Food& fish = food("fish", root(0) + Vec2{-1.5f, -1.0f});
    bool flewStill = false, carriedStill = false, flew = false, carried = false;
    for (int i = 0; i < 300 && fish.gameObject().parent() != &squid().getMouth()->gameObject();
         ++i) {
        steps(1);
        for (std::size_t t = 0; t < 2; ++t) {
            const bool busy = tip(t).getIsMove() || tip(t).hasEatable();
            flew = flew || tip(t).getIsMove();
            carried = carried || tip(t).hasEatable();
            // The conditional picks which flag is set: a tip in flight marks flewStill, any other
            // busy tip carriedStill. They are kept apart so that a failure names the phase.
            if (busy && swaying(t)) (tip(t).getIsMove() ? flewStill : carriedStill) = true;
            if (!busy) {
                EXPECT_TRUE(swaying(t)) << "an idle leg sways";
            }
        }
    }
    // Without these two, the checks below would pass just as well if no tip had ever flown or
    // caught anything.
    ASSERT_TRUE(flew);
    ASSERT_TRUE(carried);
    EXPECT_FALSE(flewStill) << "no sway while the tip flies to its target";
    EXPECT_FALSE(carriedStill) << "no sway while it holds its catch";
    // Gives the legs one step to take up the sway again after the handover that ended the loop.
    steps(1);
    EXPECT_TRUE(swaying(0) && swaying(1)) << "both sway again once the catch is handed over";
}

TEST_F(TentacleScene, NoUnitComesAwayFromItsNeighbourDuringALongFastSwim) {
    // Seconds of rest after the swim, and the most the legs may still bend then (degrees):
    // the sharpest joint well inside the hinges' 35 (the idle sway bends each by up to
    // 12), and all the joints of a leg together a quarter of a loop.
    constexpr float kUnfoldSeconds = 4.0f;
    constexpr double kRestJointBound = 20.0;
    constexpr double kRestTotalBound = 90.0;
    gm->getSquidGen().current_mutant_long_leg = 2;
    // A boost that doubles the speed.
    gm->buff.speed_multi_const = 1.0f;
    // Each direction holds for 30 steps, or 0.6 s, so the eight take 240 steps and then repeat.
    const Vec2 turns[] = {{1.0f, 0.0f},  {-1.0f, 0.0f}, {0.0f, 1.0f}, {0.7f, -0.7f},
                          {-0.7f, 0.7f}, {0.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, -0.2f}};
    for (int tier = 1; tier <= 5; ++tier) {
        SCOPED_TRACE(testing::Message() << "tier " << tier);
        gm->getSquidGen().current_tier = tier;
        respawn();
        placeSquid({0.0f, -200.0f});
        double worst = 0.0;
        // Sudden turns every 0.6 s and a few slow circles, for 40 s.
        for (int i = 0; i < 2000; ++i) {
            // Time for the circles, one turn taking about 6.3 s. The pattern changes every 400
            // steps, or 8 s: sudden turns, circles, turns, circles, turns over the 2000 steps.
            const float t = static_cast<float>(i) * kStep;
            scene->input().keyboardAxes =
                (i / 400) % 2 == 0 ? turns[(i / 30) % 8] : Vec2{std::cos(t), std::sin(t)};
            steps(1);
            worst = std::max(worst, worstGap());
        }
        EXPECT_LT(worst, 0.3);
        // Let go, the legs unfold again: no joint stays folded at its limit.
        scene->input().keyboardAxes = {};
        seconds(kUnfoldSeconds);
        // Measured after the rest and not during the swim, where joints may well reach their
        // limit.
        const Bend rest = bend();
        EXPECT_LT(rest.worstJoint, kRestJointBound);
        EXPECT_LT(rest.worstTotal, kRestTotalBound);
        // The key carries the tier because a repeated key would replace the value recorded before
        // it.
        RecordProperty("rest_worst_joint_tier" + std::to_string(tier),
                       std::to_string(rest.worstJoint));
        RecordProperty("rest_total_bend_tier" + std::to_string(tier),
                       std::to_string(rest.worstTotal));
        // Also catches a simulation that blew up: a position that is not a number makes the
        // comparison false and fails the assert.
        for (const auto& t : squid().getTentacleList())
            for (const auto& unit : t->gameObject().children())
                ASSERT_LT(engine::distance(unit->position(), squid().gameObject().position()),
                          20.0f)
                    << "nothing flew off";
        RecordProperty("worst_gap_tier" + std::to_string(tier), std::to_string(worst));
    }
}
