#include "engine/format.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <spdlog/sinks/ringbuffer_sink.h>

#include "engine/log.hpp"
#include "support/allocation_count.hpp"

namespace engine {
namespace {

struct FormatCase {
    const char* pattern;
    std::vector<FormatArg> args;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. A failing row is then shown by its pattern instead of as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << '"' << c.pattern << '"';
}

class FormatTable : public testing::TestWithParam<FormatCase> {};

// The second half passes no culture and so relies on the process's one still being the default; a
// test that left another behind would break the rows with separators.
TEST_P(FormatTable, WritesTheExpectedText) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(formatString(c.pattern, c.args, NumberCulture{}), c.expected);
    // Into a kept string: what it held before is replaced (the process's culture is the
    // default one here).
    std::string kept = "what an earlier frame wrote here";
    formatListInto(kept, c.pattern, c.args);
    EXPECT_EQ(kept, c.expected);
}

constexpr double kInf = std::numeric_limits<double>::infinity();

// The C++ type of an argument matters as much as its value. 0.15f * 100.0f is a float, shown with
// up to 7 significant digits as 15, while the same product in double shows 15 digits,
// 15.0000005960464. Rounding works on those shortened digits: 2.675f is stored slightly below
// 2.675 yet gives 2.68. In a picture, a comma after the last digit place divides by 1000, so
// 1234567 becomes 1234.567 and then 1,235K. A negative value that rounds to zero loses its sign
// and its negative section, so -0.04 gives 0.0, not (0.0).
INSTANTIATE_TEST_SUITE_P(
    Formatter, FormatTable,
    testing::Values(
        // Placeholders, order, repeats, braces.
        FormatCase{"Lv.{0}", {12}, "Lv.12"}, FormatCase{"{1} / {0}", {30, 100}, "100 / 30"},
        FormatCase{"{0}{0}-{1}{0}", {"a", "b"}, "aa-ba"},
        FormatCase{"{{0}} is {0}", {5}, "{0} is 5"}, FormatCase{"{{{0}}}", {5}, "{5}"},
        FormatCase{"}}{{", {}, "}{"}, FormatCase{"no placeholders", {1}, "no placeholders"},
        // Broken patterns keep their text.
        FormatCase{"{0} and {2}", {1, 2}, "1 and {2}"},
        FormatCase{"{0:F1} {3:F1}", {1.0}, "1.0 {3:F1}"}, FormatCase{"{0}", {}, "{0}"},
        FormatCase{"tail {0", {1}, "tail {0"}, FormatCase{"{0:F1", {1}, "{0:F1"},
        FormatCase{"{a} {}", {1}, "{a} {}"}, FormatCase{"a}b {0}", {1}, "a}b 1"},
        FormatCase{"{0:C}", {1}, "{0:C}"}, FormatCase{"{0:D3}", {5.0}, "{0:D3}"},
        // Plain values.
        FormatCase{"{0}", {-1234567}, "-1234567"},
        FormatCase{"{0}", {std::numeric_limits<std::int64_t>::min()}, "-9223372036854775808"},
        FormatCase{"{0} {1} {2}", {true, 'x', std::uint8_t{7}}, "True x 7"},
        FormatCase{"{0}", {0.15f * 100.0f}, "15"}, FormatCase{"{0}", {12.5f}, "12.5"},
        FormatCase{"{0}", {1e-3f}, "0.001"}, FormatCase{"{0}", {1.0f / 3.0f}, "0.3333333"},
        FormatCase{"{0}", {1234567.0f}, "1234567"},
        FormatCase{"{0} {1}", {1e7f, 1e-5f}, "1E+07 1E-05"}, FormatCase{"{0}", {-0.0f}, "0"},
        FormatCase{"{0}", {0.1 + 0.2}, "0.3"}, FormatCase{"{0}", {1.0 / 3.0}, "0.333333333333333"},
        FormatCase{"{0}", {static_cast<double>(0.15f) * 100.0}, "15.0000005960464"},
        FormatCase{"{0}", {123456789012.5}, "123456789012.5"},
        FormatCase{"{0} {1}", {100.0, 1e15}, "100 1E+15"},
        FormatCase{"{0} {1} {2}", {std::nan(""), kInf, -kInf}, "NaN Infinity -Infinity"},
        FormatCase{"{0:F2}", {"text"}, "text"},
        // Fixed decimals: halves away from zero, on the decimal digits people read.
        FormatCase{"{0:F1} {1:F1}", {2.25, 0.05}, "2.3 0.1"},
        FormatCase{"{0:F1} {1:F1}", {-2.25, -0.04}, "-2.3 0.0"},
        FormatCase{"{0:F0} {1:F0} {2:F0}", {0.5, 1.5, 2.5}, "1 2 3"},
        FormatCase{"{0:F2}", {2.675f}, "2.68"}, FormatCase{"{0:F1}", {0.15f * 100.0f}, "15.0"},
        FormatCase{"{0:F2} {1:F}", {5, 1.5}, "5.00 1.50"},
        FormatCase{"{0:F0}", {1e20}, "100000000000000000000"},
        FormatCase{"{0:N0} {1:N1} {2:N2}", {1234567.5, -1234.56, 0.5}, "1,234,568 -1,234.6 0.50"},
        FormatCase{"{0:P0} {1:P1}", {0.125, 0.5f}, "13% 50.0%"},
        FormatCase{"{0:D4} {1:D4}", {42, -42}, "0042 -0042"},
        FormatCase{"{0:G3} {1:G3}", {1234.5, 0.012345}, "1.23E+03 0.0123"},
        // Digit groups without decimals.
        FormatCase{"[{0:#,###}]", {0}, "[]"}, FormatCase{"{0:#,###}", {12}, "12"},
        FormatCase{"{0:#,###}", {999}, "999"}, FormatCase{"{0:#,###}", {1000}, "1,000"},
        FormatCase{"{0:#,###}", {1234567}, "1,234,567"}, FormatCase{"{0:#,###}", {-1234}, "-1,234"},
        FormatCase{"{0:#,###} [{1:#,###}]", {1234.5, 0.4}, "1,235 []"},
        FormatCase{"{0:#,##0} {1:#,##0}", {0, 1234}, "0 1,234"},
        // Minimum digits; floating values round to whole numbers.
        FormatCase{"{0:0}:{1:00}", {5, 7}, "5:07"}, FormatCase{"{0:0}:{1:00}", {12, 34}, "12:34"},
        FormatCase{"{0:000} {1:000} {2:000}", {7, 1234, -7}, "007 1234 -007"},
        FormatCase{"{0:00} {1:00} {2:0}", {2.5f, 2.4f, -0.4f}, "03 02 0"},
        // Decimal pictures, literals, scaling, sections.
        FormatCase{"{0:0.##} {1:0.##} {2:0.##}", {1.5, 2.0, 0.125}, "1.5 2 0.13"},
        FormatCase{"{0:0.00} {1:#.00}", {0.05, 0.5}, "0.05 .50"},
        FormatCase{"{0:0' pts'} {1:\\#0} {2:0%}", {12, 5, 0.25}, "12 pts #5 25%"},
        FormatCase{"{0:#,##0,K}", {1234567}, "1,235K"},
        FormatCase{"{0:+0;-0;zero} {1:+0;-0;zero} {2:+0;-0;zero}", {5, -5, 0}, "+5 -5 zero"},
        FormatCase{"{0:0;(0)} {1:0.0;(0.0)}", {-3, -0.04}, "(3) 0.0"},
        // Field widths, in characters.
        FormatCase{"[{0,5}] [{1,-5}]", {42, "ab"}, "[   42] [ab   ]"},
        FormatCase{"[{0,6:F1}] [{1,3}]", {2.25, "\xC3\xA9"}, "[   2.3] [  \xC3\xA9]"}));

TEST(NumberCulture, SeparatorsFollowTheCulture) {
    // The group separator comes first, then the decimal one: 1234.5 with N2 gives 1.234,50.
    // Patterns themselves keep the comma for groups and the point for decimals whatever the
    // culture.
    const NumberCulture comma{'.', ','};
    EXPECT_EQ(formatString("{0:N2} {1:#,##0.0} {2}", {1234.5, -9876.54, 12.5f}, comma),
              "1.234,50 -9.876,5 12,5");

    // The checks up to the restore are EXPECT, not ASSERT, so a failure cannot leave the test
    // early and let the comma culture leak into later tests.
    const NumberCulture saved = numberCulture();
    setNumberCulture(comma);
    EXPECT_EQ(engine::format("{0:F1}", 2.25), "2,3");
    setNumberCulture(saved);
    EXPECT_EQ(engine::format("{0:F1}", 2.25), "2.3");
}

TEST(Format, VariadicAndSingleValueFormsAgreeWithThePattern) {
    EXPECT_EQ(engine::format("{1} / {0}", 30, std::string("max")), "max / 30");
    // With no arguments the placeholder has nothing to refer to and stays as written.
    EXPECT_EQ(engine::format("Lv.{0}"), "Lv.{0}");
    EXPECT_EQ(formatValue(1234, "#,##0"), "1,234");
    EXPECT_EQ(formatValue(0.15f * 100.0f), "15");
    // Inside a pattern a format that does not suit the value leaves the placeholder's text, as
    // {0:D3} with 5.0 does in the table. A single value has no placeholder to keep, so the number
    // is printed instead.
    EXPECT_EQ(formatValue(2.5f, "D2"), "2.5");  // not for floats: printed plainly
}

// A text formatted every meal into its kept string touches the heap only while the string
// grows: never again at a length it has held.
TEST(Format, FormattingIntoAKeptStringReusesItsRoom) {
    std::string kept;
    // This first text has 19 characters, which sets the room the string starts with.
    formatInto(kept, "{0:F1}/{1}(kg)", 123456.75f, 250000);
    EXPECT_EQ(kept, "123456.8/250000(kg)");
    // Everything between two readings counts, the checks included. They compare with literals,
    // which needs no temporary string; building one there could upset the totals.
    const std::uint64_t before = test_support::allocationsOnThisThread();
    formatInto(kept, "{0:F1}/{1}(kg)", 99.25f, 250000);
    EXPECT_EQ(kept, "99.3/250000(kg)");
    // At 36 characters this outgrows the 19 held so far, which accounts for the single allocation.
    // The 15-character text before it fitted.
    formatInto(kept, "Lv.{0}  {1} generation, {2:N0} coins", 12, 3, 1234567);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 1u) << "grown once, for the longer";
    EXPECT_EQ(kept, "Lv.12  3 generation, 1,234,567 coins");
    const std::uint64_t again = test_support::allocationsOnThisThread();
    // Again 36 characters, with other digits, so the room is already there.
    formatInto(kept, "Lv.{0}  {1} generation, {2:N0} coins", 13, 3, 7654321);
    EXPECT_EQ(test_support::allocationsOnThisThread() - again, 0u);
}

// Counts the warnings that mention `text` in what the development log received.
class LogCapture {
  public:
    // The ring buffer keeps the last 64 messages and drops older ones, so a test that logs more
    // than that could miss an early warning.
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        // Puts the level's name at the start of each line, which warningsAbout relies on to tell
        // warnings from other levels.
        sink_->set_pattern("%l %v");
        addLogSink(sink_);
    }
    // Takes the sink out again so that later tests do not go on logging into this buffer.
    ~LogCapture() { removeLogSink(sink_); }

    int warningsAbout(const std::string& text) const {
        int count = 0;
        for (const std::string& line : sink_->last_formatted()) {
            if (line.starts_with("warning") && line.find(text) != std::string::npos) ++count;
        }
        return count;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
};

// The capture has to exist before the first formatting, because the one report comes then. The
// marker in the texts keeps them distinct from the patterns of other tests here, which might have
// used up the report already.
TEST(Format, ABrokenPatternIsReportedOnce) {
    const LogCapture capture;
    const std::string missing = "Bonus {0} x{1} (report-once test)";
    const std::string stray = "Bonus } (report-once test)";
    // The text must come out the same in each round, while rounds two and three add no warning.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(formatString(missing, {5}), "Bonus 5 x{1} (report-once test)");
        EXPECT_EQ(formatString(stray, {}), "Bonus } (report-once test)");
        formatString("Fine {0} (report-once test)", {1});
    }
    // Searching for the whole pattern works because the warning quotes it unchanged.
    EXPECT_EQ(capture.warningsAbout(missing), 1);
    EXPECT_EQ(capture.warningsAbout(stray), 1);
    EXPECT_EQ(capture.warningsAbout("Fine"), 0);
}

}  // namespace
}  // namespace engine
