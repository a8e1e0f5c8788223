#pragma once

#include <atomic>
#include <memory>

namespace adapters {

// A request to stop, asked by one side and read by the other (a worker's job, a network
// exchange). Our own small form of std::stop_source and std::stop_token, which the
// browser build's standard library lacks. A default token is never asked to stop.
class StopToken {
  public:
    StopToken() = default;
    bool stop_requested() const { return flag_ && flag_->load(std::memory_order_acquire); }

  private:
    friend class StopSource;
    explicit StopToken(std::shared_ptr<const std::atomic<bool>> flag) : flag_(std::move(flag)) {}
    std::shared_ptr<const std::atomic<bool>> flag_;
};

class StopSource {
  public:
    StopSource() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void request_stop() { flag_->store(true, std::memory_order_release); }
    bool stop_requested() const { return flag_->load(std::memory_order_acquire); }
    // Tokens stay valid after the source is gone, and then read as it last was.
    StopToken get_token() const { return StopToken(flag_); }

  private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

}  // namespace adapters
