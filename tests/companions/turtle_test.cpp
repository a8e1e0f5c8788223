/*
 * Checks the turtle in two parts: the pure decision about its reward, and its passes through the
 * scene. decideTurtleReward gets its inputs and its random draws from a table, so each outcome is
 * fixed. The scene tests follow one visit in order: the count that sends it, the swim from right
 * to left, the tap, the fade, and the reward box with its drops. startTurtleTime() is called
 * directly where the waiting time does not matter.
 */
#include <gtest/gtest.h>

#include <vector>

#include "companion_scene.hpp"
#include "companions/turtle_reward.hpp"

using companions::decideTurtleReward;
using companions::TurtleReward;
using companions::TurtleRewardInputs;

namespace {

// The number of draws is part of the result: a cucumber is settled after one, while DNA and coins
// need a second.
struct RewardCase {
    const char* what;
    TurtleRewardInputs in;
    std::vector<float> draws;  // what the random source answers, in order
    TurtleReward expected;
    int drawsUsed;
};

// adsMulti 3 × 10 % gives a threshold of 30 % left; both lucky chances at 40 and 30.
TurtleRewardInputs standing(float exp, float levelUp, int gene, int nextGene, int coin = 50) {
    // A level-up value of -1 stands for the last level and a next gene of 0 or less for the last
    // generation; either one rules out its reward whatever the draws.
    TurtleRewardInputs in;
    in.currentExp = exp;
    in.levelUpExp = levelUp;
    in.currentGene = gene;
    in.nextGene = nextGene;
    in.adsMulti = 3;
    in.probPerLevel = 10;
    in.ccbProp = 40.0f;
    in.geneProp = 30.0f;
    in.coinPrice = coin;
    return in;
}

TEST(TurtleReward, DecisionTable) {
    TurtleRewardInputs halves = standing(0, 100, 0, 100);
    // The level's share is 25 % of 100, which is 25, split over ten cucumbers: 2.5 each. Ordinary
    // rounding would give 3, so the case pins the rounding to the even neighbour.
    halves.probPerLevel = 25;  // 2.5 per cucumber rounds to the even 2
    TurtleRewardInputs halvesUp = standing(0, 100, 0, 100);
    halvesUp.probPerLevel = 35;  // 3.5 rounds to 4
    // The limits belong to the winning side: 700 of 1000 leaves exactly 30 % and still counts as
    // near, and draws of 40 and 30 still count as lucky. For the tiny level 10 % of 15 is 1.5, or
    // 0.15 for each of ten cucumbers, raised to 1. Lucky DNA is 10 % of 500 over ten items, so 5
    // each.
    const RewardCase cases[] = {
        {"85 % of the level: cucumbers whatever the draw",
         standing(850, 1000, 0, 100),
         {100, 100},
         {"cucumber", 10, 10},
         1},
        {"exactly at the threshold",
         standing(700, 1000, 0, 100),
         {100, 100},
         {"cucumber", 10, 10},
         1},
        {"far from the level, lucky cucumber draw",
         standing(0, 1000, 0, 100),
         {40, 100},
         {"cucumber", 10, 10},
         1},
        {"a tiny level's share is raised to 1",
         standing(14, 15, 0, 100),
         {100, 100},
         {"cucumber", 1, 10},
         1},
        {"halves round to even", halves, {0, 0}, {"cucumber", 2, 10}, 1},
        {"halves round to even, upwards", halvesUp, {0, 0}, {"cucumber", 4, 10}, 1},
        {"near breeding: DNA", standing(0, 1000, 95, 100), {100, 100}, {"gene", 1, 10}, 2},
        {"lucky DNA draw", standing(0, 1000, 0, 500), {100, 30}, {"gene", 5, 10}, 2},
        {"last level never gives cucumbers", standing(0, -1, 0, 200), {0, 0}, {"gene", 2, 10}, 2},
        {"a full bar is not near breeding",
         standing(0, 1000, 120, 100),
         {100, 100},
         {"coin", 50, 5},
         2},
        {"nothing near, no luck: coins", standing(0, 1000, 0, 100), {100, 100}, {"coin", 50, 5}, 2},
        {"last level and generation: always coins",
         standing(0, -1, 0, 0),
         {0, 0},
         {"coin", 50, 5},
         2},
        {"a coin price below 2 is 1", standing(0, -1, 0, -1, 0), {0, 0}, {"coin", 1, 5}, 2},
    };
    for (const RewardCase& c : cases) {
        std::size_t next = 0;
        // The source hands out the listed draws in order and answers 0 once they are used up,
        // which keeps the index inside the list.
        const TurtleReward got = decideTurtleReward(
            c.in, [&] { return next < c.draws.size() ? c.draws[next++] : 0.0f; });
        EXPECT_EQ(got, c.expected)
            << c.what << ": got " << got.type << " " << got.value << " x" << got.count;
        EXPECT_EQ(static_cast<int>(next), c.drawsUsed) << c.what;
    }
}

class Turtle : public companion_test::CompanionScene {};

TEST_F(Turtle, StartsHiddenAndComesOutOnTheCountedSecondAfterTheInterval) {
    EXPECT_FALSE(turtleObj->activeSelf());
    gm->turtleTimeInterval = 60;
    // Each call counts one second. The count has to exceed the interval, not just reach it, so 60
    // calls give 60 and only the next one sends the turtle and sets the count back to 0.
    for (int s = 1; s <= 60; ++s) gm->checkTurtleTime();
    EXPECT_FALSE(turtleObj->activeSelf()) << "60 counted seconds are not enough";
    gm->checkTurtleTime();
    EXPECT_TRUE(turtleObj->activeSelf()) << "the 61st counted second sends the turtle";
    EXPECT_EQ(gm->turtleTimer, 0);
}

TEST_F(Turtle, CountPausesWhileTheTurtleIsOutOrABoostRuns) {
    gm->turtleTimeInterval = 5;
    gm->startTurtleTime();
    // Ten calls are twice the interval, so a count that did not pause would show up clearly.
    for (int s = 0; s < 10; ++s) gm->checkTurtleTime();
    EXPECT_EQ(gm->turtleTimer, 0) << "no count while the turtle is out";
    // Put away by hand, so that the boost is the only thing left that can hold the count.
    turtleObj->setActive(false);
    ASSERT_TRUE(gm->startBoost(false));
    for (int s = 0; s < 10; ++s) gm->checkTurtleTime();
    EXPECT_EQ(gm->turtleTimer, 0) << "no count while a boost runs";
    gm->stopBoost();
    gm->checkTurtleTime();
    // The first call after the boost gives 1, so the paused seconds were dropped and not added
    // afterwards.
    EXPECT_EQ(gm->turtleTimer, 1);
}

TEST_F(Turtle, PassStartsRightOfTheSquidAndEndsFiveReachesLeft) {
    squid().gameObject().setPosition({10.0f, -5.0f});
    gm->startTurtleTime();
    // The pass is 1.25 + 3.75 = 5 reaches long. With a reach of 4 and the squid at x = 10 it would
    // lead from 15 to -5.
    const float r = range();
    EXPECT_NEAR(turtleObj->position().x, 10.0f + 1.25f * r, 1e-4f);
    EXPECT_NEAR(turtleObj->position().y, -5.0f, 1e-4f);
    EXPECT_NEAR(turtle().getNewPos().x, 10.0f - 3.75f * r, 1e-4f);
    EXPECT_NEAR(turtle().getNewPos().y, -5.0f, 1e-4f);
    run(1.0f);
    EXPECT_NEAR(turtle().renderer()->color.a, 1.0f, 1e-3f) << "faded in over a second";
    EXPECT_LT(turtleObj->position().x, 10.0f + 1.25f * r) << "it swims left";
    EXPECT_NEAR(turtleObj->position().y, -5.0f, 1e-3f) << "a horizontal pass";
}

TEST_F(Turtle, UntappedItFadesOutAtTheEndOfItsPass) {
    gm->startTurtleTime();
    // 5 R at one unit a second, less the half unit of arrival.
    run(5.0f * range() - 0.5f + 0.1f);
    ASSERT_TRUE(turtleObj->activeSelf());
    // The turtle is still active here but already leaving: the fade takes about a second more,
    // which the next run covers.
    EXPECT_TRUE(turtle().isLeaving());
    run(1.1f);
    EXPECT_FALSE(turtleObj->activeSelf());
}

TEST_F(Turtle, OnlyTheFirstTapOfAPassCountsAlsoWhileItFades) {
    gm->startTurtleTime();
    run(0.5f);
    EXPECT_TRUE(turtle().use());
    EXPECT_FALSE(turtle().use());
    // The checks fall 0.5 and 1.1 seconds after the tap, on either side of the one-second fade. A
    // second tap in between is refused although the turtle can still be seen.
    run(0.5f);
    EXPECT_TRUE(turtleObj->activeSelf()) << "still fading";
    EXPECT_FALSE(turtle().use());
    run(0.6f);
    EXPECT_FALSE(turtleObj->activeSelf());
    gm->startTurtleTime();
    EXPECT_TRUE(turtle().use()) << "a new pass may be claimed again";
}

TEST_F(Turtle, OutlinePulsesFromGreenTowardsYellow) {
    gm->startTurtleTime();
    const engine::Color start = turtle().outlineColor();
    // Green and yellow differ in the red part alone, so the pulse is followed through red rising
    // from 0.
    EXPECT_FLOAT_EQ(start.r, 0.0f);
    EXPECT_FLOAT_EQ(start.g, 1.0f);
    run(0.5f);
    EXPECT_GT(turtle().outlineColor().r, 0.2f);
    // The step copies it to the sprite, a frame behind at most.
    EXPECT_NEAR(turtle().renderer()->getColor(engine::SpriteRenderer::kOutlineColor).r,
                turtle().outlineColor().r, 0.05f);
}

TEST_F(Turtle, TapOpensTheRewardBoxAndTheChoiceDropsAtTheTurtle) {
    gm->startTurtleTime();
    run(0.2f);
    ASSERT_TRUE(turtle().use());
    turtle().showDialog();
    ASSERT_EQ(ui->boxes.size(), 1u);
    const auto box = ui->boxes.front();
    // The scene draws its own random numbers, so any of the three kinds may come up; the test
    // checks the form of the box and not which reward it holds.
    EXPECT_TRUE(box.type == "cucumber" || box.type == "gene" || box.type == "coin") << box.type;
    EXPECT_GE(box.value, 1);
    // The box values are passed back by the caller, so the same box can be taken twice to compare
    // both choices. The bigger one multiplies the number of drops and not their worth: with
    // adsMulti 3, ten drops would become thirty.
    const int plain = gm->takeTurtleReward(box.type, box.value, box.count, false);
    const int bigger = gm->takeTurtleReward(box.type, box.value, box.count, true);
    EXPECT_EQ(plain, box.count);
    EXPECT_EQ(bigger, box.count * gm->adsMulti);
    // One sound for each choice, however many items it drops.
    EXPECT_EQ(ui->rewardSounds, 2);
    // An unknown kind makes no drops and returns 0.
    EXPECT_EQ(gm->takeTurtleReward("gem", 1, 3, false), 0);
}

}  // namespace
