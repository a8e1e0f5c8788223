/*
 * Checks that the worker runs posted jobs one at a time on its own thread, limits how many wait,
 * and on destruction stops the running job and drops the rest. Jobs share flags with the test by
 * reference, so those are declared before the worker and outlive it. Tests wait for a flag or for
 * pending to reach zero before they rely on the worker's state.
 */
#include "adapters/background_worker.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "adapters/stop_token.hpp"

namespace adapters {
namespace {

using namespace std::chrono_literals;

// Waits (a bounded while) until `done` holds.
template <typename Done>
bool eventually(Done done) {
    // Gives up after 2000 sleeps of at least 1 ms, roughly two seconds or more; the last call
    // below still counts a condition met during the final sleep.
    for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(1ms);
    return done();
}

TEST(BackgroundWorker, RunsJobsInOrderOffTheCallingThread) {
    std::mutex mutex;
    std::vector<int> order;
    std::atomic<bool> offThread{true};
    const auto caller = std::this_thread::get_id();
    {
        BackgroundWorker worker;
        for (int i = 0; i < 5; ++i) {
            // The index is copied, as the loop has moved on by the time the job runs.
            ASSERT_TRUE(worker.post([&, i](StopToken) {
                if (std::this_thread::get_id() == caller) offThread = false;
                const std::lock_guard lock(mutex);
                order.push_back(i);
            }));
        }
        // Without this wait the destructor could drop jobs still queued.
        ASSERT_TRUE(eventually([&] { return worker.pending() == 0; }));
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(offThread);
}

// Going away asks the running job to stop, drops the ones waiting, and returns once the
// thread has ended.
TEST(BackgroundWorker, DestroyingItStopsTheRunningJobAndDropsTheQueue) {
    std::atomic<bool> started{false}, sawStop{false}, queuedRan{false};
    StopToken fetchToken;
    {
        BackgroundWorker worker;
        fetchToken = worker.stopToken();
        worker.post([&](StopToken stop) {
            started = true;
            while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
            // Seen as true after the block only because the destructor waits for this job to
            // finish.
            sawStop = true;
        });
        worker.post([&](StopToken) { queuedRan = true; });
        ASSERT_TRUE(eventually([&] { return started.load(); }));
        EXPECT_FALSE(fetchToken.stop_requested());
    }
    EXPECT_TRUE(sawStop);
    EXPECT_FALSE(queuedRan);
    EXPECT_TRUE(fetchToken.stop_requested()) << "a token outlives its worker, stopped";
}

TEST(BackgroundWorker, RefusesJobsBeyondItsQueue) {
    std::atomic<bool> release{false}, started{false};
    BackgroundWorker worker(2);
    // Also watches the stop token, so a failed assertion that returns early does not leave the
    // destructor waiting for release.
    ASSERT_TRUE(worker.post([&](StopToken stop) {
        started = true;
        while (!release && !stop.stop_requested()) std::this_thread::sleep_for(1ms);
    }));
    // The first job must have left the queue, or it could take one of the two waiting places.
    ASSERT_TRUE(eventually([&] { return started.load(); }));
    EXPECT_TRUE(worker.post([](StopToken) {}));
    EXPECT_TRUE(worker.post([](StopToken) {}));
    EXPECT_FALSE(worker.post([](StopToken) {})) << "two already wait";
    // Pending counts the running job too: one running plus two waiting.
    EXPECT_EQ(worker.pending(), 3u);
    release = true;
    EXPECT_TRUE(eventually([&] { return worker.pending() == 0; }));
}

TEST(StopToken, ADefaultTokenIsNeverStoppedAndASourceStopsItsTokens) {
    EXPECT_FALSE(StopToken().stop_requested());
    StopSource source;
    const StopToken a = source.get_token();
    EXPECT_FALSE(a.stop_requested());
    source.request_stop();
    EXPECT_TRUE(a.stop_requested());
    EXPECT_TRUE(source.get_token().stop_requested());
}

}  // namespace
}  // namespace adapters
