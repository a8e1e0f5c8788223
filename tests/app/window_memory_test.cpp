/*
 * Checks the small JSON file that keeps the window's size: which contents readWindowSize accepts,
 * that writeWindowSize refuses a size out of range, and how both treat special files at that path.
 * Tests work in a temporary folder of their own.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/window_memory.hpp"

namespace fs = std::filesystem;

// A damaged or absurd memory is passed over, so the window opens at its first size.
TEST(WindowMemory, ARememberedSizeIsReadOnlyWhenItIsAWholeSizeInRange) {
    struct Case {
        const char* text;
        bool read;
    };
    for (const Case& c :
         {Case{R"({"width":640,"height":720})", true}, Case{R"({"width":640})", false},
          Case{R"({"width":"640","height":720})", false},
          Case{R"({"width":640.5,"height":720})", false},
          Case{R"({"width":20,"height":720})", false},
          Case{R"({"width":640,"height":99999999999})", false}, Case{"not json", false},
          Case{"", false}}) {
        SCOPED_TRACE(c.text);
        test_support::ScopedTempDir dir("squid-e2e-window");
        const fs::path file = dir.path() / app::kWindowFileName;
        { std::ofstream(file) << c.text; }
        const auto size = app::readWindowSize(file);
        EXPECT_EQ(size.has_value(), c.read);
        // One case is accepted, so a single expected size is enough.
        if (size) {
            EXPECT_EQ(*size, (app::WindowSize{640, 720}));
        }
    }
}

TEST(WindowMemory, AWrittenSizeReadsBackAndAnAbsurdOneIsNotWritten) {
    test_support::ScopedTempDir dir("squid-window-memory");
    const fs::path file = dir.path() / app::kWindowFileName;
    ASSERT_TRUE(app::writeWindowSize(file, {800, 600}));
    EXPECT_EQ(app::readWindowSize(file), (app::WindowSize{800, 600}));
    // The refused write must also leave the earlier file alone, which the next read shows.
    EXPECT_FALSE(app::writeWindowSize(file, {0, 600}));
    EXPECT_EQ(app::readWindowSize(file), (app::WindowSize{800, 600}));
}

// Like the save folder's other files: a FIFO is not waited on, a link not written through.
TEST(WindowMemory, NeitherAFifoNorALinkIsFollowed) {
    test_support::ScopedTempDir dir("squid-window-memory");
    const fs::path file = dir.path() / app::kWindowFileName;
    const fs::path outside = dir.path() / "outside";
    { std::ofstream(outside) << R"({"width":640,"height":720})"; }
    // Opening a FIFO for plain reading blocks until a writer comes, and none does here, so a
    // reader that waited would hang the test.
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_EQ(app::readWindowSize(file), std::nullopt);
    fs::remove(file);
    fs::create_symlink(outside, file);
    // The link's target holds a valid size, so an empty result can come from the link alone and
    // not from the content.
    EXPECT_EQ(app::readWindowSize(file), std::nullopt);
    // A second link waits at the same name with ".tmp" added, while the first is still in place.
    // The write must succeed and read back, which a link at the final path would prevent, and the
    // file outside must keep its old bytes.
    fs::create_symlink(outside, fs::path(file).concat(".tmp"));
    ASSERT_TRUE(app::writeWindowSize(file, {800, 600}));
    EXPECT_EQ(app::readWindowSize(file), (app::WindowSize{800, 600}));
    std::ifstream in(outside);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"width":640,"height":720})");
}
