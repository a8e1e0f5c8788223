#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_dir.hpp"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    int exitCode = -1;
    std::string output;  // standard output and error together
};

// `input` goes to standard input; it must not hold a single quote.
ToolRun squidSave(const std::string& arguments, const std::string& input = "") {
    const std::string command = "printf '%s' '" + input + "' | '" + SQUID_BINARY_DIR +
                                "/squid-save' " + arguments + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    return run;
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
