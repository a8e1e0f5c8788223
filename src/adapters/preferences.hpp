#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "adapters/typed_entries.hpp"

namespace adapters {

inline constexpr std::string_view kPreferencesFormat = "squid-preferences";

// The small store of player settings, one-time flags and timestamps: integers, floats
// and strings by key. Every change reaches the file at once (atomically), so nothing
// needs a save step. The file is plain JSON in the layout of typed_entries.hpp.
class Preferences {
  public:
    // Reads the file; a damaged one is moved aside and logged, and every key reads its
    // default. An empty path means the preference file of the data folder.
    explicit Preferences(std::filesystem::path file = {});

    // A key stored under another type reads as its default.
    std::int32_t getInt(std::string_view key, std::int32_t fallback = 0) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    bool hasKey(std::string_view key) const;

    // False (and nothing changed) when the file cannot be written or the text is not UTF-8.
    // A key set to the value it holds leaves the file alone.
    bool setInt(std::string_view key, std::int32_t value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string_view value);
    bool deleteKey(std::string_view key);
    bool deleteAll();

    const std::filesystem::path& file() const { return file_; }
    const std::optional<std::filesystem::path>& damagedCopy() const { return damagedCopy_; }

  private:
    bool set(std::string_view key, EntryValue value);
    bool commit(Entries next);

    std::filesystem::path file_;
    Entries entries_;
    bool writable_ = true;
    std::optional<std::filesystem::path> damagedCopy_;
};

}  // namespace adapters
