#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <initializer_list>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "adapters/background_worker.hpp"

namespace adapters {

// A field's value as the caller hands it over; text is copied before logEvent returns.
using EventValue = std::variant<std::int64_t, double, std::string_view>;
struct EventField {
    std::string_view key;
    EventValue value;
};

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
//
// A level-up logs its event inside a frame, so logEvent only copies the event into a kept
// ring of records (their strings keep their room) and returns: no heap, no file. A writer
// thread turns the records into JSON, in order, appends them and hands the posts on. The
// event's time is the moment it was logged. Without threads (a browser page) the event is
// written at once. Destroying the object writes what is still waiting.
class Analytics {
  public:
    static constexpr std::size_t kMaxLogBytes = 1024 * 1024;
    // Events the frame may log before the writer has caught up; one more waits for room.
    static constexpr std::size_t kKeptEvents = 64;

    explicit Analytics(AnalyticsSettings settings = {});
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void logEvent(std::string_view name, std::initializer_list<EventField> fields = {});

    // Returns once every event logged so far is in the file (and its post is queued).
    void flush();
    // Events not yet written, and posts queued or running.
    std::size_t pendingPosts() const;
    const std::filesystem::path& file() const { return settings_.file; }

  private:
    struct KeptField {
        std::string key;
        EventValue value;  // a text is in `text` (the view itself is left empty)
        std::string text;
    };
    struct Record {
        std::string name;
        std::vector<KeptField> fields;  // the first `fieldCount` are this event's
        std::size_t fieldCount = 0;
        std::time_t time = 0;
    };

    static void fill(Record& record, std::string_view name,
                     std::initializer_list<EventField> fields);
    void write(const Record& record);
    void runWriter();
    void openLog();
    void append(const std::string& line);

    AnalyticsSettings settings_;
    int log_ = -1;              // the open log file, or -1 (the writer's alone)
    std::size_t logBytes_ = 0;  // its size

    // The ring: records [head_, head_ + waiting_) are the writer's, the others the caller's.
    std::vector<Record> ring_;
    std::size_t head_ = 0;
    std::size_t waiting_ = 0;
    bool stopping_ = false;
    mutable std::mutex mutex_;
    std::condition_variable changed_;

    BackgroundWorker worker_;  // the posts
    std::thread writer_;
};

}  // namespace adapters
