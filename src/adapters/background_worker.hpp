#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "adapters/stop_token.hpp"

namespace adapters {

// One thread that runs jobs in order, for the network calls the main thread must never
// wait on. The thread starts with the first job. Destroying the worker asks the running
// job to stop (through its stop token), drops the queued ones and joins.
class BackgroundWorker {
  public:
    using Job = std::function<void(StopToken)>;

    explicit BackgroundWorker(std::size_t maxQueued = 64) : maxQueued_(maxQueued) {}
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // False (the job is dropped) when too many are waiting already.
    bool post(Job job);
    // Jobs queued or running.
    std::size_t pending() const;
    // Read by work that ends elsewhere (a browser's fetch): asked to stop with the worker.
    StopToken stopToken() const { return stop_.get_token(); }

  private:
    void run();

    const std::size_t maxQueued_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    std::size_t running_ = 0;
    StopSource stop_;
    bool stopping_ = false;  // under the mutex, so a sleeping thread cannot miss it
    std::thread thread_;
};

}  // namespace adapters
