#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace app {

// The desktop window's size from one run to the next, in window points. It is the host's
// own small file beside the save, not a player preference: a reset keeps it, and a phone
// never writes it.
inline constexpr std::string_view kWindowFileName = "window.json";

struct WindowSize {
    int width = 0;
    int height = 0;
    bool operator==(const WindowSize&) const = default;
};

// Sizes outside this range are a damaged file or a window left on a monitor that is gone.
inline constexpr int kSmallestWindowSide = 200;
inline constexpr int kLargestWindowSide = 16384;

// The remembered size; nothing when there is none, the file is damaged, or the size is
// out of range.
std::optional<WindowSize> readWindowSize(const std::filesystem::path& file);
// False (and logged) when the file cannot be written or the size is out of range.
bool writeWindowSize(const std::filesystem::path& file, WindowSize size);

}  // namespace app
