#include "adapters/analytics.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <nlohmann/json.hpp>

#include "adapters/file_io.hpp"
#include "adapters/http.hpp"
#include "adapters/paths.hpp"
#include "engine/log.hpp"

namespace adapters {

using nlohmann::json;

namespace {

std::string utcNowText() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

Analytics::Analytics(AnalyticsSettings settings) : settings_(std::move(settings)) {
    if (settings_.file.empty()) settings_.file = dataFile(kAnalyticsFileName);
    // Opened here, at start-up, not inside the first level-up's frame.
    openLog();
}

Analytics::~Analytics() {
    if (log_ >= 0) ::close(log_);
}

void Analytics::openLog() {
    log_ = openForAppend(settings_.file);
    struct stat info {};
    logBytes_ = log_ >= 0 && ::fstat(log_, &info) == 0 ? static_cast<std::size_t>(info.st_size) : 0;
}

// The log stays open between events: opening it anew cost a level-up's frame more than the
// event itself. A failed append closes it, so the next event tries afresh.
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

void Analytics::logEvent(std::string_view name, const EventParams& params) {
    json values = json::object();
    for (const auto& [key, value] : params) {
        std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    }
    const json event = {{"event", name}, {"params", std::move(values)}, {"time", utcNowText()}};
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

}  // namespace adapters
