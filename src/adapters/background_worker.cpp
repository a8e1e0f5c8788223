/*
 * Where threads are available, runs posted jobs one at a time, in order, on a single thread.
 * post() queues a job and wakes run(), which takes it out under the mutex but calls it unlocked,
 * so others can post meanwhile. The destructor ends that loop.
 */
#include "adapters/background_worker.hpp"

#include <exception>

#include "engine/log.hpp"
#include "engine/threads.hpp"

namespace adapters {

BackgroundWorker::~BackgroundWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        stop_.request_stop();
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool BackgroundWorker::post(Job job) {
    if (!engine::kThreadsAvailable) {
        // A page without threads has no work that blocks (its HTTP is the browser's fetch):
        // what comes is done at once.
        job(stop_.get_token());
        return true;
    }
    {
        const std::lock_guard lock(mutex_);
        if (queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(job));
        // Checked under the lock, so two first posts cannot both start a thread.
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
    return true;
}

std::size_t BackgroundWorker::pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void BackgroundWorker::run() {
    const StopToken stop = stop_.get_token();
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            // Tested before the queue is touched, so jobs still waiting at shutdown are dropped.
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Counted in the same locked step as the pop, so pending() never misses a job between
            // the two.
            ++running_;
        }
        try {
            job(stop);
        } catch (const std::exception& error) {
            engine::log().error("background job failed: {}", error.what());
        }
        const std::lock_guard lock(mutex_);
        --running_;
    }
}

}  // namespace adapters
