/*
 * Follows a pooled fish through its life in a sea scene: coming out of the pool, swimming to a
 * target, turning, being stunned, bitten and killed, and dropping loot. Tests on the first fixture
 * spawn a small template fish, give it a stat block and an area, step the scene frame by frame and
 * compare pose, renderer and drops with worked values. The stat block is shared within a test, so
 * changes to it go before the fish is initialised. The second fixture uses the game's own fish
 * kinds to check that pools are filled before a spawn needs them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/rigidbody2d.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "sea_scene.hpp"
#include "support/allocation_count.hpp"
#include "world/coin_in_game.hpp"
#include "world/fish_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"
#include "world/pool.hpp"
#include "world/pool_manager.hpp"

using nlohmann::json;
using sea_test::SeaScene;
using world::CoinInGame;
using world::FishInGame;
using world::GeneInGame;

namespace {

// A fish 1.2 long whose mouth is 0.5 ahead of its centre, with a mark 0.5 above it.
json fishTemplate() {
    // The mouth's offset of 0.5 also sets how near a target counts as arrival, so the timings and
    // distances in the tests below depend on it. The sorting order of 3 differs from the 50 in the
    // stat block, which lets a test see that init replaces it.
    return json::parse(R"({
      "name": "testfish", "tag": "fish", "layer": "fish",
      "components": [
        {"type": "SpriteRenderer", "sprite": "Img/Demo/fish_blue", "sortingOrder": 3},
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": true, "radius": 0.3},
        {"type": "FishInGame"}
      ],
      "children": [
        {"name": "mark", "position": [0, 0.5]},
        {"name": "mouth", "position": [-0.5, 0]}
      ]})");
}

// Gives the tests a template fish with known geometry and a stat block they can adjust before
// spawning.
class FishTest : public SeaScene {
  protected:
    void SetUp() override {
        // The base set-up has to come first, because the lines after it use the scene's resources
        // and its squid.
        SeaScene::SetUp();
        resources->putTemplate("Test/fish", fishTemplate());
        // Stunning a fish puts this mark under its "mark" child. The PoolItem component goes with
        // the mark being taken from a pool and returned to it.
        resources->putTemplate("Mark/mark_stun", json{{"name", "mark_stun"},
                                                      {"components", {{{"type", "PoolItem"}}}}});
        // Several expected values come straight from these: three bites of 1 use up the 3 hit
        // points, a kill returns the 7 exp, and a speed of 2 moves the fish 0.04 in a frame of
        // 0.02 s.
        stat.key = "sardine";
        stat.hp = 3;
        stat.exp = 7;
        stat.speed = 2;
        stat.rotate_speed = 1000;  // turns at once
        stat.sprite_order = 50;
        squid().setPosition({0, 0});
    }

    // An area between two corner markers.
    world::ZoneArea areaOf(engine::Vec2 leftTop, engine::Vec2 rightBottom) {
        // The corners are real scene objects and the area keeps bare pointers to them, so the area
        // can be used only while the scene still holds both objects.
        engine::GameObject& lt = scene->createObject("lt");
        engine::GameObject& rb = scene->createObject("rb");
        lt.setPosition(leftTop);
        rb.setPosition(rightBottom);
        world::ZoneArea area;
        area.leftTop = &lt;
        area.rightBottom = &rb;
        return area;
    }
    // An area of a single point: the fish always swims to `target`.
    world::ZoneArea pointArea(engine::Vec2 target) { return areaOf(target, target); }

    // Spawns through the pool and then initialises, the same two steps for a new instance or a
    // reused one. The component is dereferenced unchecked, so the template must carry a
    // FishInGame. Tests that need the sprite frames in place before init do these steps
    // themselves.
    FishInGame& fishAt(engine::Vec2 at, const world::ZoneArea& area) {
        auto& fish = *spawn("Test/fish", at).get<FishInGame>();
        fish.init(stat, area);
        return fish;
    }

    // Passed to init by fishAt, so a change made here after that call is not part of what the fish
    // was started with.
    core::Fish stat;
};

}  // namespace

TEST_F(FishTest, InitStartsANewLifeOutOfThePool) {
    FishInGame& fish = fishAt({1, 2}, pointArea({1, 2}));
    EXPECT_EQ(fish.getFishKey(), "sardine");
    EXPECT_EQ(fish.type(), "fish");
    EXPECT_EQ(fish.getHp(), 3.0f);
    EXPECT_FLOAT_EQ(fish.getRadius(), 0.5f) << "the mouth's horizontal offset";
    EXPECT_EQ(fish.renderer()->sortingOrder, 50);
    EXPECT_TRUE(fish.body()->isKinematic());
    EXPECT_EQ(fish.gameObject().parent(), nullptr);
    EXPECT_TRUE(fish.getIsMove());
    EXPECT_EQ(fish.getNewPos(), (engine::Vec2{1, 2}));
}

TEST_F(FishTest, AFishWandersInsideItsAreaAndNeverOvershootsItsTarget) {
    // The left top corner has the larger y, so the allowed range is -3 to 3 across and -2 to 2 up
    // and down, which the checks in the loop repeat with a little room for rounding.
    FishInGame& fish = fishAt({0, 0}, areaOf({-3, 2}, {3, -2}));
    engine::Vec2 target = fish.getNewPos();
    engine::Vec2 last = fish.gameObject().position();
    int arrivals = 0;
    // At 0.02 s a frame this is 30 s of swimming, up to 60 units of travel in an area 6 by 4,
    // which leaves time for well over five targets.
    for (int frame = 0; frame < 1500; ++frame) {
        scene->frame(kStep);
        const engine::Vec2 p = fish.gameObject().position();
        ASSERT_GE(p.x, -3.0f - 1e-4f);
        ASSERT_LE(p.x, 3.0f + 1e-4f);
        ASSERT_GE(p.y, -2.0f - 1e-4f);
        ASSERT_LE(p.y, 2.0f + 1e-4f);
        // A frame may move the fish by at most speed times frame time, 2 x 0.02 = 0.04, so a jump
        // to the target would fail here even inside the area.
        ASSERT_LE(engine::distance(p, last), stat.speed * kStep + 1e-4f);
        // The distance must shrink only while the target stays the same. In the frame where a new
        // one is chosen the old distance means nothing, so that frame counts as an arrival
        // instead.
        if (fish.getNewPos() == target)
            ASSERT_LE(engine::distance(p, target), engine::distance(last, target) + 1e-5f)
                << "frame " << frame;
        else
            ++arrivals;
        target = fish.getNewPos();
        last = p;
    }
    EXPECT_GT(arrivals, 5);
    EXPECT_TRUE(fish.gameObject().activeSelf());
}

TEST_F(FishTest, ATargetWithinReachIsReachedAtOnceAndTheFishDecidesAgain) {
    // The target is 0.3 away, inside the arrival distance of 0.5, so the fish arrives without
    // taking a step. The area is a single point, so the next target is the same point again.
    FishInGame& fish = fishAt({5, 5}, pointArea({5.3f, 5}));
    scene->frame(kStep);
    EXPECT_TRUE(fish.getIsMove()) << "a new target was chosen in the same frame";
    EXPECT_EQ(fish.gameObject().position(), (engine::Vec2{5, 5})) << "without moving";
}

TEST_F(FishTest, AFishFarFromTheSquidLeavesOnlyWhenItArrives) {
    struct Case {
        float squidDistance;
        bool leaves;
    };
    // The limit on the distance to the squid lies between 39 and 41. In the second case the fish
    // is already past it at the first check, about 41.05 away when it has swum to x = 2, yet it is
    // still active, so distance alone does not remove it; it has to arrive as well.
    for (const Case c : {Case{39, false}, Case{41, true}}) {
        squid().setPosition({0, c.squidDistance});
        FishInGame& fish = fishAt({4, 0}, pointArea({0, 0}));
        run(1.0f);
        ASSERT_TRUE(fish.gameObject().activeSelf()) << "still swimming at " << c.squidDistance;
        run(1.0f);  // it arrives within 0.5 of the point after 1.75 s
        EXPECT_EQ(fish.gameObject().activeSelf(), !c.leaves) << "at " << c.squidDistance;
        // In the second case the fish has already left when this runs, so deSpawn has to accept a
        // fish that is no longer active.
        fish.deSpawn();
    }
}

TEST_F(FishTest, AnAttachedFishNeverLeavesByDistance) {
    // At 100 the squid is far beyond the distance at which a free fish leaves on arrival, so only
    // the attachment can keep this one active.
    squid().setPosition({0, 100});
    FishInGame& fish = fishAt({3, 0}, pointArea({0, 0}));
    engine::GameObject& tip = scene->createObject("tip");
    ASSERT_TRUE(fish.attach(tip, {}, 85));
    // A fish has one holder at a time: the second attach is refused and, as the last check shows,
    // the first tip stays its parent.
    EXPECT_FALSE(fish.attach(scene->createObject("other tip"), {}, 85));
    run(3.0f);
    EXPECT_TRUE(fish.gameObject().activeSelf());
    EXPECT_EQ(fish.gameObject().position(), (engine::Vec2{0, 0})) << "it goes where the tip goes";
    EXPECT_EQ(fish.gameObject().parent(), &tip);
}

TEST_F(FishTest, AFishTurnsTowardsItsTargetAndIsNeverUpsideDown) {
    struct Case {
        engine::Vec2 towards;
        float angle;
        bool flipped;
    };
    // The art faces left, so a target on the left needs no rotation and one on the right needs
    // 180. Mirroring starts only beyond 90 degrees either way: straight up gives -90 and stays
    // unflipped, while up and right gives -135 and is flipped.
    for (const Case c : {Case{{1, 0}, 180, true}, Case{{-1, 0}, 0, false}, Case{{1, 1}, -135, true},
                         Case{{-1, 1}, -45, false}, Case{{0, 1}, -90, false},
                         Case{{1, -1}, 135, true}, Case{{-1, -1}, 45, false}}) {
        FishInGame& fish = fishAt({0, 0}, pointArea(c.towards * 3.0f));
        // One frame is enough, because the rotate speed of 1000 times 0.02 s is 20, far above the
        // 1 that closes the whole gap.
        scene->frame(kStep);
        const engine::GameObject& obj = fish.gameObject();
        const float rotation = obj.rotation();
        // The remainder compares angles around the circle, so 180 and -180 count as the same
        // heading.
        EXPECT_NEAR(std::remainder(rotation - c.angle, 360.0f), 0.0f, 1e-3f)
            << c.towards.x << "," << c.towards.y;
        EXPECT_EQ(fish.renderer()->flipY, c.flipped) << c.towards.x << "," << c.towards.y;
        // The art's up, after rotation and mirroring, never points down.
        const float up = engine::rotate({0, fish.renderer()->flipY ? -1.0f : 1.0f}, rotation).y;
        // For a target on the right the rotation is 180 and flipY is set, so the art's up starts
        // as (0, -1) and turns into (0, 1). Without the flip it would end as (0, -1), upside down.
        EXPECT_GE(up, -1e-5f) << c.towards.x << "," << c.towards.y;
        const engine::GameObject* mark = obj.find("mark");
        // The mark is a child 0.5 above the centre, so a rotation of 180 would carry it below the
        // fish unless its local pose is corrected for the turn.
        EXPECT_GE(mark->position().y - obj.position().y, -1e-4f) << "the mark stays above";
        EXPECT_GE(engine::rotate({0, 1}, mark->rotation()).y, -1e-5f) << "and upright";
        fish.deSpawn();
    }
}

TEST_F(FishTest, AFishEasesIntoItsNewHeadingTheShortWayRound) {
    struct Case {
        const char* what;
        float startRotation;
        float heading;  // the rotation that faces the target
        float rotateSpeed;
        int frames;
        float rotation;  // after those frames
    };
    // Each frame closes rotate_speed x frame time of the gap that is left.
    const Case cases[] = {
        {"a tenth of the gap in a frame", 0, -90, 5, 1, -9.0f},
        {"and a tenth of what is left", 0, -90, 5, 2, -17.1f},
        {"two thirds of the way in ten frames", 0, -90, 5, 10, -58.619f},
        {"faster at a higher rotate speed", 0, -90, 20, 3, -70.56f},
        {"across the half turn, not back round", 170, -170, 5, 4, 176.878f},
    };
    // With the gap g and the share s = rotate speed x 0.02, n frames turn the fish g x (1 - (1 -
    // s)^n). Speed 5 gives s = 0.1, so ten frames turn -90 x (1 - 0.9^10) = -58.619. From 170 to
    // -170 the short gap is +20, and four frames add 6.878, giving 176.878.
    for (const Case& c : cases) {
        stat.rotate_speed = c.rotateSpeed;
        // The art faces left, so the fish faces its target with its local x pointing away.
        const float r = c.heading * engine::kDegToRad;
        // A distance of 20 keeps the target out of reach for these few frames. Swimming straight
        // at it leaves the heading unchanged, so the gap shrinks through turning alone.
        const engine::Vec2 target = engine::Vec2{std::cos(r), std::sin(r)} * -20.0f;
        FishInGame& fish = fishAt({0, 0}, pointArea(target));
        fish.gameObject().setRotation(c.startRotation);
        for (int i = 0; i < c.frames; ++i) scene->frame(kStep);
        const float rotation = fish.gameObject().rotation();
        EXPECT_NEAR(std::remainder(rotation - c.rotation, 360.0f), 0.0f, 0.01f)
            << c.what << ": " << rotation;
        fish.deSpawn();
    }
}

// Once it faces its target, a fish swims on without marking its object as moved by code,
// so its body's placements need nothing back from the object.
TEST_F(FishTest, AFishThatHasTurnedSwimsOnWithoutMarkingItsObjectMoved) {
    FishInGame& fish = fishAt({0, 0}, pointArea({-10, 0}));
    const engine::GameObject& obj = fish.gameObject();
    // The target lies to the left, which needs rotation 0, so starting at 90 forces a turn in the
    // first frame. Without it there would be no turn for the first check to see.
    fish.gameObject().setRotation(90);
    scene->frame(kStep);
    EXPECT_TRUE(obj.poseChangedByCode()) << "turned this frame";
    for (int frame = 0; frame < 5; ++frame) {
        const engine::Vec2 before = obj.position();
        scene->frame(kStep);
        // Swimming goes through the body's step, so the position changes while this flag stays
        // clear. Writing the rotation again in a frame that needs no turn could set the flag and
        // fail here.
        EXPECT_FALSE(obj.poseChangedByCode()) << "frame " << frame;
        EXPECT_NEAR(std::remainder(obj.rotation(), 360.0f), 0.0f, 1e-4f) << "facing the target";
        EXPECT_LT(obj.position().x, before.x) << "still swimming";
    }
}

// A swimming fish's frame, worked out afresh from where it is: it turns rotate_speed x frame
// time of the gap to the heading away from its target at once, and asks for a straight step
// of speed x frame time towards the target, which the next frame's physics step makes.
struct SwimFrame {
    float rotation;
    bool flipped;
    engine::Vec2 next;
};
// Takes the position after the frame but the rotation from before it, because the turn is worked
// out from where the physics step has just left the fish.
SwimFrame expectedSwim(engine::Vec2 p, float rotation, engine::Vec2 target, const core::Fish& stat,
                       float dt) {
    // Points from the target to the fish, the reverse of the swimming direction, because the art
    // faces left at rotation 0.
    const engine::Vec2 d = p - target;
    const float heading = std::atan2(d.y, d.x) * engine::kRadToDeg;
    // Brings the gap into -180 to 180 so the turn goes the short way: from 170 to -170 the plain
    // difference is -340, which becomes 20.
    const float gap = std::remainder(heading - rotation, 360.0f);
    // The clamp stops a high rotate speed from turning past the heading: with 6 x 0.02 the share
    // is 0.12, with 1000 x 0.02 it is held at 1.
    return {rotation + gap * engine::clamp01(stat.rotate_speed * dt), std::fabs(heading) > 90.0f,
            engine::moveTowards(p, target, stat.speed * dt)};
}

TEST_F(FishTest, AFishTurnsAndStepsEachFrameFromWhereItIsOnEveryLineItSwims) {
    struct Case {
        const char* what;
        // Something done to the fish before the given frame; then it swims on.
        int atFrame;
        void (*disturb)(FishInGame&);
    };
    const Case cases[] = {
        {"left alone, from target to target", -1, [](FishInGame&) {}},
        {"stunned and swimming again", 30, [](FishInGame& f) { f.ink(0.3f); }},
    };
    stat.rotate_speed = 6;  // eases over several frames
    for (const Case& c : cases) {
        FishInGame& fish = fishAt({0.2f, -0.4f}, areaOf({-4, 3}, {4, -3}));
        engine::GameObject& obj = fish.gameObject();
        int swum = 0, lines = 0;
        // Guards the step below, which holds a usable value only after a swimming frame has filled
        // it in.
        bool askedStep = false;
        engine::Vec2 step;
        for (int frame = 0; frame < 200; ++frame) {  // 4 s
            const bool disturbed = frame == c.atFrame;
            if (disturbed) c.disturb(fish);
            // Target, moving state and rotation are read before the frame, since the frame may
            // replace them and the prediction needs the values the fish started from.
            const engine::Vec2 target = fish.getNewPos();
            const bool moving = fish.getIsMove();
            const float rotation = obj.rotation();
            scene->frame(kStep);
            const engine::Vec2 p = obj.position();
            // A step asked for in one frame lands in the next, so each position is compared with
            // the previous frame's prediction. The frame in which the fish is disturbed is left
            // out of that comparison.
            if (askedStep && !disturbed) {
                ASSERT_EQ(p, step) << c.what << ": the step asked for, frame " << frame;
            }
            // Mirrors the fish's own arrival rule: at 0.5 or more from the target it asks for
            // another step, and nearer than that it has arrived and there is no step to predict.
            askedStep = moving && engine::distance(p, target) >= fish.getRadius();
            if (!askedStep) {
                lines += moving;  // it arrived and chose the next target
                continue;
            }
            ++swum;
            const SwimFrame want = expectedSwim(p, rotation, target, stat, kStep);
            ASSERT_NEAR(obj.rotation(), want.rotation, 1e-3f) << c.what << ", frame " << frame;
            ASSERT_EQ(fish.renderer()->flipY, want.flipped) << c.what << ", frame " << frame;
            step = want.next;
        }
        // The 0.3 s stun takes about 15 of the 200 frames, and arrivals take a few more, so over
        // 150 swimming frames are left in both cases.
        EXPECT_GT(swum, 150) << c.what;
        EXPECT_GE(lines, 2) << c.what << ": it swam several lines";
        fish.deSpawn();
    }
}

TEST_F(FishTest, ThreeBitesFinishAFishOfThreeHitPoints) {
    FishInGame& fish = fishAt({0, 0}, pointArea({0, 0}));
    // dmg reports whether this bite was the one that finished the fish, and isDeadEig has to agree
    // with it before and after.
    EXPECT_FALSE(fish.dmg(1));
    EXPECT_FALSE(fish.dmg(1));
    EXPECT_FALSE(fish.isDeadEig());
    EXPECT_TRUE(fish.dmg(1));
    EXPECT_TRUE(fish.isDeadEig());
}

TEST_F(FishTest, TheKillRollsForDnaFirstThenForACoinAndCountsTheFish) {
    struct Case {
        float geneProp, coinProp;
        bool geneFull;
        int genes, coins;
    };
    constexpr int kKills = 25;
    // Chances of 0 and 100 make the rolls certain, so the counts are exact. With both at 100 only
    // DNA drops, so a DNA drop rules out the coin. When the DNA bar is full the kill goes on to
    // the coin roll, and with a coin chance of 0 it drops nothing.
    for (const Case c :
         {Case{0, 0, false, 0, 0}, Case{0, 100, false, 0, kKills}, Case{100, 100, false, kKills, 0},
          Case{100, 100, true, 0, kKills}, Case{100, 0, true, 0, 0}}) {
        stat.gene_prop = c.geneProp;
        stat.coin_prop = c.coinProp;
        stat.loot_gene = 2;
        stat.loot_coin = 9;
        gm->getSquidGen().current_gene = c.geneFull ? 90 : 0;  // generation 1 needs 90
        // The count carries over from one case to the next, so it is compared as a difference.
        // Before the first kill there is no entry to read, and that counts as 0.
        const int eatenBefore =
            gm->fishCount.find("sardine") ? gm->fishCount.find("sardine")->count : 0;
        for (int i = 0; i < kKills; ++i) {
            FishInGame& fish = fishAt({0, 0}, pointArea({0, 0}));
            EXPECT_EQ(fish.kill(1), 7.0f);
            fish.deSpawn();
        }
        const auto genes = scene->activeComponents<GeneInGame>();
        const auto coins = scene->activeComponents<CoinInGame>();
        EXPECT_EQ(static_cast<int>(genes.size()), c.genes)
            << "gene " << c.geneProp << " coin " << c.coinProp << " full " << c.geneFull;
        EXPECT_EQ(static_cast<int>(coins.size()), c.coins)
            << "gene " << c.geneProp << " coin " << c.coinProp << " full " << c.geneFull;
        for (const GeneInGame* g : genes) {
            EXPECT_EQ(g->getGene(), 2);
            EXPECT_EQ(g->getFishKey(), "sardine");
        }
        for (const CoinInGame* coin : coins) {
            EXPECT_EQ(coin->getCoin(), 9);
            EXPECT_EQ(coin->getTypeKey(), "");
        }
        EXPECT_EQ(gm->fishCount.find("sardine")->count, eatenBefore + kKills);
        // The drops go back before the next case, which would otherwise count them among its own
        // active drops.
        for (auto* g : genes) world::PoolManager::Despawn(g->gameObject());
        for (auto* coin : coins) world::PoolManager::Despawn(coin->gameObject());
    }
}

TEST_F(FishTest, TheDnaBarIsFullAtItsTargetAndOnTheLastGeneration) {
    struct Case {
        int generation, gene;
        bool full;
    };
    // Generations are numbered from 1, so the size of the list is also the number of the last one.
    const int last = static_cast<int>(gm->data().generationList().size());
    // Generation 1 is short at 64, full at 65 and still full at 200. The last generation is full
    // even with 0.
    for (const Case c :
         {Case{1, 64, false}, Case{1, 65, true}, Case{1, 200, true}, Case{last, 0, true}}) {
        gm->getSquidGen().current_generation = c.generation;
        gm->getSquidGen().current_gene = c.gene;
        EXPECT_EQ(gm->isGeneFull(), c.full) << "generation " << c.generation << " dna " << c.gene;
    }
}

TEST_F(FishTest, APumpkinDropsFourShapedCoinsWorthTheBestUnlockedLoot) {
    // Starts from an empty book, so the best loot is decided by the three entries added here and
    // not by what the scene began with.
    gm->fishLevel.clear();
    gm->fishLevel.add({"tuna", 0});       // 24 coins
    gm->fishLevel.add({"sardine", 3});    // 4 coins
    gm->fishLevel.add({"s_sunfish", 0});  // the special line does not count
    ASSERT_EQ(gm->getMaxFishLootCoin(), 24);
    const core::Fish* pumpkin = gm->data().getFishInfo("pumpkin");
    ASSERT_NE(pumpkin, nullptr);
    stat = *pumpkin;
    FishInGame& fish = fishAt({0, 0}, pointArea({0, 0}));
    fish.kill(1);
    const auto coins = scene->activeComponents<CoinInGame>();
    // Each of the four coins is worth the full 24; the amount is not shared out between them. They
    // also have to come in the order of the type list.
    ASSERT_EQ(coins.size(), 4u);
    for (std::size_t i = 0; i < coins.size(); ++i) {
        EXPECT_EQ(coins[i]->getTypeKey(), FishInGame::kPumpkinCoinTypes[i]);
        EXPECT_EQ(coins[i]->getCoin(), 24);
        EXPECT_EQ(coins[i]->getFishKey(), "pumpkin");
    }
    EXPECT_EQ(countActive<GeneInGame>(), 0u);
    EXPECT_EQ(gm->fishCount.find("pumpkin")->count, 1);
}

TEST_F(FishTest, APumpkinWithNothingUnlockedDropsNothingButIsCounted) {
    // With no entries in the book the best loot is 0, and the pumpkin then drops no coins at all
    // instead of four worth 0.
    gm->fishLevel.clear();
    ASSERT_EQ(gm->getMaxFishLootCoin(), 0);
    stat = *gm->data().getFishInfo("pumpkin");
    stat.gene_prop = 100;  // event fish never roll
    fishAt({0, 0}, pointArea({0, 0})).kill(1);
    EXPECT_EQ(countActive<CoinInGame>(), 0u);
    EXPECT_EQ(countActive<GeneInGame>(), 0u);
    EXPECT_EQ(gm->fishCount.find("pumpkin")->count, 1);
}

TEST_F(FishTest, SpecialAndEventFishPulseAnOutlineWhenTheyAnimate) {
    struct Case {
        bool event, charged;
        int frames;
        bool outlined;
        engine::Color from, to;
    };
    const engine::Color green{0, 1, 0, 1}, cyan{0, 1, 1, 1}, red{1, 0, 0, 1}, magenta{1, 0, 1, 1};
    const std::vector<std::shared_ptr<const engine::Sprite>> frames = {
        resources->sprite("Img/Demo/fish_blue"), resources->sprite("Img/Demo/fish_yellow")};
    // A charged fish pulses from green to cyan even if it is an event fish too, and an event fish
    // alone from red to magenta. A single frame means there is no animation, and so no outline.
    for (const Case& c :
         {Case{false, true, 2, true, green, cyan}, Case{true, false, 2, true, red, magenta},
          Case{true, true, 2, true, green, cyan}, Case{true, false, 1, false, {}, {}},
          Case{false, false, 2, false, {}, {}}}) {
        stat.is_event_fish = c.event;
        stat.is_charged_fish = c.charged;
        auto& fish = *spawn("Test/fish", {0, 0}).get<FishInGame>();
        // The frames must be set before init, which is why this does not use fishAt.
        fish.imgs.assign(frames.begin(), frames.begin() + c.frames);
        fish.init(stat, pointArea({0, 0}));
        run(2 * kStep);
        const std::string name = std::string(c.event ? "event" : "") +
                                 (c.charged ? "special" : "") + " with " +
                                 std::to_string(c.frames) + " frames";
        EXPECT_EQ(fish.hasSpecialOutline(), c.outlined) << name;
        const engine::Color outline = fish.renderer()->outlineColor;
        if (!c.outlined) {
            // These cases follow outlined ones, so a reused fish must not bring the old outline
            // with it.
            EXPECT_EQ(outline.a, 0.0f) << name;
        } else {
            // Red tells the two colour pairs apart and stays the same through a pulse, while blue
            // goes from 0 to 1 and shows how far the pulse has come.
            EXPECT_NEAR(outline.r, c.from.r, 0.1f) << name;
            EXPECT_NEAR(outline.b, c.from.b, 0.1f) << name;
            // With the two frames already run this makes 1.02 s, by which time the outline is
            // close to its second colour.
            run(0.98f);
            EXPECT_NEAR(fish.renderer()->outlineColor.r, c.to.r, 0.1f) << name;
            EXPECT_NEAR(fish.renderer()->outlineColor.b, c.to.b, 0.1f) << name;
        }
        fish.deSpawn();
    }
}

TEST_F(FishTest, TheSpriteCyclesThroughItsFrames) {
    const std::vector<std::shared_ptr<const engine::Sprite>> frames = {
        resources->sprite("Img/Demo/fish_blue"), resources->sprite("Img/Demo/fish_yellow"),
        resources->sprite("Img/Demo/rock")};
    auto& fish = *spawn("Test/fish", {0, 0}).get<FishInGame>();
    fish.imgs = frames;
    fish.init(stat, pointArea({0, 0}));
    // Half an interval in, the samples fall at 0.5, 1.5, 2.5 and 3.5 intervals, well away from the
    // changes, and give frames 0, 1, 2 and then 0 again.
    run(fish.imgInterval / 2);  // sample between frame changes
    std::vector<std::size_t> shown;
    for (int i = 0; i < 4; ++i) {
        for (std::size_t f = 0; f < frames.size(); ++f)
            if (fish.renderer()->sprite() == frames[f]) shown.push_back(f);
        run(fish.imgInterval);
    }
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 1, 2, 0}));
}

TEST_F(FishTest, InkStunsTheFishUnderAMarkForItsDelay) {
    FishInGame& fish = fishAt({0, 0}, pointArea({5, 0}));
    run(0.5f);
    fish.ink(1.0f);
    run(kStep);  // the move asked for before the stun still lands
    const engine::Vec2 stopped = fish.gameObject().position();
    const engine::GameObject* mark = fish.gameObject().find("mark");
    ASSERT_EQ(mark->childCount(), 1u);
    EXPECT_EQ(mark->child(0)->position(), mark->position());
    // With the one frame above, 0.92 s of the 1 s stun has passed, so the fish must still be where
    // it stopped. The next 0.1 s brings it to 1.02 s, just past the end.
    run(0.9f);
    EXPECT_EQ(fish.gameObject().position(), stopped);
    run(0.1f);
    EXPECT_EQ(mark->childCount(), 0u) << "the mark went back to its pool";
    run(0.2f);
    EXPECT_GT(fish.gameObject().position().x, stopped.x) << "swimming again";
}

TEST_F(FishTest, EveryFishOfTheTableHasATemplateThatSwims) {
    for (const core::Fish& fish : gm->data().fishInfoList()) {
        const auto templ = gm->resourceTemplateLoad("Fish/" + fish.key);
        ASSERT_TRUE(templ) << fish.key;
        // Spawns straight from the loaded template, so a kind in the table without a template of
        // its own fails here by its key.
        engine::GameObject* obj = world::PoolManager::Spawn(*templ, {0, 0}, 0.0f, nullptr);
        ASSERT_NE(obj, nullptr) << fish.key;
        // Zones reach the fish through its spawned-fish role.
        auto* live = obj->get<core::SpawnedFish>();
        ASSERT_NE(live, nullptr) << fish.key;
        live->init(fish, pointArea({0, 0}));
        const auto& f = *obj->get<FishInGame>();
        EXPECT_TRUE(obj->compareTag("fish")) << fish.key;
        EXPECT_EQ(engine::Layers::name(obj->layer()), "fish") << fish.key;
        EXPECT_TRUE(f.body() && f.body()->isKinematic()) << fish.key;
        EXPECT_GT(f.getRadius(), 0.0f) << fish.key;
        EXPECT_NE(obj->find("mark"), nullptr) << fish.key;
        EXPECT_EQ(f.renderer()->sortingOrder, fish.sprite_order) << fish.key;
    }
}

TEST_F(FishTest, TheDropTemplatesCarryTheirKinds) {
    struct Case {
        const char* path;
        const char* tag;
        bool (*hasKind)(const engine::GameObject&);
    };
    // The lambdas capture nothing, so they convert to the plain function pointer in Case, and the
    // double negation turns the component lookup into a bool.
    for (const Case c : {Case{"Eatable/coin", "coin",
                              [](const engine::GameObject& o) { return !!o.get<CoinInGame>(); }},
                         Case{"Eatable/gene", "gene",
                              [](const engine::GameObject& o) { return !!o.get<GeneInGame>(); }},
                         Case{"Eatable/cucumber", "meat", [](const engine::GameObject& o) {
                                  return !!o.get<world::MeatInGame>();
                              }}}) {
        const engine::GameObject& obj = spawn(c.path, {0, 0});
        EXPECT_TRUE(obj.compareTag(c.tag)) << c.path;
        EXPECT_EQ(engine::Layers::name(obj.layer()), "fish") << c.path;
        EXPECT_TRUE(c.hasKind(obj)) << c.path;
        EXPECT_NE(obj.get<engine::Rigidbody2D>(), nullptr) << c.path;
    }
}

namespace {

// The real fish of the book, in the real sea's pools.
class FishAhead : public SeaScene {
  protected:
    // Gives null when the kind has no template, which instancesOf reports as 0 instances.
    world::Pool* poolOf(const std::string& key) {
        const auto templ = gm->resourceTemplateLoad("Fish/" + key);
        return templ ? world::PoolManager::PoolFor(*templ) : nullptr;
    }
    int instancesOf(const std::string& key) {
        world::Pool* pool = poolOf(key);
        // The total covers fish that are out as well as those waiting, so taking one from the pool
        // leaves it unchanged.
        return pool ? pool->totalCount() : 0;
    }
    core::ZoneArea area() {
        engine::GameObject& lt = scene->createObject("lt");
        engine::GameObject& rb = scene->createObject("rb");
        lt.setPosition({4, 3});
        rb.setPosition({8, -3});
        core::ZoneArea a;
        a.leftTop = &lt;
        a.rightBottom = &rb;
        return a;
    }
};

}  // namespace

// Under the start-up cover each kind's pool is filled to what the book may ask of it, so a
// kind unlocked later spawns its first fish without building one (or reading its art) in
// the frame it comes out in; a kind levelled up in the book gets its extra fish ahead too.
TEST_F(FishAhead, EveryKindsPoolIsFilledAheadOfWhatTheBookMayAsk) {
    // Gives the scene time to fill the pools before they are counted.
    run(3.0f);
    for (const core::Fish& fish : gm->gameData.fishInfoList())
        EXPECT_EQ(instancesOf(fish.key), gm->getFishWantedAhead(fish)) << fish.key;
    const std::string locked = "clownfish";
    ASSERT_FALSE(gm->fishLevel.contains(locked));
    EXPECT_EQ(instancesOf(locked), 2) << "its target once unlocked, and one to spare";

    // A fish of a kind out before, through the whole of its life, as play has had many.
    const core::ZoneArea sea = area();
    engine::GameObject* known = gm->spawnFish("plankton", 5, 0, sea);
    ASSERT_NE(known, nullptr);
    run(1.0f);
    world::PoolManager::Despawn(*known);
    run(0.1f);

    // The kind is unlocked before the counter is read, so allocations made by adding the entry are
    // not charged to the spawn.
    gm->fishLevel.add({locked, 0});
    const std::uint64_t before = test_support::allocationsOnThisThread();
    engine::GameObject* first = gm->spawnFish(locked, 6, 0, sea);
    // The counter is read on both sides of a single spawn on this thread, so one allocation
    // anywhere in that call fails the check.
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_EQ(instancesOf(locked), 2) << "taken from those waiting";

    // At level 0 the kind wants 1 fish and keeps one to spare, making 2. At level 3 it wants 4,
    // making 5, and the pool has to grow by itself while the scene runs, with no further spawn
    // asking for it.
    gm->fishLevel.find(locked)->level = 3;
    run(1.5f);
    EXPECT_EQ(instancesOf(locked), 5) << "its target is now 4";
}
