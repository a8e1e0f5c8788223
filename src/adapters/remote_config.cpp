/*
 * Fetches integer settings over HTTP and hands them to listeners from poll(). A fetch is counted,
 * sent through the worker, and its response turned into an answer where it arrives: the service's
 * values, else the cached ones, else none. Finished answers wait in arrived_ until poll() takes
 * them. The mutex guards that list and the count, and is held neither while sending nor while
 * listeners run.
 */
#include "adapters/remote_config.hpp"

#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>

#include "adapters/file_io.hpp"
#include "adapters/http.hpp"
#include "adapters/paths.hpp"
#include "engine/log.hpp"

namespace adapters {

using nlohmann::json;

namespace {

// The unsigned test comes first because is_number_integer is also true for unsigned values. true
// gives 1 and "12" gives 12, while 1.5 and "12abc" give nothing: from_chars must use up the whole
// text.
std::optional<std::int64_t> integerValue(const json& value) {
    // Beyond the 64-bit range an unsigned value would wrap into another number.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (value.is_number_integer()) return value.get<std::int64_t>();
    if (value.is_boolean()) return value.get<bool>() ? 1 : 0;
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::int64_t parsed = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (error == std::errc() && end == text.data() + text.size()) return parsed;
    }
    return std::nullopt;
}

// Nothing when the text is not a JSON object; values that are not integers are left out.
std::optional<std::map<std::string, std::int64_t, std::less<>>> parseValues(std::string_view text) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded() || !document.is_object()) return std::nullopt;
    std::map<std::string, std::int64_t, std::less<>> values;
    for (const auto& [key, value] : document.items()) {
        if (const auto integer = integerValue(value)) values.emplace(key, *integer);
    }
    return values;
}

}  // namespace

int RemoteAnswer::getInt(std::string_view key, int fallback) const {
    const auto found = values.find(key);
    if (found == values.end()) return fallback;
    // Cutting the high bits off would turn 4294967297 into 1, a switch turned on.
    if (found->second < std::numeric_limits<int>::min() ||
        found->second > std::numeric_limits<int>::max()) {
        engine::log().warn("remote config: \"{}\" = {} is out of range; using {}", key,
                           found->second, fallback);
        return fallback;
    }
    return static_cast<int>(found->second);
}

RemoteConfig::RemoteConfig(RemoteConfigSettings settings)
    : settings_([&] {
          if (settings.cacheFile.empty()) settings.cacheFile = dataFile(kRemoteConfigCacheName);
          return std::move(settings);
      }()) {}

void RemoteConfig::fetch(Listener listener) {
    std::unique_lock lock(mutex_);
    // Counted before sending, so pending() already includes a fetch whose answer arrives at once.
    ++asked_;
    if (settings_.url.empty()) {
        arrived_.emplace_back(std::move(listener), RemoteAnswer{});
        return;
    }
    // The handler below locks the same mutex, and in a browser a refused address runs it inside
    // httpSendLater; holding the lock here would deadlock.
    lock.unlock();
    HttpRequest request;
    request.url = settings_.url;
    request.timeout = settings_.timeout;
    const bool queued =
        httpSendLater(worker_, std::move(request),
                      [this, listener = std::move(listener)](const HttpResponse& response) {
                          RemoteAnswer answer = answerFrom(response);
                          const std::lock_guard arrivedLock(mutex_);
                          arrived_.emplace_back(listener, std::move(answer));
                      });
    if (!queued) {
        lock.lock();
        // The handler will not run for a dropped fetch, so its count is taken back and its
        // listener is never called.
        --asked_;
        engine::log().warn("remote config: too many fetches waiting, this one is dropped");
    }
}

int RemoteConfig::poll() {
    std::vector<std::pair<Listener, RemoteAnswer>> arrived;
    {
        const std::lock_guard lock(mutex_);
        // Taking the list out under the lock and calling the listeners after it lets a listener
        // call fetch() or pending(). An answer that arrives meanwhile waits for the next poll.
        arrived.swap(arrived_);
        asked_ -= static_cast<int>(arrived.size());
    }
    for (const auto& [listener, answer] : arrived) {
        // An empty std::function would throw when called; its answer still counts as delivered.
        if (listener) listener(answer);
    }
    return static_cast<int>(arrived.size());
}

int RemoteConfig::pending() const {
    const std::lock_guard lock(mutex_);
    return asked_;
}

// Runs where the response arrives (the worker's thread); it touches only the settings and
// the cache file.
RemoteAnswer RemoteConfig::answerFrom(const HttpResponse& response) const {
    if (response.ok) {
        if (auto values = parseValues(response.body)) {
            // The cache keeps what the service said, in the service's own words.
            writeFileAtomic(settings_.cacheFile, json(*values).dump());
            return {ConfigOrigin::remote, std::move(*values)};
        }
        engine::log().warn("remote config: the answer of {} is not a JSON object", settings_.url);
    } else {
        engine::log().info("remote config: {} not reached ({})", settings_.url, response.error);
    }
    // Reached when the exchange failed and also when a 2xx answer was not a JSON object; neither
    // touches the cache, so the last good values remain.
    const FileRead cached = readWholeFile(settings_.cacheFile);
    if (cached.status == FileRead::Status::ok) {
        if (auto values = parseValues(cached.bytes))
            return {ConfigOrigin::cached, std::move(*values)};
        engine::log().warn("remote config: cache {} is damaged", settings_.cacheFile.string());
    }
    // No usable cache either: the origin is defaults and the map is empty, so getInt returns the
    // caller's fallback.
    return {};
}

}  // namespace adapters
