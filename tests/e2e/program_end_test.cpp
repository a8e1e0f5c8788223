// The program ends straight after its quit has written the save, without taking the scene
// apart. What the next run reads must be on disk by then, and a run's temporary folder
// must still go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "adapters/save_store.hpp"
#include "support/program_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

constexpr const char* kFirstStart = "first start: a new squid hatches";

std::string squidCommand(const std::string& arguments) {
    return std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + SQUID_BINARY_DIR +
           "/squid' --data-dir '" + SQUID_SOURCE_DIR + "/data' " + arguments + " 2>&1";
}

void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

struct EndCase {
    const char* name;
    const char* mode;    // the command line's mode options
    const char* script;  // the input script's text, or nullptr for none
    bool screenshot = false;
};

void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class ProgramEnd : public ::testing::TestWithParam<EndCase> {};

}  // namespace

// However the run ends, the save is on disk when the program has gone, and the next run
// of the same folder goes on from it instead of hatching a new squid.
TEST_P(ProgramEnd, TheNextRunStartsFromTheSave) {
    const EndCase& c = GetParam();
    const test_support::ScopedTempDir dir("squid-end");
    const fs::path save = dir.path() / "save";
    std::string arguments = std::string(c.mode) + " --save-dir '" + save.string() + "'";
    if (c.script) {
        write(dir.path() / "run.txt", c.script);
        arguments += " --script '" + (dir.path() / "run.txt").string() + "'";
    }
    if (c.screenshot) arguments += " --screenshot '" + (dir.path() / "shot.png").string() + "'";
    const test_support::ProgramRun first = test_support::runCommand(squidCommand(arguments));
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_NE(first.output.find(kFirstStart), std::string::npos) << first.output;
    const adapters::SaveFileText saved =
        adapters::readSaveFile(save / "encSaveData.es3", adapters::kDefaultSavePassword);
    ASSERT_EQ(saved.status, adapters::SaveFileText::Status::ok) << saved.problem;
    EXPECT_NE(saved.text.find("squid_generation"), std::string::npos);

    const test_support::ProgramRun next = test_support::runCommand(
        squidCommand("--headless --frames 2 --save-dir '" + save.string() + "'"));
    ASSERT_EQ(next.exitCode, 0) << next.output;
    EXPECT_EQ(next.output.find(kFirstStart), std::string::npos) << next.output;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, ProgramEnd,
    ::testing::Values(EndCase{"HeadlessFrames", "--headless --frames 30", nullptr},
                      EndCase{"HeadlessScriptQuit", "--headless", "1 quit\n"},
                      EndCase{"HeadlessScreenshot", "--headless --frames 5", nullptr, true},
                      EndCase{"WindowScriptQuit", "", "1 quit\n"}),
    [](const ::testing::TestParamInfo<EndCase>& c) { return std::string(c.param.name); });

// A headless run without a save folder plays in a temporary one, which is gone when the
// program has ended, with or without a screenshot.
TEST(ProgramEndTemporary, NothingOfTheRunIsLeftInTheTemporaryFolder) {
    for (const char* mode : {"--frames 3", "--frames 3 --screenshot '../shot.png'"}) {
        const test_support::ScopedTempDir dir("squid-end-temp");
        const fs::path temp = dir.path() / "tmp";
        fs::create_directory(temp);
        const test_support::ProgramRun run =
            test_support::runCommand("cd '" + temp.string() + "' && TMPDIR='" + temp.string() +
                                     "' " + squidCommand(std::string("--headless ") + mode));
        ASSERT_EQ(run.exitCode, 0) << mode << "\n" << run.output;
        EXPECT_TRUE(fs::is_empty(temp)) << mode << ": " << fs::directory_iterator(temp)->path();
    }
}
