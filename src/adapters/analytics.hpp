#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "adapters/background_worker.hpp"

namespace adapters {

using EventValue = std::variant<std::int64_t, double, std::string>;
using EventParams = std::map<std::string, EventValue, std::less<>>;

struct AnalyticsSettings {
    std::filesystem::path file;  // empty: the analytics log of the data folder
    std::string url;             // empty: events stay in the file
    std::chrono::milliseconds timeout{5000};
};

// Progress events, fire and forget. Each event is appended to the log file as one JSON
// line, {"event": name, "params": {...}, "time": "2024-05-01T09:30:00Z"}, and, with an
// address, posted as that same JSON in the background. No failure reaches the caller.
// Past kMaxLogBytes the file moves to "<file>.1" (replacing the one before) and a new one
// starts, so a device never holds more than about twice that.
class Analytics {
  public:
    static constexpr std::size_t kMaxLogBytes = 1024 * 1024;

    explicit Analytics(AnalyticsSettings settings = {});
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void logEvent(std::string_view name, const EventParams& params = {});

    // Posts queued or running.
    std::size_t pendingPosts() const { return worker_.pending(); }
    const std::filesystem::path& file() const { return settings_.file; }

  private:
    void openLog();
    void append(const std::string& line);

    AnalyticsSettings settings_;
    int log_ = -1;              // the open log file, or -1
    std::size_t logBytes_ = 0;  // its size
    BackgroundWorker worker_;
};

}  // namespace adapters
