/*
 * Drives the tween system through a real Scene, stepping it in fixed frames and reading the values
 * that come out. A test creates objects, starts tweens through the scene's manager, configures
 * them through the returned Tween handle, and advances time with run or single frames. Each tween
 * belongs to a target object whose destruction ends it, while the value it moves may live
 * elsewhere and be reached through a getter and a setter. The cases cover easing, game and
 * real-time clocks, delays, loops, killing, target lifetime, calls back into the manager, shakes
 * and colours.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"
#include "engine/tween/tween_manager.hpp"

using namespace engine;

namespace {

// A frame length that adds up exactly in binary, so a 1 s tween ends on the 64th frame.
constexpr float kFrame = 1.0f / 64;

// Steps whole frames only, rounding to the nearest count: 0.5 s is 32 frames, 0.3 s is 19.2 and so
// runs 19, and 0 s runs none.
void run(Scene& scene, float seconds) {
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) scene.frame(kFrame);
}

// A value owned by a component elsewhere (an image's alpha, a slider), reached through
// lambdas the way the interface code will.
struct Holder {
    float value = 0.0f;
    int writes = 0;
};

// The target only decides how long the tween lives; the value is in h. Both lambdas hold h by
// reference, so it has to outlive the frames that step the tween. Counting the writes lets a test
// tell "not written" from "written with the same value".
Tween tweenHolder(Scene& scene, GameObject& target, Holder& h, float to, float duration) {
    return scene.tweens().tweenFloat(
        target, [&h] { return h.value; },
        [&h](float v) {
            h.value = v;
            ++h.writes;
        },
        to, duration);
}

// Destroys its owner from inside a chosen frame's update, so that the destruction falls between
// the start of that frame and the tween step. The count has to be set above 0 first, as 0 would go
// to -1 and not match.
struct DestroysOwnerInUpdate : Component {
    int framesLeft = 0;
    void update() override {
        if (--framesLeft == 0) gameObject().destroy();
    }
};

}  // namespace

// Easing -------------------------------------------------------------------------------------

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

// Runs the easing function alone, without a scene, over the table of inputs and expected shares
// below.
class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, GivesTheExpectedShare) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(easeProgress(c.ease, c.t), c.expected, 1e-5f);
}

// The middle values follow from the curves: QuadOut at 0.5 is 1 - 0.5 * 0.5 = 0.75, and SineInOut
// at 0.25 is (1 - cos(45 degrees)) / 2 = 0.1464466. BackOut already exceeds 1 at the halfway
// point, which is why its result must not be clamped even though its input is.
INSTANTIATE_TEST_SUITE_P(
    Tween, EaseTable,
    ::testing::Values(EaseCase{Ease::Linear, 0.0f, 0.0f}, EaseCase{Ease::Linear, 0.3f, 0.3f},
                      EaseCase{Ease::Linear, 1.0f, 1.0f}, EaseCase{Ease::QuadOut, 0.0f, 0.0f},
                      EaseCase{Ease::QuadOut, 0.5f, 0.75f}, EaseCase{Ease::QuadOut, 1.0f, 1.0f},
                      EaseCase{Ease::SineInOut, 0.0f, 0.0f},
                      EaseCase{Ease::SineInOut, 0.25f, 0.1464466f},
                      EaseCase{Ease::SineInOut, 0.5f, 0.5f}, EaseCase{Ease::SineInOut, 1.0f, 1.0f},
                      EaseCase{Ease::BackOut, 0.0f, 0.0f},
                      EaseCase{Ease::BackOut, 0.5f, 1.0876975f},
                      EaseCase{Ease::BackOut, 1.0f, 1.0f},
                      // Outside 0..1 the progress is clamped.
                      EaseCase{Ease::BackOut, -0.5f, 0.0f}, EaseCase{Ease::QuadOut, 2.0f, 1.0f}));

TEST(Tween, BackOutOvershootsByATenthAndSettles) {
    float peak = 0.0f;
    float peakAt = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float t = static_cast<float>(i) / 1000;
        const float v = easeProgress(Ease::BackOut, t);
        if (v > peak) peak = v, peakAt = t;
    }
    // The overshoot 1.70158 is the one that peaks 10 % past the end.
    EXPECT_NEAR(peak, 1.1f, 1e-3f);
    // The curve peaks near t = 0.58, so these loose bounds only make sure that the overshoot lies
    // inside the run and not at either end.
    EXPECT_GT(peakAt, 0.3f);
    EXPECT_LT(peakAt, 0.9f);
}

TEST(Tween, DefaultEaseIsOutQuad) {
    Scene scene;
    GameObject& obj = scene.createObject("panel");
    scene.tweens().scale(obj, 3.0f, 1.0f);
    run(scene, 0.5f);
    // Half the time gives a share of 0.75 with QuadOut, so the scale goes from 1 to 1 + 2 * 0.75 =
    // 2.5; a linear ease would show 2.
    EXPECT_NEAR(obj.localScale().x, 1.0f + 2.0f * 0.75f, 1e-4f);
    EXPECT_NEAR(obj.localScale().y, 1.0f + 2.0f * 0.75f, 1e-4f);
}

// Clocks -------------------------------------------------------------------------------------

TEST(Tween, GameClockTweensStandStillWhilePausedAndRealTimeTweensGoOn) {
    Scene scene;
    GameObject& game = scene.createObject("fish");
    GameObject& real = scene.createObject("panel");
    scene.tweens().localMove(game, {4, 0}, 1.0f).setEase(Ease::Linear);
    scene.tweens().localMove(real, {4, 0}, 1.0f).setEase(Ease::Linear).setUpdateRealTime();

    run(scene, 0.25f);
    // A time scale of 0 stops the game clock but not the real one. After 0.25 s at 4 units per
    // second both stand at 1; the pause then takes only the real-time tween on to 3.
    scene.clock().timeScale = 0.0f;
    run(scene, 0.5f);
    EXPECT_FLOAT_EQ(game.localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(real.localPosition().x, 3.0f);

    scene.clock().timeScale = 1.0f;
    run(scene, 0.5f);
    EXPECT_FLOAT_EQ(game.localPosition().x, 3.0f);
    // The real-time tween had 0.25 s left of the last 0.5 s, so it stops at its target instead of
    // running past it.
    EXPECT_FLOAT_EQ(real.localPosition().x, 4.0f);
}

TEST(Tween, ADelayCountsTheTweensOwnClockAndItsLastFrameCarriesOver) {
    Scene scene;
    GameObject& obj = scene.createObject("button");
    // The delay ends half a frame before the 64th frame does. Of the 1.5 s run below, 1.5 -
    // 127/128 = 0.5 + 1/128 s is left for the tween, which at linear ease is also the gain in
    // scale.
    Tween t = scene.tweens()
                  .scale(obj, 2.0f, 1.0f)
                  .setEase(Ease::Linear)
                  .setDelay(1.0f - 1.0f / 128)
                  .setUpdateRealTime();
    scene.clock().timeScale = 0.0f;
    run(scene, 1.5f);
    EXPECT_TRUE(t.isActive());
    // The half frame past the end of the delay already moves the tween.
    EXPECT_FLOAT_EQ(obj.localScale().x, 1.5f + 1.0f / 128);
}

// Start values and relative moves ------------------------------------------------------------

TEST(Tween, FromValueIsShownAtOnceAndHeldThroughTheDelay) {
    Scene scene;
    GameObject& button = scene.createObject("btn");
    scene.tweens().scale(button, 1.0f, 0.5f).from(Vec2{0, 0}).setDelay(3.0f);
    // No frame has run yet, so it is the call to from that writes the start value. Without that
    // the button would show at full size until the delay ended.
    EXPECT_EQ(button.localScale(), Vec2(0, 0));
    run(scene, 2.75f);
    EXPECT_EQ(button.localScale(), Vec2(0, 0));
    // 2.75 + 0.75 s is exactly the 3 s delay plus the 0.5 s duration, so the tween has just
    // finished.
    run(scene, 0.75f);
    EXPECT_EQ(button.localScale(), Vec2(1, 1));
}

TEST(Tween, WithoutFromItStartsFromTheValueWhenTheDelayEnds) {
    Scene scene;
    GameObject& obj = scene.createObject("whale");
    scene.tweens().localMove(obj, {0, 0}, 1.0f).setDelay(1.0f).setEase(Ease::Linear);
    run(scene, 0.5f);
    obj.setLocalPosition({4, 2});  // set by game code after the tween was made
    // Brings the total to 1.5 s, half a second into the move. Starting from (4, 2), halfway to the
    // origin is (2, 1); a start value captured at creation would have been (0, 0) and shown no
    // movement.
    run(scene, 1.0f);
    EXPECT_FLOAT_EQ(obj.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(obj.localPosition().y, 1.0f);
}

TEST(Tween, WorldMoveReachesTheWorldTargetUnderAMovedParent) {
    Scene scene;
    GameObject& parent = scene.createObject("cut_scene");
    parent.setLocalPosition({10, 0});
    GameObject& whale = scene.createObject("whale", &parent);
    // The world positions have to be converted through the parent at x = 10: the start at world 1
    // is local -9, and the end at world 0 is local -10.
    scene.tweens().move(whale, {0, 0}, 1.0f).from(Vec2{1, 0});
    EXPECT_NEAR(whale.position().x, 1.0f, 1e-5f);
    run(scene, 1.0f);
    EXPECT_NEAR(whale.position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(whale.localPosition().x, -10.0f, 1e-5f);
}

TEST(Tween, RelativeMoveEndsAtAnOffsetFromTheStart) {
    Scene scene;
    GameObject& look = scene.createObject("look");
    look.setLocalPosition({2, 1});
    // The end value is an offset here: (2, 1) plus (0, -0.5) gives (2, 0.5). Without relative the
    // object would end at (0, -0.5).
    Tween t = scene.tweens().localMove(look, {0, -0.5f}, 1.0f).relative();
    run(scene, 1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_FLOAT_EQ(look.localPosition().x, 2.0f);
    EXPECT_FLOAT_EQ(look.localPosition().y, 0.5f);
}

// Loops ---------------------------------------------------------------------------------------

TEST(Tween, YoyoOfTwoRunsOutAndBackToItsStart) {
    Scene scene;
    GameObject& obj = scene.createObject("look");
    obj.setLocalPosition({0, 1});
    int completions = 0;
    Tween t = scene.tweens()
                  .localMove(obj, {0, -0.5f}, 1.0f)
                  .relative()
                  .setEase(Ease::SineInOut)
                  .setLoops(2, LoopType::Yoyo)
                  .onComplete([&] { ++completions; });
    // The end position equals the start, so the final value alone could not show that the object
    // moved. The lowest point is tracked over all 128 frames, and the turn falls on the 64th.
    float lowest = 1.0f;
    for (int i = 0; i < 128; ++i) {
        scene.frame(kFrame);
        lowest = std::min(lowest, obj.localPosition().y);
    }
    EXPECT_FLOAT_EQ(lowest, 0.5f) << "it reached the far end on the way";
    EXPECT_FLOAT_EQ(obj.localPosition().y, 1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(completions, 1);
}

TEST(Tween, EndlessYoyoKeepsCyclingAndNeverCompletes) {
    Scene scene;
    GameObject& obj = scene.createObject("dummyMat");
    bool completed = false;
    Holder h;
    Tween t = tweenHolder(scene, obj, h, 1.0f, 1.0f)
                  .setEase(Ease::Linear)
                  .setLoops(-1, LoopType::Yoyo)
                  .onComplete([&] { completed = true; });
    run(scene, 10.25f);  // five times out and back, then a quarter of the way out
    EXPECT_NEAR(h.value, 0.25f, 1e-4f);
    // At 11.25 s the twelfth run is under way. It goes backwards, so a quarter of the way through
    // it the value is 1 - 0.25 = 0.75.
    run(scene, 1.0f);  // past the far end and a quarter of the way back
    EXPECT_NEAR(h.value, 0.75f, 1e-4f);
    EXPECT_TRUE(t.isActive());
    EXPECT_FALSE(completed);
}

TEST(Tween, RestartLoopsJumpBackToTheStart) {
    Scene scene;
    GameObject& obj = scene.createObject("bar");
    Holder h;
    Tween t = tweenHolder(scene, obj, h, 1.0f, 1.0f).setEase(Ease::Linear).setLoops(3);
    // Two full runs and half of the third: the value has jumped back to 0 twice and stands at 0.5.
    // The last run has no jump after it, so the value stays at 1.
    run(scene, 2.5f);
    EXPECT_NEAR(h.value, 0.5f, 1e-4f);
    run(scene, 0.5f);
    EXPECT_FLOAT_EQ(h.value, 1.0f);
    EXPECT_FALSE(t.isActive());
}

TEST(Tween, ALongStallCompletesALoopedTweenInOneFrame) {
    Scene scene;
    GameObject& obj = scene.createObject("bar");
    Holder h;
    bool completed = false;
    tweenHolder(scene, obj, h, 1.0f, 0.01f)
        .setLoops(5, LoopType::Yoyo)
        .setUpdateRealTime()
        .onComplete([&] { completed = true; });
    // One frame covers all five loops, 0.05 s in total, a hundred times over. The result is worked
    // out once, so the setter sees a single write and not one for each loop passed.
    scene.frame(5.0f);
    EXPECT_TRUE(completed);
    EXPECT_EQ(h.writes, 1);
    EXPECT_FLOAT_EQ(h.value, 1.0f) << "an odd yoyo ends at its end";
}

// Completion, killing and target lifetime -----------------------------------------------------

TEST(Tween, KillWithoutCompletionLeavesTheValueAndRunsNoCallback) {
    Scene scene;
    GameObject& obj = scene.createObject("text");
    Holder h;
    bool completed = false;
    Tween t = tweenHolder(scene, obj, h, 1.0f, 1.0f).setEase(Ease::Linear).onComplete([&] {
        completed = true;
    });
    run(scene, 0.5f);
    t.kill();
    // Runs well past the time the tween would have finished, so a kill that only paused it or put
    // it off would show up as a changed value or a callback.
    run(scene, 1.0f);
    EXPECT_FLOAT_EQ(h.value, 0.5f);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

// One way of cutting a tween short: how it loops, when it is killed, and the value that completing
// it must leave. The name becomes part of the generated test's name.
struct KillCase {
    const char* name;
    int loops;
    LoopType type;
    float killAfter;  // seconds, 0: still in its delay
    float expected;
};

class KillWithCompletion : public ::testing::TestWithParam<KillCase> {};

TEST_P(KillWithCompletion, JumpsToTheFinalValueAndRunsTheCallbackOnce) {
    const KillCase& c = GetParam();
    Scene scene;
    GameObject& obj = scene.createObject("fill");
    // Starting at 2 with a relative change of 1, the far end is 3, which tells a relative end
    // apart from an absolute one.
    Holder h{2.0f, 0};
    int completions = 0;
    Tween t = tweenHolder(scene, obj, h, 1.0f, 1.0f)
                  .relative()
                  .setLoops(c.loops, c.type)
                  .setDelay(c.killAfter > 0 ? 0.0f : 5.0f)
                  .onComplete([&] { ++completions; });
    run(scene, c.killAfter);
    t.kill(true);
    EXPECT_FLOAT_EQ(h.value, c.expected);
    EXPECT_EQ(completions, 1);
    // The handle is dead after the first kill, so neither this call nor the frames after it may
    // write or call back again.
    t.kill(true);
    run(scene, 1.0f);
    EXPECT_EQ(completions, 1) << "a dead handle does nothing";
    EXPECT_FLOAT_EQ(h.value, c.expected);
}

// The expected value is where the loops would end. One run ends at 3, even from inside the delay;
// two yoyo runs end back at 2. An endless yoyo has no last loop, so completing it goes to the far
// end, 3, although at 1.5 s it was on its way back.
INSTANTIATE_TEST_SUITE_P(Tween, KillWithCompletion,
                         ::testing::Values(KillCase{"Running", 1, LoopType::Restart, 0.5f, 3.0f},
                                           KillCase{"InItsDelay", 1, LoopType::Restart, 0.0f, 3.0f},
                                           KillCase{"EvenYoyo", 2, LoopType::Yoyo, 1.5f, 2.0f},
                                           KillCase{"EndlessYoyo", -1, LoopType::Yoyo, 1.5f, 3.0f}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(Tween, KillAllOfATargetLeavesOtherTargetsRunning) {
    Scene scene;
    GameObject& a = scene.createObject("a");
    GameObject& b = scene.createObject("b");
    Tween a1 = scene.tweens().scale(a, 2.0f, 1.0f);
    Tween a2 = scene.tweens().localMove(a, {1, 1}, 1.0f);
    Tween b1 = scene.tweens().scale(b, 2.0f, 1.0f);
    EXPECT_EQ(scene.tweens().killAll(a), 2);
    EXPECT_FALSE(a1.isActive());
    EXPECT_FALSE(a2.isActive());
    EXPECT_TRUE(b1.isActive());
    run(scene, 1.0f);
    EXPECT_EQ(a.localScale(), Vec2(1, 1));
    EXPECT_EQ(b.localScale(), Vec2(2, 2));
}

// Killing one object's tweens looks at its own tweens only, however many other objects
// have tweens running (thousands of floating numbers and coins): and the lists stay right
// through kills mid-list, destroyed targets, a callback that starts a tween on its target,
// and a shake replacing a shake.
TEST(Tween, KillAllOfATargetVisitsOnlyItsOwnTweens) {
    constexpr int kObjects = 3000;
    Scene scene;
    TweenManager& tweens = scene.tweens();
    std::vector<GameObject*> objects;
    for (int i = 0; i < kObjects; ++i) {
        GameObject& obj = scene.createObject("number");
        tweens.scale(obj, 2.0f, 1.0f);
        tweens.localMove(obj, {0, 1}, 1.0f);
        objects.push_back(&obj);
    }
    // Every third shakes as well; every seventh is destroyed.
    for (int i = 0; i < kObjects; i += 3)
        tweens.shakeRotation(*objects[static_cast<std::size_t>(i)], 1.0f);
    for (int i = 0; i < kObjects; i += 7) objects[static_cast<std::size_t>(i)]->destroy();
    // Lets the scene deal with the destroyed objects and their tweens before the counting starts,
    // so the kills below meet lists that already have gaps.
    scene.frame(kFrame);
    int restarted = 0;
    // Index 2999 is divisible by neither 7 nor 3, so this object is alive and does not shake. With
    // the extra scale tween it owns three.
    GameObject& last = *objects.back();
    tweens.scale(last, 3.0f, 1.0f).onComplete([&] {
        ++restarted;
        tweens.scale(last, 1.0f, 1.0f);  // made while its target's tweens are killed: survives
    });
    // The counter is read only after the setup, so the difference covers nothing but the killAll
    // calls.
    const std::uint64_t before = tweens.work();
    int killed = 0;
    for (int i = 0; i < kObjects; ++i)
        if (i % 7 != 0) killed += tweens.killAll(*objects[static_cast<std::size_t>(i)], true);
    // Both divisions round up to count index 0 as well: 429 objects are destroyed, leaving 2571.
    // Of the 1000 that shake, 143 have an index divisible by 21 and are gone, leaving 857. The
    // total is 2 * 2571 + 857 + 1 = 6000.
    const int survivors = kObjects - (kObjects + 6) / 7;
    const int shaken = (kObjects + 2) / 3 - (kObjects + 20) / 21;
    EXPECT_EQ(killed, 2 * survivors + shaken + 1);
    EXPECT_EQ(restarted, 1);
    EXPECT_EQ(tweens.activeCount(), 1u) << "the tween the callback made";
    // Bounds the visits by the number killed. A scan of the whole list for each object would visit
    // millions of records and fail here.
    EXPECT_LE(tweens.work() - before, static_cast<std::uint64_t>(killed))
        << "records visited to find them";
    EXPECT_EQ(tweens.killAll(last), 1);
}

TEST(Tween, ADestroyedTargetKillsItsTweensWithoutTouchingItOrCallingBack) {
    Scene scene;
    GameObject& coin = scene.createObject("coin");
    Holder h;
    bool completed = false;
    Tween t = tweenHolder(scene, coin, h, 1.0f, 1.0f).onComplete([&] { completed = true; });
    run(scene, 0.5f);
    // Compared with the count after the destruction: the setter must not run again, as in real use
    // it would reach into a component that went with its object.
    const int writes = h.writes;
    coin.destroy();
    run(scene, 1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(h.writes, writes);
    EXPECT_FALSE(completed);
    EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

TEST(Tween, ATargetBeingDestroyedThisFrameGetsNoFinalWriteAndNoCallback) {
    Scene scene;
    GameObject& fish = scene.createObject("fish");
    // Destroyed in the update of the very frame in which the tween would finish.
    fish.add<DestroysOwnerInUpdate>().framesLeft = 64;
    Holder h;
    bool completed = false;
    tweenHolder(scene, fish, h, 1.0f, 1.0f).onComplete([&] { completed = true; });
    run(scene, 1.0f);
    EXPECT_FALSE(completed);
    EXPECT_LT(h.value, 1.0f);
    EXPECT_EQ(h.writes, 63);
}

TEST(Tween, ASetterThatDestroysItsTargetOnTheLastWriteGetsNoCallback) {
    Scene scene;
    GameObject& coin = scene.createObject("coin");
    float alpha = 1.0f;
    bool completed = false;
    scene.tweens()
        .tweenFloat(
            coin, [&] { return alpha; },
            [&](float a) {
                alpha = a;
                // The comparison is exact because the last write is the end value itself and not
                // an interpolated one. The target is alive when that step begins, so the tween has
                // to look at it again between the write and the callback.
                if (a == 0.0f) coin.destroy();
            },
            0.0f, 0.5f)
        .onComplete([&] { completed = true; });
    run(scene, 1.0f);
    EXPECT_EQ(alpha, 0.0f);
    EXPECT_FALSE(completed);
}

TEST(Tween, KillWithCompletionOnADestroyingTargetRunsNoCallback) {
    Scene scene;
    GameObject& obj = scene.createObject("gene");
    Holder h;
    bool completed = false;
    Tween t = tweenHolder(scene, obj, h, 1.0f, 1.0f).onComplete([&] { completed = true; });
    obj.destroy();
    // No frame has run since destroy, so the tween still exists. Completing it would normally
    // write the end value and call back, but a target on its way out suppresses both.
    t.kill(true);
    EXPECT_FALSE(completed);
    EXPECT_EQ(h.writes, 0);
    EXPECT_FALSE(t.isActive());
}

TEST(Tween, AHandleOutlivingItsSceneIsInactiveAndHarmless) {
    Tween t;
    {
        Scene scene;
        GameObject& obj = scene.createObject("panel");
        t = scene.tweens().scale(obj, 2.0f, 1.0f);
        EXPECT_TRUE(t.isActive());
    }
    EXPECT_FALSE(t.isActive());
    // Calls on a dead handle do nothing, yet still return a handle, so a chain does not need a
    // check at each link.
    t.setEase(Ease::Linear).kill(true);
}

// Calls into the manager from setters and callbacks ------------------------------------------

TEST(Tween, ACompletionCallbackCanStartTheNextTween) {
    Scene scene;
    GameObject& panel = scene.createObject("panel");
    TweenManager& tweens = scene.tweens();
    std::vector<int> done;
    tweens.scale(panel, 2.0f, 0.5f).onComplete([&] {
        done.push_back(1);
        tweens.scale(panel, 3.0f, 0.5f).setEase(Ease::Linear).onComplete([&] {
            done.push_back(2);
        });
    });
    run(scene, 0.5f);
    EXPECT_EQ(panel.localScale(), Vec2(2, 2));
    scene.frame(kFrame);
    // One frame is 1/64 s of a 0.5 s tween, a share of 1/32 on the way from 2 to 3. If the new
    // tween had also been stepped in the frame that created it, the share would be 2/32.
    EXPECT_FLOAT_EQ(panel.localScale().x, 2.0f + 1.0f / 32) << "it first moves in the next frame";
    run(scene, 0.5f);
    EXPECT_EQ(panel.localScale(), Vec2(3, 3));
    EXPECT_EQ(done, (std::vector<int>{1, 2}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, ASetterCanKillItsOwnTweenAndStartOthers) {
    Scene scene;
    GameObject& slider = scene.createObject("slider");
    TweenManager& tweens = scene.tweens();
    // Plenty of new tweens from inside the setter, so the record pool has to grow while the
    // setter is still running.
    Tween self;
    std::vector<Tween> started;
    auto state = std::make_shared<int>(0);
    float value = 0.0f;
    // The setter holds self by reference, so it sees the handle assigned by this statement. It
    // also holds a copy of the shared pointer, which makes the lifetime of the captures visible
    // through the use count.
    self = tweens.tweenFloat(
        slider, [&] { return value; },
        [&, state](float v) {
            value = v;
            // At linear ease the value reaches exactly 0.25 on the 16th frame. The kill happens
            // then, and as no later write arrives, the block below runs once.
            if (v < 0.25f) return;
            self.kill();
            for (int i = 0; i < 200; ++i)
                started.push_back(tweens.scale(slider, 2.0f, 1.0f).setEase(Ease::Linear));
            ++*state;  // the capture must still be alive after killing the own tween
        },
        1.0f, 1.0f);
    self.setEase(Ease::Linear);
    run(scene, 0.5f);
    EXPECT_EQ(*state, 1);
    EXPECT_FALSE(self.isActive());
    EXPECT_EQ(state.use_count(), 1) << "a killed tween lets go of its captures";
    ASSERT_EQ(started.size(), 200u);
    EXPECT_TRUE(
        std::all_of(started.begin(), started.end(), [](const Tween& t) { return t.isActive(); }));
    run(scene, 2.0f);
    EXPECT_EQ(slider.localScale(), Vec2(2, 2));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST(Tween, ACallbackCanKillATweenStillWaitingInTheSameFrame) {
    Scene scene;
    GameObject& obj = scene.createObject("obj");
    Holder later;
    Tween second;
    // Holds second by reference, as it is assigned only on the next line. Both tweens end on the
    // 16th frame, and the one made first is stepped first, so its callback reaches the other
    // before its last update.
    scene.tweens().scale(obj, 2.0f, 0.25f).onComplete([&] { second.kill(); });
    second = tweenHolder(scene, obj, later, 1.0f, 0.25f);
    run(scene, 0.5f);
    EXPECT_FALSE(second.isActive());
    EXPECT_LT(later.value, 1.0f) << "killed before its own final update";
}

// Rotation shake ------------------------------------------------------------------------------

TEST(Tween, AShakeSwingsAroundAndEndsAtTheOriginalRotation) {
    Scene scene;
    GameObject& button = scene.createObject("gene_btn");
    button.setLocalRotation(30.0f);
    scene.clock().timeScale = 0.0f;  // plays while paused
    bool completed = false;
    scene.tweens()
        .shakeRotation(button, 1.0f, 90.0f, 10, 90.0f, true)
        .setUpdateRealTime()
        .onComplete([&] { completed = true; });
    float widest = 0.0f;
    float lateWidest = 0.0f;
    for (int i = 0; i < 64; ++i) {
        scene.frame(kFrame);
        // Measures the distance from the resting angle of 30 degrees, not from 0, so that swings
        // to both sides count alike.
        const float swing = std::fabs(button.localRotation() - 30.0f);
        widest = std::max(widest, swing);
        // The last 16 of 64 frames, the final quarter of the shake.
        if (i >= 48) lateWidest = std::max(lateWidest, swing);
    }
    EXPECT_GT(widest, 10.0f);
    EXPECT_LE(widest, 90.0f);
    EXPECT_LT(lateWidest, 0.3f * 90.0f) << "the kicks fade out";
    EXPECT_TRUE(completed);
    // Compared exactly: the shake has to put the stored angle back, as leftover rounding would add
    // up over repeated shakes.
    EXPECT_EQ(button.localRotation(), 30.0f);
}

TEST(Tween, AShakeOverARunningShakeStillEndsAtTheOriginalRotation) {
    Scene scene;
    GameObject& stamp = scene.createObject("ok");
    stamp.setLocalRotation(-15.0f);
    Tween first = scene.tweens().shakeRotation(stamp, 1.5f);
    run(scene, 0.3f);
    // Makes sure the first shake is caught away from rest. If the second took the current angle as
    // its resting angle, the stamp would stay crooked; it has to end at the first one's -15.
    ASSERT_NE(stamp.localRotation(), -15.0f);
    scene.tweens().shakeRotation(stamp, 1.0f);
    EXPECT_FALSE(first.isActive());
    run(scene, 1.0f);
    EXPECT_EQ(stamp.localRotation(), -15.0f);
}

// Colours -------------------------------------------------------------------------------------

TEST(Tween, ColourTweensBlendEveryChannel) {
    Scene scene;
    GameObject& owner = scene.createObject("meat");
    Color colour = Color{0, 1, 0, 1};
    scene.tweens()
        .tweenColor(
            owner, [&] { return colour; }, [&](Color c) { colour = c; }, Color{0, 0, 1, 0.5f}, 1.0f)
        .setEase(Ease::Linear);
    run(scene, 0.25f);
    // A quarter of the way from opaque green to half-transparent blue: green falls to 0.75, blue
    // rises to 0.25, and alpha goes from 1 to 1 - 0.25 * 0.5 = 0.875.
    EXPECT_FLOAT_EQ(colour.r, 0.0f);
    EXPECT_FLOAT_EQ(colour.g, 0.75f);
    EXPECT_FLOAT_EQ(colour.b, 0.25f);
    EXPECT_FLOAT_EQ(colour.a, 0.875f);
}

TEST(Tween, AFromValueOfAnotherTypeIsIgnored) {
    Scene scene;
    GameObject& obj = scene.createObject("panel");
    // A scale tween works on a Vec2, so a float start value does not fit and is dropped. The tween
    // then runs from the current scale of 1 and is at 1.5 halfway; a start of 0.5 would have given
    // 1.25.
    scene.tweens().scale(obj, 2.0f, 1.0f).from(0.5f).setEase(Ease::Linear);
    EXPECT_EQ(obj.localScale(), Vec2(1, 1));
    run(scene, 0.5f);
    EXPECT_FLOAT_EQ(obj.localScale().x, 1.5f);
}
