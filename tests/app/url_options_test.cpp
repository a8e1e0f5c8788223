/*
 * Checks how readUrlOptions turns a page's query string into options, and how decodeQueryValue
 * undoes percent escapes. Accepted queries are compared field by field; refused ones must give no
 * options and a filled problem text.
 */
#include "app/url_options.hpp"

#include <gtest/gtest.h>

#include <string>

#include "core/time_text.hpp"

namespace app {
namespace {

TEST(UrlOptions, ReadsTheOptionsAsTheCommandLineHasThem) {
    std::string problem;
    // The leading "?" may be there or not, the unknown "x" is passed over, and a time without
    // seconds means second 00.
    const auto options = readUrlOptions(
        "?seed=42&now=2026-12-24%2009:30&script=checks/welcome.txt&x=1&frames=fixed", problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->seed, 42u);
    EXPECT_EQ(options->now, core::parseStoredTime("2026-12-24 09:30:00"));
    EXPECT_EQ(options->script, "checks/welcome.txt");
    EXPECT_TRUE(options->fixedFrames);

    const auto none = readUrlOptions("", problem);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->seed);
    EXPECT_FALSE(none->now);
    EXPECT_TRUE(none->script.empty());
    EXPECT_FALSE(none->fixedFrames);

    const auto real = readUrlOptions("frames=real", problem);
    ASSERT_TRUE(real) << problem;
    EXPECT_FALSE(real->fixedFrames);
}

TEST(UrlOptions, APlusIsASpace) {
    std::string problem;
    const auto options = readUrlOptions("now=2026-01-02+03:04", problem);
    ASSERT_TRUE(options) << problem;
    EXPECT_EQ(options->now, core::parseStoredTime("2026-01-02 03:04:00"));
}

// A wrong value stops the page rather than running on some other seed, clock, file or pace.
TEST(UrlOptions, RefusesValuesTheOptionDoesNotTake) {
    // The long seed would still fit an unsigned 64-bit number, yet it is refused. "a%2F..%2Fb"
    // decodes to "a/../b", so the path has to be judged after decoding. "Fixed" shows that case
    // counts.
    const char* refused[] = {
        "seed=",
        "seed=-1",
        "seed=1e3",
        "seed=12345678901234567890",
        "now=2026-12-24",
        "now=2026-13-01%2000:00",
        "now=24.12.2026%2009:30",
        "script=",
        "script=../save/encSaveData.es3",
        "script=/etc/passwd",
        "script=a//b.txt",
        "script=https://example.org/x.txt",
        "script=a%2F..%2Fb",
        "frames=",
        "frames=Fixed",
        "frames=60",
    };
    for (const char* query : refused) {
        SCOPED_TRACE(query);
        std::string problem;
        EXPECT_FALSE(readUrlOptions(query, problem));
        EXPECT_FALSE(problem.empty());
    }
}

TEST(UrlOptions, DecodesPercentEscapesAndLeavesBrokenOnesAsWritten) {
    // Hex digits count in either case: "%2f" is "/". An escape with too few digits or with other
    // letters stays as it is.
    EXPECT_EQ(decodeQueryValue("a%20b%2fc"), "a b/c");
    EXPECT_EQ(decodeQueryValue("100%"), "100%");
    EXPECT_EQ(decodeQueryValue("%zz"), "%zz");
}

}  // namespace
}  // namespace app
