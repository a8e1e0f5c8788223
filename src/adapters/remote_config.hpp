#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "adapters/background_worker.hpp"
#include "adapters/http.hpp"

namespace adapters {

// Where the values of an answer came from. Only a remote answer says what the service
// wants now; cached and default answers stand in when it cannot be asked.
enum class ConfigOrigin { remote, cached, defaults };

struct RemoteAnswer {
    ConfigOrigin origin = ConfigOrigin::defaults;
    std::map<std::string, std::int64_t, std::less<>> values;

    // `fallback` when the key is absent or its value does not fit an int.
    int getInt(std::string_view key, int fallback = 0) const;
};

struct RemoteConfigSettings {
    // The service answers a GET with one JSON object of integer values, e.g.
    // {"halloween_event": 1, "ddd": 0} (integers written as text are accepted too).
    // Empty: no service, every answer is the default one.
    std::string url;
    std::chrono::milliseconds timeout{3000};
    std::filesystem::path cacheFile;  // empty: the cache file of the data folder
};

// Asks the remote configuration service off the main thread. The answer is handed to
// the listener on the main thread, inside poll(), which the game calls every frame:
//
//     config.fetch([](const RemoteAnswer& answer) { applyRemoteSettings(answer); });
//     ...each frame: config.poll();
//
// The last remote answer is kept on disk and served, marked cached, when the service
// cannot be reached in time.
class RemoteConfig {
  public:
    using Listener = std::function<void(const RemoteAnswer&)>;

    explicit RemoteConfig(RemoteConfigSettings settings = {});
    // Abandons a fetch still running; its listener is never called.
    ~RemoteConfig() = default;

    // Returns at once. Without an address the default answer is ready straight away
    // (delivered by the next poll, like every answer).
    void fetch(Listener listener);

    // Main thread: calls the listeners of the answers that have arrived. Returns how
    // many were delivered.
    int poll();

    // Fetches asked for whose answers poll() has not yet delivered.
    int pending() const;

  private:
    RemoteAnswer answerFrom(const HttpResponse& response) const;

    const RemoteConfigSettings settings_;
    mutable std::mutex mutex_;
    std::vector<std::pair<Listener, RemoteAnswer>> arrived_;
    int asked_ = 0;
    BackgroundWorker worker_;  // last: stopped first, before what its jobs touch
};

}  // namespace adapters
