/*
 * Follows a meal from a tentacle's tip through the mouth to the squid's counters. A catch hung on
 * a tip gets reserved by the mouth, is brought there and becomes its child, and is then bitten
 * until it breaks and is credited by its tag. Some tests let the scene run all of this, others
 * call eat() directly, and most compare the counters with a reading taken beforehand. The rest
 * break the path midway, to see that a lost or stuck meal does not block the next one, or watch
 * the squash and bubbles that go with eating.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "avatar/body.hpp"
#include "avatar/meal_bubbles.hpp"
#include "avatar/mouth.hpp"
#include "avatar/tentacle.hpp"
#include "avatar/tentacle_end.hpp"
#include "core/records.hpp"
#include "squid_sea.hpp"
#include "world/coin_in_game.hpp"
#include "world/fish_in_game.hpp"
#include "world/gate_in_game.hpp"
#include "world/gene_in_game.hpp"
#include "world/meat_in_game.hpp"

using avatar::Mouth;
using engine::GameObject;
using engine::Vec2;
using world::EatableInGame;

namespace {

// An eatable that says how many bites it takes and what it is worth. One that `leaves`
// goes when it is finished; otherwise it asks the pool, which never handed it out.
class Catch final : public EatableInGame {
  public:
    int bites = 1;
    float worth = 0.0f;
    bool leaves = true;

    // The mouth decides by the tag how a meal is credited, so this must run before the catch is
    // loaded or eaten.
    void setUp(const std::string& tag) {
        gameObject().setTag(tag);
        initEatable(tag, false);
    }
    bool dmg(float) override {
        // The strength of the bite is ignored and only the calls count. With bites = 3 the first
        // two calls leave 2 and 1 and return false; the third leaves 0, marks the catch dead and
        // returns true.
        if (--bites > 0) return false;
        isDead = true;
        return true;
    }
    float kill(int) override { return worth; }
    void cameFrom(const std::string& key) { fishKey = key; }
    void deSpawn() override {
        if (leaves)
            gameObject().destroy();
        else
            EatableInGame::deSpawn();
    }
};

// The squid's tentacles bring what hangs on their tips to the mouth, one at a time, and
// the mouth eats it.
class MouthTest : public avatar_test::SquidSea {
  protected:
    void SetUp() override {
        // The base class puts the squid into the game, so it has to run before the tentacles are
        // counted. Two are needed because several tests load tentacles 0 and 1 at once.
        SquidSea::SetUp();
        ASSERT_GE(squidInGame->getTentacleList().size(), 2u);
    }

    Mouth& mouth() const { return *squidInGame->getMouth(); }
    GameObject& tip(std::size_t t) const {
        return squidInGame->getTentacleList()[t]->getTentacleEnd()->gameObject();
    }

    Catch& makeCatch(const std::string& tag, const std::string& name = "catch") {
        Catch& c = scene->createObject(name).add<Catch>();
        c.setUp(tag);
        return c;
    }
    // A catch that stays in the mouth for a few bites, long enough to be seen there.
    Catch& meal(const std::string& name) {
        Catch& c = makeCatch("fish", name);
        c.bites = 3;
        return c;
    }
    // Hangs `eig` on tentacle `t`'s tip, as if the tip had caught it.
    void load(EatableInGame& eig, std::size_t t) {
        // Moved to the tip first, so that the catch already is where it is going to hang when it
        // is attached.
        eig.gameObject().setPosition(tip(t).position());
        ASSERT_TRUE(eig.attach(tip(t), {}, 85));
    }
    bool inMouth(const EatableInGame& eig) const {
        // A delivered meal is made a direct child of the mouth; one still on its way hangs under a
        // tentacle's tip.
        return eig.gameObject().parent() == &mouth().gameObject();
    }
    // A fish of the real clownfish template with `stat` as its record, that drops nothing.
    world::FishInGame& fish(const core::Fish& stat) {
        GameObject& at = scene->createObject("area");
        world::ZoneArea area;
        // Both corners are the same object, so the fish's zone shrinks to a single point.
        area.leftTop = &at;
        area.rightBottom = &at;
        auto& f = *spawn("Fish/clownfish", {}).get<world::FishInGame>();
        f.init(stat, area);
        return f;
    }
    // What has been credited since `start` was taken.
    struct Credit {
        // Serves both as a reading of the counters and as a difference between two readings, and
        // the case tables use it for the expected gain.
        float exp = 0.0f;
        int coin = 0;
        int gene = 0;
        int eaten = 0;  // clownfish counted for the fish book
    };
    Credit credit() const {
        const core::SquidGeneration& g = gm->getSquidGen();
        // The fish book has no entry until a clownfish has been counted, and a missing entry reads
        // as 0.
        const core::FishCount* entry = gm->fishCount.find("clownfish");
        return {g.current_exp, g.current_coin, g.current_gene, entry ? entry->count : 0};
    }
    Credit since(const Credit& start) const {
        // Working with differences keeps the checks independent of what the counters held at the
        // start.
        const Credit now = credit();
        return {now.exp - start.exp, now.coin - start.coin, now.gene - start.gene,
                now.eaten - start.eaten};
    }
};

core::Fish fishStat(float exp, float hp) {
    core::Fish stat;
    stat.key = "clownfish";
    stat.hp = hp;
    stat.exp = exp;
    return stat;
}

}  // namespace

TEST_F(MouthTest, OnlyTheFirstReservationSucceedsUntilItsDeliveryIsDone) {
    Catch& first = meal("first");
    Catch& second = meal("second");
    load(first, 0);
    load(second, 1);
    ASSERT_TRUE(runUntil([&] { return mouth().getIsReserved(); }));
    // Either catch may win the reservation, so the roles are settled by asking the mouth and not
    // by the order of loading.
    Catch& sent = mouth().isReservedEatable(&first) ? first : second;
    Catch& waiting = &sent == &first ? second : first;
    EXPECT_FALSE(mouth().isEatable());
    EXPECT_FALSE(mouth().reserveEatable(&waiting)) << "the mouth waits for the first catch";
    EXPECT_TRUE(mouth().isReservedEatable(&sent));
    // Both are meals of three bites, so the one delivered is still in the mouth for the checks
    // that follow.
    ASSERT_TRUE(runUntil([&] { return inMouth(sent); }));
    EXPECT_FALSE(mouth().getIsReserved()) << "the delivery clears the reservation";
    EXPECT_FALSE(inMouth(waiting));
    EXPECT_TRUE(runUntil([&] { return inMouth(waiting); }))
        << "once the first is eaten the second comes";
}

TEST_F(MouthTest, AGateNeedsThreeBitesTwoTenthsApartAndCreditsNothing) {
    auto* gate =
        scene->instantiate(*gm->resourceTemplateLoad("Eatable/gate"))->get<world::GateInGame>();
    ASSERT_NE(gate, nullptr);
    gate->followLevel = 1;  // the squid can pull it
    // The last bite destroys the gate. The Ref then turns empty and can be tested, while the plain
    // pointer would dangle, so from here on the gate is read through the Ref once it may be gone.
    engine::Ref<world::GateInGame> alive = gate;
    // Read before loading, so that a bite landing in the very frame of arrival can be noticed
    // below.
    const int fullHp = gate->getHp();
    load(*gate, 0);
    ASSERT_TRUE(runUntil([&] { return inMouth(*gate); }));
    std::vector<double> bites;
    int hp = gate->getHp();
    // The bite clock runs on its own: the first bite may land in the frame it arrives.
    if (hp != fullHp) bites.push_back(scene->clock().time);
    const Credit start = credit();
    runUntil(
        [&] {
            // Gone at the end of the frame of its last bite.
            if (!alive || alive->getHp() != hp) {
                // The third bite leaves no hit points to read because the gate is gone by then, so
                // its disappearance counts as that bite and ends the run.
                bites.push_back(scene->clock().time);
                if (!alive) return true;
                hp = alive->getHp();
            }
            return false;
        },
        2.0f);
    ASSERT_EQ(bites.size(), 3u);
    // Bites are noticed at the end of a step, so each gap may be off by one step.
    EXPECT_NEAR(bites[1] - bites[0], Mouth::kBiteInterval, kStep * 1.01);
    EXPECT_NEAR(bites[2] - bites[1], Mouth::kBiteInterval, kStep * 1.01);
    EXPECT_FALSE(alive) << "the third bite breaks it for good";
    EXPECT_EQ(since(start).exp, 0.0f);
    EXPECT_EQ(gm->getSquidGen().current_level, 1);
}

TEST_F(MouthTest, EachKindIsBittenUntilItBreaksAndCreditedByItsTag) {
    struct Case {
        const char* name;
        std::function<EatableInGame&()> make;
        Credit credit;
    };
    // Both fish share a key and so one entry in the fish book; they differ in weight and hit
    // points alone.
    const core::Fish light = fishStat(0.5f, 1.0f);
    const core::Fish heavy = fishStat(3.0f, 2.0f);
    // Each case holds a maker and not a finished eatable, because the eatable must be created in
    // the sea that restart() has just set up.
    const Case cases[] = {
        {"a fish worth 0.5: eaten and counted, no weight",
         [&]() -> EatableInGame& { return fish(light); },
         {0.0f, 0, 0, 1}},
        {"a fish worth 3 with 2 hit points",
         [&]() -> EatableInGame& { return fish(heavy); },
         {3.0f, 0, 0, 1}},
        {"7 coins",
         [&]() -> EatableInGame& {
             auto& c = *spawn("Eatable/coin", {}).get<world::CoinInGame>();
             c.init(7, "clownfish", "");
             return c;
         },
         {0.0f, 7, 0, 0}},
        {"2 DNA",
         [&]() -> EatableInGame& {
             auto& g = *spawn("Eatable/gene", {}).get<world::GeneInGame>();
             g.init(2, "clownfish");
             return g;
         },
         {0.0f, 0, 2, 0}},
        {"a cucumber worth 4",
         [&]() -> EatableInGame& {
             auto& m = *spawn("Eatable/cucumber", {}).get<world::MeatInGame>();
             m.init(world::Meat{4.0f});
             return m;
         },
         {4.0f, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Taken after the restart and before the meal exists, so the difference holds this case's
        // gain and nothing else.
        const Credit start = credit();
        EatableInGame& eig = c.make();
        load(eig, 0);
        // A one-bite fish may be taken in and bitten within the same frame.
        ASSERT_TRUE(runUntil([&] { return !eig.gameObject().activeSelf(); }))
            << "eaten, it goes back to its pool";
        // A meal sent back to its pool must also leave the mouth, or it would go on taking up the
        // place of the next.
        EXPECT_FALSE(inMouth(eig));
        const Credit got = since(start);
        EXPECT_FLOAT_EQ(got.exp, c.credit.exp);
        EXPECT_EQ(got.coin, c.credit.coin);
        EXPECT_EQ(got.gene, c.credit.gene);
        EXPECT_EQ(got.eaten, c.credit.eaten);
        EXPECT_TRUE(mouth().isEatable());
    }
}

// The balance simulation's tally: weight for fish, meat and gates, coin and DNA values, each
// under the fish the meal came from; rewards come from no fish and are not tallied.
TEST_F(MouthTest, InTheSimulationEachMealIsTalliedUnderTheFishItCameFrom) {
    struct Case {
        const char* name;
        std::function<EatableInGame&()> make;
        bool tallied;
        core::SimFish expected;  // under "clownfish"
    };
    const core::Fish stat = fishStat(3.0f, 1.0f);
    // Stands in for kinds that need no template: the tag picks how the meal is credited, worth is
    // what kill() returns, and the last argument is the fish it is tallied under.
    const auto catchOf = [&](const char* tag, float worth, const char* from) -> EatableInGame& {
        Catch& c = makeCatch(tag);
        c.worth = worth;
        c.cameFrom(from);
        return c;
    };
    // Fields not named in an expected entry are zero and are compared too, so 7 coins must raise
    // coin by 7 and coin_count by 1 while eat_count and kg stay 0.
    const Case cases[] = {
        {"a fish worth 3",
         [&]() -> EatableInGame& { return fish(stat); },
         true,
         {.key = "clownfish", .eat_count = 1, .kg = 3.0f}},
        {"meat counts as the fish's weight",
         [&]() -> EatableInGame& { return catchOf("meat", 4.0f, "clownfish"); },
         true,
         {.key = "clownfish", .eat_count = 1, .kg = 4.0f}},
        {"7 coins the fish dropped",
         [&]() -> EatableInGame& {
             auto& c = *spawn("Eatable/coin", {}).get<world::CoinInGame>();
             c.init(7, "clownfish", "");
             return c;
         },
         true,
         {.key = "clownfish", .coin_count = 1, .coin = 7}},
        {"2 DNA the fish dropped",
         [&]() -> EatableInGame& {
             auto& g = *spawn("Eatable/gene", {}).get<world::GeneInGame>();
             g.init(2, "clownfish");
             return g;
         },
         true,
         {.key = "clownfish", .gene_count = 1, .gene = 2}},
        {"a reward coin",
         [&]() -> EatableInGame& {
             auto& c = *spawn("Eatable/coin", {}).get<world::CoinInGame>();
             c.init(5, "", "");
             return c;
         },
         false,
         {}},
        {"a fish the table does not know",
         [&]() -> EatableInGame& { return catchOf("fish", 2.0f, "sea_serpent"); },
         false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        // Set anew after each restart; the check after the loop counts on a restart to bring back
        // normal play.
        gm->isSim = true;
        // Calling eat() directly skips the tentacle and the bite clock, so one call is one whole
        // meal.
        mouth().eat(&c.make());
        if (!c.tallied) {
            EXPECT_TRUE(gm->simFishReport.empty());
            continue;
        }
        // A single entry, so nothing was tallied under a second key as well.
        ASSERT_EQ(gm->simFishReport.size(), 1u);
        const core::SimFish* got = gm->simFishReport.find("clownfish");
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->eat_count, c.expected.eat_count);
        EXPECT_FLOAT_EQ(got->kg, c.expected.kg);
        EXPECT_EQ(got->coin_count, c.expected.coin_count);
        EXPECT_EQ(got->coin, c.expected.coin);
        EXPECT_EQ(got->gene_count, c.expected.gene_count);
        EXPECT_EQ(got->gene, c.expected.gene);
    }
    restart();
    mouth().eat(&catchOf("fish", 2.0f, "clownfish"));
    EXPECT_TRUE(gm->simFishReport.empty()) << "normal play tallies nothing";
}

TEST_F(MouthTest, APetsCatchGoesStraightToEat) {
    // The coin lies far from the squid and hangs on no tentacle, yet eat() must take it from where
    // it is.
    auto& coin = *spawn("Eatable/coin", {20.0f, 20.0f}).get<world::CoinInGame>();
    coin.init(5, "", "");
    const Credit start = credit();
    mouth().eat(&coin);
    EXPECT_EQ(since(start).coin, 5);
    EXPECT_TRUE(coin.isDeadEig());
    // The coin came from the pool and so still exists after being eaten; its dead mark is what
    // keeps the second call from paying another 5.
    mouth().eat(&coin);
    EXPECT_EQ(since(start).coin, 5) << "a dead eatable yields nothing more";
}

// Without the lapse the mouth would wait for it forever and the squid never eat again.
TEST_F(MouthTest, AReservationLapsesWhenItsEatableWillNotArrive) {
    struct Case {
        const char* name;
        std::function<void(Catch&)> vanish;
    };
    const Case cases[] = {
        {"it is gone", [](Catch& c) { c.gameObject().destroy(); }},
        {"it was switched off", [](Catch& c) { c.gameObject().setActive(false); }},
        {"it was taken off the tip", [](Catch& c) { c.gameObject().setParent(nullptr, true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        Catch& lost = makeCatch("fish", "lost");
        load(lost, 0);
        // The run stops as soon as the reservation is made, while the catch still hangs on the
        // tip; with a single bite to it, it would be finished soon after arriving.
        ASSERT_TRUE(runUntil([&] { return mouth().isReservedEatable(&lost); }));
        // Loaded only now that the lost catch holds the reservation, so this one cannot have been
        // reserved in its place.
        Catch& next = meal("next");
        load(next, 1);
        c.vanish(lost);
        // The first case destroys the catch, so from here on the test uses nothing of it but its
        // address.
        EXPECT_TRUE(runUntil([&] { return !mouth().isReservedEatable(&lost); },
                             Mouth::kBiteInterval + kStep))
            << "lapsed at the next bite tick";
        EXPECT_TRUE(runUntil([&] { return inMouth(next); })) << "the squid eats again";
    }
}

TEST_F(MouthTest, WhatTheMouthCannotEatIsLetGoAndItEatsAgain) {
    struct Case {
        const char* name;
        std::function<GameObject&()> put;
        float exp;
    };
    const Case cases[] = {
        {"a kind it cannot credit",
         [&]() -> GameObject& {
             Catch& gem = makeCatch("gem");
             // With this off, finishing the gem does not remove it, so the mouth must get rid of
             // it by itself. Its worth of 9 must not show up in the squid's weight.
             gem.leaves = false;
             gem.worth = 9.0f;
             load(gem, 0);
             return gem.gameObject();
         },
         0.0f},
        {"a finished fish no pool takes back",
         [&]() -> GameObject& {
             Catch& stray = makeCatch("fish");
             // This fish is credited normally but stays in the mouth afterwards. The expected gain
             // of exactly 2 shows that it is not paid for again at each later bite.
             stray.leaves = false;
             stray.worth = 2.0f;
             load(stray, 0);
             return stray.gameObject();
         },
         2.0f},
        {"something that is no eatable",
         [&]() -> GameObject& { return scene->createObject("shell", &mouth().gameObject()); },
         0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        restart();
        const Credit start = credit();
        GameObject& stuck = c.put();
        ASSERT_TRUE(runUntil([&] { return stuck.parent() == &mouth().gameObject(); }));
        // The limit is the time after which a meal counts as stuck, plus four bite intervals. An
        // empty mouth has no children at all, so a count of 0 means the meal is out.
        EXPECT_TRUE(runUntil([&] { return mouth().gameObject().childCount() == 0; },
                             Mouth::kStuckSeconds + 4 * Mouth::kBiteInterval))
            << "let go within a second or so";
        // What is let go is switched off and not destroyed, so the reference can still be read
        // here.
        EXPECT_FALSE(stuck.activeSelf());
        EXPECT_FLOAT_EQ(since(start).exp, c.exp);
        Catch& next = meal("next");
        load(next, 1);
        EXPECT_TRUE(runUntil([&] { return inMouth(next); })) << "the squid eats again";
    }
}

TEST_F(MouthTest, EveryBiteSquashesTheBodyAndAFinishedMealPuffsBubbles) {
    avatar::Body& body = *squidInGame->getBody();
    const GameObject* bubblesObj = squidInGame->gameObject().find(Mouth::kBubblesObj);
    ASSERT_NE(bubblesObj, nullptr);
    const auto& bubbles = *bubblesObj->get<avatar::MealBubbles>();
    Catch& c = meal("meal");
    load(c, 0);
    ASSERT_TRUE(runUntil([&] { return inMouth(c); }));
    // A squash widens the body and lets it back: each time the width starts to grow again
    // is a new one.
    int squashes = 0;
    // Remembers whether the last step widened the body, so that a squash spread over several steps
    // counts once. Widths of 1.00, 1.05, 1.10, 1.04, 1.06 make two: one at 1.05 and one at 1.06.
    bool growing = false;
    float width = body.gameObject().localScale().x;
    float widest = 1.0f;
    int mostBubbles = 0;
    // Starts far below the sea, so that the height check fails if no bubble ever wakes.
    float highestBubble = -1e9f;
    const float mouthY = mouth().gameObject().position().y;
    // Long enough for all three bites, for the body to get back into shape and for the bubbles to
    // go to sleep again, as the checks after the loop need.
    for (int i = 0; i < static_cast<int>(1.5f / kStep); ++i) {
        run(kStep);
        const engine::Vec2 scale = body.gameObject().localScale();
        widest = std::max(widest, scale.x);
        if (body.isSquashing()) {
            EXPECT_GT(scale.x, 1.0f - 1e-6f);
            EXPECT_LT(scale.y, 1.0f + 1e-6f) << "wider and shorter, never taller";
        }
        // The comparison needs the values of the step before, so width and growing are updated
        // only after it.
        if (scale.x > width + 1e-6f && !growing) ++squashes;
        growing = scale.x > width + 1e-6f;
        width = scale.x;
        mostBubbles = std::max(mostBubbles, bubbles.awakeCount());
        for (const GameObject* b : bubbles.bubbles())
            if (b->activeSelf()) highestBubble = std::max(highestBubble, b->position().y);
    }
    EXPECT_EQ(squashes, 3) << "one squash for each of its three bites";
    EXPECT_GT(widest, 1.05f);
    EXPECT_EQ(body.gameObject().localScale(), (engine::Vec2{1, 1})) << "back in shape";
    EXPECT_EQ(mostBubbles, bubbles.perMeal);
    EXPECT_GT(highestBubble, mouthY + 0.3f) << "they rise from the mouth";
    EXPECT_EQ(bubbles.awakeCount(), 0) << "and are gone again";
    // The pool holds its full number even though a single meal woke no more than perMeal of them.
    EXPECT_EQ(bubbles.bubbles().size(), static_cast<std::size_t>(bubbles.poolSize));
}

TEST_F(MouthTest, MealsFasterThanTheBubblesRiseReuseThePoolAndMakeNoMore) {
    const GameObject* bubblesObj = squidInGame->gameObject().find(Mouth::kBubblesObj);
    ASSERT_NE(bubblesObj, nullptr);
    auto& bubbles = *bubblesObj->get<avatar::MealBubbles>();
    const std::size_t children = bubblesObj->childCount();
    int total = 0;
    // No frame runs between the puffs, so no bubble falls asleep again and the sum stops at the
    // pool's size. That needs five times perMeal to be at least poolSize; keep it so when changing
    // either.
    for (int meal = 0; meal < 5; ++meal) total += bubbles.puff({0, 0});
    EXPECT_EQ(total, bubbles.poolSize) << "only as many as sleep";
    // The children were counted before the first puff. Whether the pool was already there or is
    // filled by that puff, the larger of the two counts is the limit.
    EXPECT_EQ(bubblesObj->childCount(), std::max(children, bubbles.bubbles().size()));
    // A little longer than a bubble lives, so that every one of them is asleep and free to be
    // woken again.
    run(bubbles.seconds + 0.1f);
    EXPECT_EQ(bubbles.awakeCount(), 0);
    EXPECT_EQ(bubbles.puff({0, 0}), bubbles.perMeal) << "woken again";
    EXPECT_EQ(bubbles.bubbles().size(), static_cast<std::size_t>(bubbles.poolSize));
}
