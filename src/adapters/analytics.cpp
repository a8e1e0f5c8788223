#include "adapters/analytics.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>

#include "adapters/file_io.hpp"
#include "adapters/http.hpp"
#include "adapters/paths.hpp"
#include "engine/log.hpp"
#include "engine/threads.hpp"

namespace adapters {

using nlohmann::json;

namespace {

// Room each kept record starts with: the game's events fit, so logging them never grows a
// string; a longer one grows its record once, and the record keeps that room.
constexpr std::size_t kNameRoom = 48;
constexpr std::size_t kFieldsRoom = 4;
constexpr std::size_t kKeyRoom = 32;
constexpr std::size_t kTextRoom = 32;

std::string utcText(std::time_t time) {
    std::tm utc{};
    gmtime_r(&time, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

Analytics::Analytics(AnalyticsSettings settings)
    : settings_(std::move(settings)), ring_(kKeptEvents) {
    if (settings_.file.empty()) settings_.file = dataFile(kAnalyticsFileName);
    for (Record& record : ring_) {
        record.name.reserve(kNameRoom);
        record.fields.resize(kFieldsRoom);
        for (KeptField& field : record.fields) {
            field.key.reserve(kKeyRoom);
            field.text.reserve(kTextRoom);
        }
    }
    // Opened here, at start-up, not inside the first level-up's frame.
    openLog();
    if (engine::kThreadsAvailable) writer_ = std::thread([this] { runWriter(); });
}

Analytics::~Analytics() {
    if (writer_.joinable()) {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        writer_.join();  // it writes what is still waiting first
    }
    if (log_ >= 0) ::close(log_);
}

void Analytics::fill(Record& record, std::string_view name,
                     std::initializer_list<EventField> fields) {
    record.name.assign(name);
    if (record.fields.size() < fields.size()) record.fields.resize(fields.size());
    std::size_t i = 0;
    for (const EventField& field : fields) {
        KeptField& kept = record.fields[i++];
        kept.key.assign(field.key);
        kept.value = field.value;
        if (const auto* text = std::get_if<std::string_view>(&field.value)) {
            kept.text.assign(*text);
            kept.value = std::string_view{};
        }
    }
    record.fieldCount = fields.size();
    record.time = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

void Analytics::logEvent(std::string_view name, std::initializer_list<EventField> fields) {
    if (!writer_.joinable()) {
        // No thread to hand it to: written at once, through the first record.
        fill(ring_.front(), name, fields);
        write(ring_.front());
        return;
    }
    std::unique_lock lock(mutex_);
    // Only a burst of events faster than a file append waits here.
    changed_.wait(lock, [this] { return waiting_ < ring_.size(); });
    Record& record = ring_[(head_ + waiting_) % ring_.size()];
    lock.unlock();
    // The slot past the writer's records is the caller's alone until it is counted.
    fill(record, name, fields);
    lock.lock();
    ++waiting_;
    lock.unlock();
    changed_.notify_all();
}

void Analytics::flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_ == 0; });
}

std::size_t Analytics::pendingPosts() const {
    std::size_t waiting = 0;
    {
        const std::lock_guard lock(mutex_);
        waiting = waiting_;
    }
    return waiting + worker_.pending();
}

void Analytics::runWriter() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || waiting_ > 0; });
        if (waiting_ == 0) return;  // stopping, and nothing is left to write
        const Record& record = ring_[head_];
        lock.unlock();
        write(record);
        lock.lock();
        head_ = (head_ + 1) % ring_.size();
        --waiting_;
        changed_.notify_all();
    }
}

void Analytics::write(const Record& record) {
    json values = json::object();
    for (std::size_t i = 0; i < record.fieldCount; ++i) {
        const KeptField& field = record.fields[i];
        if (std::holds_alternative<std::string_view>(field.value))
            values[field.key] = field.text;
        else
            std::visit([&](const auto& v) { values[field.key] = v; }, field.value);
    }
    const json event = {
        {"event", record.name}, {"params", std::move(values)}, {"time", utcText(record.time)}};
    // A stray byte in a name must not cost the event, nor throw at the caller.
    std::string line = event.dump(-1, ' ', false, json::error_handler_t::replace);
    append(line + '\n');

    if (settings_.url.empty()) return;
    HttpRequest request{settings_.url, std::move(line), "application/json", settings_.timeout};
    const bool queued =
        httpSendLater(worker_, std::move(request), [](const HttpResponse& response) {
            if (!response.ok) engine::log().debug("analytics: post failed ({})", response.error);
        });
    if (!queued) engine::log().debug("analytics: too many posts waiting, one dropped");
}

void Analytics::openLog() {
    log_ = openForAppend(settings_.file);
    struct stat info {};
    logBytes_ = log_ >= 0 && ::fstat(log_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// The log stays open between events: opening it anew cost more than the event itself. A
// failed append closes it, so the next event tries afresh.
void Analytics::append(const std::string& line) {
    if (log_ >= 0 && logBytes_ > 0 && logBytes_ + line.size() > kMaxLogBytes) {
        ::close(log_);
        log_ = -1;
        std::filesystem::path older = settings_.file;
        older += ".1";
        std::error_code error;
        std::filesystem::rename(settings_.file, older, error);
        if (error)
            engine::log().warn("analytics: cannot move {} aside: {}", settings_.file.string(),
                               error.message());
    }
    if (log_ < 0) openLog();
    if (log_ < 0) engine::log().warn("analytics: cannot append to {}", settings_.file.string());
    std::string_view rest = line;
    while (log_ >= 0 && !rest.empty()) {
        const ssize_t written = ::write(log_, rest.data(), rest.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            engine::log().warn("analytics: cannot append to {}", settings_.file.string());
            ::close(log_);
            log_ = -1;
            return;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
        logBytes_ += static_cast<std::size_t>(written);
    }
}

}  // namespace adapters
