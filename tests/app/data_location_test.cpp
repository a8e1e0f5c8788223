#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/data_location.hpp"

namespace fs = std::filesystem;

namespace {

// Just enough of the content for a folder to count as the game's data.
void makeDataFolder(const fs::path& folder) {
    fs::create_directories(folder / "Scene");
    fs::create_directories(folder / "Json");
    std::ofstream(folder / "Scene" / "game.json") << "{}";
}

}  // namespace

// The program finds its data from its own folder: beside it (a build folder, an unpacked
// archive) first, then in the share folder of its install prefix; a folder that is merely
// called "data" is not taken for it.
TEST(DataLocation, FindsTheDataBesideTheProgramOrInItsShareFolder) {
    struct Case {
        std::string name;
        std::vector<std::string> dataFolders;  // under the prefix
        std::string programDir;                // under the prefix
        std::optional<std::string> found;      // under the prefix
    };
    const std::vector<Case> cases = {
        {"beside the program", {"bin/data"}, "bin", "bin/data"},
        {"installed", {"share/squid/data"}, "bin", "share/squid/data"},
        {"beside wins over installed", {"bin/data", "share/squid/data"}, "bin", "bin/data"},
        {"a build folder", {"build/release/data"}, "build/release", "build/release/data"},
        {"nowhere", {}, "bin", std::nullopt},
        {"another prefix's share folder", {"usr/share/squid/data"}, "opt/bin", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::ScopedTempDir prefix("squid-data-location");
        for (const auto& folder : c.dataFolders) makeDataFolder(prefix.path() / folder);
        fs::create_directories(prefix.path() / c.programDir);
        const auto found = app::findDataFolder(prefix.path() / c.programDir);
        ASSERT_EQ(found.has_value(), c.found.has_value());
        if (c.found) {
            EXPECT_TRUE(fs::equivalent(*found, prefix.path() / *c.found)) << found->string();
        }
    }
}

TEST(DataLocation, AFolderCalledDataWithoutTheContentIsPassedOver) {
    test_support::ScopedTempDir prefix("squid-data-location");
    fs::create_directories(prefix.path() / "bin" / "data" / "Json");  // no scene
    makeDataFolder(prefix.path() / "share" / "squid" / "data");
    const auto found = app::findDataFolder(prefix.path() / "bin");
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(fs::equivalent(*found, prefix.path() / "share" / "squid" / "data"));
}
