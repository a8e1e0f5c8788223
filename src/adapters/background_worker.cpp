/*
 * Runs posted jobs one after another on a thread that the first post creates. One mutex guards the
 * queue and the running count, but a job runs without it, so post and pending never wait for a job
 * to finish.
 */
#include "adapters/background_worker.hpp"

#include <exception>

#include "engine/log.hpp"

namespace adapters {

BackgroundWorker::~BackgroundWorker() {
    if (!thread_.joinable()) return;
    thread_.request_stop();
    thread_.join();
}

bool BackgroundWorker::post(Job job) {
    {
        const std::lock_guard lock(mutex_);
        if (queue_.size() >= maxQueued_) return false;
        queue_.push_back(std::move(job));
        if (!thread_.joinable()) {
            thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
        }
    }
    wake_.notify_one();
    return true;
}

std::size_t BackgroundWorker::pending() const {
    const std::lock_guard lock(mutex_);
    return queue_.size() + running_;
}

void BackgroundWorker::run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            if (!wake_.wait(lock, stop, [this] { return !queue_.empty(); })) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Counted under the same lock that takes the job off the queue, so pending() never
            // misses it in between.
            ++running_;
        }
        // An exception that left the thread function would end the program.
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
