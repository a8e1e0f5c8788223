/*
 * Steps a scene by hand and checks when coroutine routines on a component are resumed, for waits
 * on game time, real time, fixed steps and frames. A test starts one or more endless loops, calls
 * Scene::frame with chosen durations, and compares the counters the loops raise after each wait.
 * Both clocks advance by those durations, so the results do not depend on how fast the test runs.
 * The later tests cover stopping, repeated calls, and keeping the beat when frames and waits do
 * not line up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.hpp"
#include "engine/scene.hpp"

using namespace engine;

namespace {

// The endless loops each raise a counter of their own, so several can run on one component without
// mixing their counts. Only frames is shared, by frameLoop and stopsItself, which no test runs
// together.
struct Ticker : Component {
    int seconds = 0;
    int realSeconds = 0;
    int fast = 0;
    int gameTicks = 0;
    int realTicks = 0;
    int fixedSteps = 0;
    int frames = 0;
    // Waits before it counts, so starting the routine adds nothing by itself. The loop has no exit
    // and ends only when its component drops it.
    Routine gameLoop() {
        for (;;) {
            co_await waitSeconds(0.5f);
            ++gameTicks;
        }
    }
    Routine everySecond() {
        for (;;) {
            co_await waitSeconds(1.0f);
            ++seconds;
        }
    }
    Routine everyRealSecond() {
        for (;;) {
            co_await waitRealSeconds(1.0f);
            ++realSeconds;
        }
    }
    // The interval is taken by value, so the coroutine keeps its own copy across suspensions.
    Routine faster(float interval) {
        for (;;) {
            co_await waitSeconds(interval);
            ++fast;
        }
    }
    Routine realLoop() {
        for (;;) {
            co_await waitRealSeconds(0.5f);
            ++realTicks;
        }
    }
    Routine fixedLoop() {
        for (;;) {
            co_await nextFixedStep();
            ++fixedSteps;
        }
    }
    Routine frameLoop() {
        for (;;) {
            co_await nextFrame();
            ++frames;
        }
    }
    // Stops itself while it is running, so its coroutine state has to outlive the call to
    // stopAllRoutines. The first increment still happens; the second never does, because nothing
    // resumes the routine after the next wait.
    Routine stopsItself() {
        co_await nextFrame();
        stopAllRoutines();
        ++frames;  // still runs to the next suspension point safely
        co_await nextFrame();
        ++frames;
    }
};

// Steps whole frames at 60 per second. Adding 0.5 before the cast rounds to the nearest count, so
// a product that falls just under a whole number does not lose a frame: 0.9 gives 54.
void run(Scene& scene, float seconds) {
    const int n = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < n; ++i) scene.frame(1.0f / 60);
}

}  // namespace

TEST(Routines, GameTimeWaitsStandStillWhilePausedAndRealTimeWaitsGoOn) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    t.startRoutine(t.gameLoop());
    t.startRoutine(t.realLoop());
    run(scene, 2.0f);
    EXPECT_EQ(t.gameTicks, 4);
    EXPECT_EQ(t.realTicks, 4);
    scene.clock().timeScale = 0.0f;
    run(scene, 2.0f);
    EXPECT_EQ(t.gameTicks, 4) << "paused game time";
    EXPECT_EQ(t.realTicks, 8);
    // One second of frames is now two seconds of game time, so four more half-second waits end and
    // the count goes from 4 to 8.
    scene.clock().timeScale = 2.0f;
    run(scene, 1.0f);
    EXPECT_EQ(t.gameTicks, 8) << "double speed";
}

TEST(Routines, FixedStepsRunAtFiftyHertzAndNotAtAllWhilePaused) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    t.startRoutine(t.fixedLoop());
    t.startRoutine(t.frameLoop());
    run(scene, 1.0f);
    // Steps of 1/50 s do not line up with frames of 1/60 s, so the count may be one off after a
    // second.
    EXPECT_NEAR(t.fixedSteps, 50, 1);
    EXPECT_EQ(t.frames, 60);
    scene.clock().timeScale = 0.0f;
    run(scene, 1.0f);
    EXPECT_NEAR(t.fixedSteps, 50, 1);
    EXPECT_EQ(t.frames, 120);
}

TEST(Routines, AStallDoesNotBurstCatchUpSteps) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    t.startRoutine(t.fixedLoop());
    // Uncapped, 5 s would mean 250 fixed steps. A third of a second holds 16 whole steps at 50 per
    // second, and 17 leaves room for one more at the edge.
    scene.frame(5.0f);
    EXPECT_LE(t.fixedSteps, 17) << "a frame counts at most a third of a second of game time";
}

TEST(Routines, StopWhenTheComponentIsDisabledOrItsObjectDeactivated) {
    Scene scene;
    GameObject& obj = scene.createObject("t");
    auto& t = obj.add<Ticker>();
    t.startRoutine(t.frameLoop());
    run(scene, 0.1f);
    const int seen = t.frames;
    // Deactivating drops the routines for good instead of suspending them, so activating the
    // object again does not bring the loop back. It has to be started anew.
    obj.setActive(false);
    obj.setActive(true);
    run(scene, 0.1f);
    EXPECT_EQ(t.frames, seen);
    EXPECT_FALSE(t.hasRoutines());
    t.startRoutine(t.frameLoop());
    // The routines are gone as soon as the component is disabled, with no frame in between.
    t.setEnabled(false);
    EXPECT_FALSE(t.hasRoutines());
    EXPECT_EQ(t.startRoutine(t.frameLoop()), 0u) << "a disabled component starts nothing";
}

TEST(Routines, ARoutineMayStopItsOwnComponentsRoutines) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    t.startRoutine(t.stopsItself());
    // Twelve frames are far more than the routine's two waits need, so a count of 1 shows that it
    // was not resumed after the stop.
    run(scene, 0.2f);
    EXPECT_EQ(t.frames, 1);
    EXPECT_FALSE(t.hasRoutines());
}

TEST(Routines, InvokeRepeatingWaitsItsDelayThenRepeats) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    int calls = 0;
    // The lambda refers to the local counter, so the scene may only be stepped while that counter
    // is in scope.
    t.invokeRepeating([&] { ++calls; }, 1.0f, 0.25f);
    run(scene, 0.9f);
    EXPECT_EQ(calls, 0);
    run(scene, 0.6f);  // 1.0, 1.25 and 1.5 (within a frame)
    EXPECT_GE(calls, 2);
    EXPECT_LE(calls, 3);
}

TEST(Routines, ARepeatingWaitKeepsItsBeatWhateverTheFrameRate) {
    struct Case {
        const char* what;
        std::vector<float> frames;  // repeated in turn
    };
    const Case cases[] = {
        {"60 fps", {1.0f / 60}},
        {"45 fps", {1.0f / 45}},
        {"0.03 s frames", {0.03f}},
        {"a jittery frame rate", {0.012f, 0.041f, 0.019f, 0.033f, 0.027f, 0.05f, 0.016f}},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto& t = scene.createObject("t").add<Ticker>();
        t.startRoutine(t.everySecond());
        t.startRoutine(t.everyRealSecond());
        // Five minutes and a half frame, so the last beat is not a rounding matter.
        for (std::size_t i = 0; scene.clock().time < 300.01; ++i)
            scene.frame(c.frames[i % c.frames.size()]);
        // If each wait began at the frame that ended the last one, frames of 0.03 s would need 34
        // frames, or 1.02 s, for each beat and reach only 294.
        EXPECT_EQ(t.seconds, 300) << c.what << ": the overshoot of each wait is carried";
        EXPECT_EQ(t.realSeconds, 300) << c.what << " on the real clock too";
    }
}

TEST(Routines, AWaitShorterThanAFrameBuildsNoBacklog) {
    Scene scene;
    auto& t = scene.createObject("t").add<Ticker>();
    t.startRoutine(t.faster(0.01f));
    // Ten waits of 0.01 s fit into each of these frames, yet the loop is resumed once in each.
    for (int i = 0; i < 10; ++i) scene.frame(0.1f);
    EXPECT_EQ(t.fast, 10) << "once a frame at most";
    // Faster frames keep the beat from now on and do not make up the slow second.
    for (int i = 0; i < 100; ++i) scene.frame(0.001f);
    // The hundred short frames add 0.1 s, room for ten more waits, give or take one for where the
    // beat falls.
    EXPECT_NEAR(t.fast, 20, 1);
}

// The frame resumes only components that ever held routines; one that starts its first in
// the middle of a frame is resumed in that frame as before, and from then on every frame.
TEST(Routines, AFirstRoutineStartedInAnUpdateIsResumedThatFrame) {
    struct Starter : Component {
        bool started = false;
        int resumed = 0;
        int frameOfFirstResume = -1;
        Routine afterNoTime() {
            for (;;) {
                // Even a wait of zero hands control back until the next frame; without that this
                // loop would never return.
                co_await waitSeconds(0.0f);
                if (resumed++ == 0)
                    frameOfFirstResume = static_cast<int>(scene().clock().frameCount);
            }
        }
        void update() override {
            // update runs every frame, so without this guard each frame would start another
            // routine and inflate the count.
            if (started) return;
            started = true;
            startRoutine(afterNoTime());
        }
    };
    Scene scene;
    Starter& starter = scene.createObject("starter").add<Starter>();
    scene.frame(1.0f / 60);
    EXPECT_EQ(starter.frameOfFirstResume, 1);
    run(scene, 1.0f);
    // One resumption in the first frame plus one in each of the 60 that follow.
    EXPECT_EQ(starter.resumed, 61);
}
