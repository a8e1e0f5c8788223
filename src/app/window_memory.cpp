#include "app/window_memory.hpp"

#include <nlohmann/json.hpp>

#include "adapters/file_io.hpp"
#include "engine/log.hpp"

namespace app {

namespace fs = std::filesystem;

namespace {

bool inRange(long long side) {
    return side >= kSmallestWindowSide && side <= kLargestWindowSide;
}

}  // namespace

std::optional<WindowSize> readWindowSize(const fs::path& file) {
    // Read like the save folder's other files: never through a link, never waiting on a FIFO.
    const adapters::FileRead read = adapters::readWholeFile(file);
    if (read.status != adapters::FileRead::Status::ok) return std::nullopt;
    const nlohmann::json doc = nlohmann::json::parse(read.bytes, nullptr, false);
    if (!doc.is_object() || !doc.contains("width") || !doc.contains("height") ||
        !doc["width"].is_number_integer() || !doc["height"].is_number_integer()) {
        engine::log().warn("{}: not a window size; the window opens at its first size",
                           file.string());
        return std::nullopt;
    }
    const auto width = doc["width"].get<long long>();
    const auto height = doc["height"].get<long long>();
    if (!inRange(width) || !inRange(height)) {
        engine::log().warn("{}: window size {}x{} is out of range; not used", file.string(), width,
                           height);
        return std::nullopt;
    }
    return WindowSize{static_cast<int>(width), static_cast<int>(height)};
}

bool writeWindowSize(const fs::path& file, WindowSize size) {
    if (!inRange(size.width) || !inRange(size.height)) return false;
    // Written aside and moved over, so a crash mid-write leaves the old size.
    return adapters::writeFileAtomic(
        file, nlohmann::json{{"width", size.width}, {"height", size.height}}.dump() + '\n');
}

}  // namespace app
