/*
 * Checks the remembered window size by way of real files in temporary folders: one test hands the
 * reader raw text and expects no value for what it cannot use, the other writes a size and reads
 * it back.
 */
#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <filesystem>
#include <fstream>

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
        // The block above closes the stream before this call, so the text has reached the file; a
        // stream still open could leave it in its buffer and the reader would find nothing.
        const auto size = app::readWindowSize(file);
        EXPECT_EQ(size.has_value(), c.read);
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
    EXPECT_FALSE(app::writeWindowSize(file, {0, 600}));
    // A refused write must leave the file as it was, so the 800 by 600 of the first write is still
    // there.
    EXPECT_EQ(app::readWindowSize(file), (app::WindowSize{800, 600}));
}
