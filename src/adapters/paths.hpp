#pragma once

#include <filesystem>
#include <string_view>

namespace adapters {

// The folder where the game keeps what must survive a restart: the save file, the
// preferences, the planned notifications, the analytics log. On desktop it is SDL's
// preference path; the host points it elsewhere for headless runs and tests.
std::filesystem::path dataFolder();
void setDataFolder(std::filesystem::path folder);
// Back to the platform's folder.
void resetDataFolder();

// A file of the data folder. The folder is created when missing, for the owner only.
std::filesystem::path dataFile(std::string_view name);

// File names inside the data folder, in one place so tests and tools agree.
inline constexpr std::string_view kSaveFileName = "encSaveData.es3";
inline constexpr std::string_view kPreferencesFileName = "preferences.json";
inline constexpr std::string_view kRemoteConfigCacheName = "remote_config.json";
inline constexpr std::string_view kNotificationsFileName = "notifications.json";
inline constexpr std::string_view kAnalyticsFileName = "analytics.jsonl";

}  // namespace adapters
