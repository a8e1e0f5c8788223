#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "adapters/save_store.hpp"
#include "support/program_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

struct StopCase {
    const char* name;
    const char* mode;    // the command line's mode options
    const char* signal;  // as kill names it
};

void PrintTo(const StopCase& c, std::ostream* os) {
    *os << c.name;
}

class StopSignal : public ::testing::TestWithParam<StopCase> {};

}  // namespace

// A system shutting down (SIGTERM) or Ctrl-C (SIGINT) is a quit like the player's: the game
// saves and the program exits 0, headless or in a window.
TEST_P(StopSignal, SavesAndExitsZero) {
    const StopCase& c = GetParam();
    const test_support::ScopedTempDir dir("squid-stop");
    const fs::path save = dir.path() / "save";
    const std::string data = std::string(SQUID_SOURCE_DIR) + "/data";
    // Started in the background (with the signals a terminal's foreground program gets,
    // not the shell's ignored Ctrl-C), signalled once its scene is up (the log says so),
    // and waited for; a run that ignored the signal would go on for a game day.
    const std::string command =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy env --default-signal=INT,TERM '" +
        std::string(SQUID_BINARY_DIR) + "/squid' " + c.mode + " --data-dir '" + data +
        "' --save-dir '" + save.string() + "' >/dev/null 2>&1 & pid=$!; " +
        "for i in $(seq 600); do grep -q 'started' '" + (save / "squid.log").string() +
        "' 2>/dev/null && break; sleep 0.1; done; kill -" + c.signal +
        " $pid; wait $pid; echo \"exit $?\"";
    const test_support::ProgramRun run = test_support::runCommand(command);
    EXPECT_EQ(run.output, "exit 0\n");
    const adapters::SaveFileText saved =
        adapters::readSaveFile(save / "encSaveData.es3", adapters::kDefaultSavePassword);
    EXPECT_EQ(saved.status, adapters::SaveFileText::Status::ok) << saved.problem;
    EXPECT_NE(saved.text.find("squid_generation"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, StopSignal,
    ::testing::Values(StopCase{"HeadlessTerm", "--headless --seconds 86400", "TERM"},
                      StopCase{"HeadlessInt", "--headless --seconds 86400", "INT"},
                      StopCase{"WindowTerm", "", "TERM"}, StopCase{"WindowInt", "", "INT"}),
    [](const ::testing::TestParamInfo<StopCase>& c) { return std::string(c.param.name); });
