#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/program_run.hpp"
#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

using ToolRun = test_support::ProgramRun;

// `input` goes to standard input; it must not hold a single quote.
ToolRun squidSave(const std::string& arguments, const std::string& input = "") {
    const std::string command = "printf '%s' '" + input + "' | '" + SQUID_BINARY_DIR +
                                "/squid-save' " + arguments + " 2>&1";
    return test_support::runCommand(command);
}

// A folder where the save file should be is refused with a documented exit code and the
// reason, never a crash.
TEST(SaveTool, AFolderInPlaceOfTheSaveFileIsRefusedWithItsReason) {
    const fs::path folder = test_support::uniqueTempDir("squid-save-tool");
    const fs::path save = folder / "encSaveData.es3";
    fs::create_directory(save);

    const ToolRun exported = squidSave("export '" + save.string() + "'");
    EXPECT_EQ(exported.exitCode, 2) << exported.output;
    EXPECT_NE(exported.output.find("not a regular file"), std::string::npos) << exported.output;

    const ToolRun imported = squidSave("import '" + save.string() + "'",
                                       R"({"format":"squid-save","version":1,"entries":{}})");
    EXPECT_EQ(imported.exitCode, 5) << imported.output;
    EXPECT_NE(imported.output.find("Is a directory"), std::string::npos) << imported.output;
    EXPECT_TRUE(fs::is_directory(save));
    EXPECT_FALSE(fs::exists(folder / "encSaveData.es3.tmp"));
    fs::remove_all(folder);
}

}  // namespace
