/*
 * Runs the bundling script on the shipped data, unpacks the result and plays two seconds on the
 * unpacked copy. Each stage feeds the next through folders under one temporary directory, so an
 * early failure ends the test with an assertion.
 */
#include <gtest/gtest.h>

#include "support/headless_options.hpp"
#include "support/program_run.hpp"
#include "support/temp_dir.hpp"

#include <filesystem>
#include <string>

#include "app/bundled_data.hpp"
#include "app/data_location.hpp"
#include "app/game_host.hpp"
#include "core/game_manager.hpp"

namespace fs = std::filesystem;

// What a phone package carries: the build bundles the shipped data as assets, the game
// unpacks them at its first start, and plays on what it unpacked.
TEST(BundledData, TheShippedDataBundlesUnpacksAndPlays) {
    test_support::ScopedTempDir work("squid-e2e-bundle");
    const fs::path assets = work.path() / "assets";
    // The single quotes keep a path with spaces in one argument, and 2>&1 puts the script's error
    // text into the output that the assertion below prints.
    const auto bundled = test_support::runCommand(
        std::string("'") + SQUID_CMAKE_COMMAND + "' -DSOURCE='" + SQUID_SOURCE_DIR +
        "/data' -DDESTINATION='" + assets.string() + "' -P '" + SQUID_SOURCE_DIR +
        "/cmake/squid_bundle_data.cmake' 2>&1");
    ASSERT_EQ(bundled.exitCode, 0) << bundled.output;

    const fs::path unpacked = work.path() / "storage" / "data";
    std::string problem;
    ASSERT_TRUE(app::unpackBundledData((assets / "data").string(), unpacked, problem)) << problem;
    EXPECT_TRUE(app::isDataFolder(unpacked));
    EXPECT_FALSE(fs::exists(unpacked / "Json" / "README.md")) << "notes are not content";

    // The host is pointed at the unpacked folder as its data, so the start tests the copy and not
    // the source tree.
    app::GameHost host(test_support::headlessOptions(work.path() / "save", unpacked));
    ASSERT_TRUE(host.start()) << host.error();
    host.advance(2.0f);
    ASSERT_NE(host.gameManager(), nullptr);
    EXPECT_TRUE(host.gameManager()->isInit());
    EXPECT_TRUE(host.error().empty()) << host.error();
}
