#include "adapters/analytics.hpp"

#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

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
    log_.open(settings_.file, std::ios::app | std::ios::binary);
}

void Analytics::logEvent(std::string_view name, const EventParams& params) {
    json values = json::object();
    for (const auto& [key, value] : params) {
        std::visit([&, &k = key](const auto& v) { values[k] = v; }, value);
    }
    const json event = {{"event", name}, {"params", std::move(values)}, {"time", utcNowText()}};
    // A stray byte in a name must not cost the event, nor throw at the caller.
    std::string line = event.dump(-1, ' ', false, json::error_handler_t::replace);

    // The log stays open between events: opening it anew cost a level-up's frame more
    // than the event itself. A failed append closes it, so the next event tries afresh.
    if (!log_.is_open()) log_.open(settings_.file, std::ios::app | std::ios::binary);
    log_ << line << '\n';
    log_.flush();
    if (!log_) {
        engine::log().warn("analytics: cannot append to {}", settings_.file.string());
        log_.close();  // reopening clears the failure
    }

    if (settings_.url.empty()) return;
    HttpRequest request{settings_.url, std::move(line), "application/json", settings_.timeout};
    const bool queued =
        httpSendLater(worker_, std::move(request), [](const HttpResponse& response) {
            if (!response.ok) engine::log().debug("analytics: post failed ({})", response.error);
        });
    if (!queued) engine::log().debug("analytics: too many posts waiting, one dropped");
}

}  // namespace adapters
