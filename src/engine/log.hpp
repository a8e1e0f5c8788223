#pragma once

#include <filesystem>

#include <spdlog/common.h>
#include <spdlog/logger.h>

namespace engine {

// The development log: what a developer must see, never the player.
//
// Usable before initLog (console only, level info). A call below the current level returns
// after one level check, without formatting; arguments are still evaluated, so guard costly
// ones with `log().should_log(level)`. Inside namespace engine an unqualified `log(x)` means
// this function, not the logarithm: write `std::log(x)`.
spdlog::logger& log();

// Writes to `squid.log` in `dataFolder` (created if missing) and, when `toConsole`, to the
// console. If the file cannot be opened, logging goes on to the console only. May be called
// again, e.g. when a test switches save folders; the previous file is closed.
void initLog(const std::filesystem::path& dataFolder, bool toConsole = true);

void setLogLevel(spdlog::level::level_enum level);

// Extra sinks that see every logged line, for tests and tools that inspect the log. They stay
// attached across initLog calls until removed.
void addLogSink(spdlog::sink_ptr sink);
void removeLogSink(const spdlog::sink_ptr& sink);

}  // namespace engine
