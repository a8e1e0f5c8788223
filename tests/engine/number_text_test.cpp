/*
 * Checks how text becomes a double: parseNumber gives a value only when the whole text is a number
 * that fits, and numberOutOfRange tells a number too large or too small from text that is no
 * number.
 */
#include "engine/number_text.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <optional>
#include <string>

namespace engine {
namespace {

struct NumberCase {
    const char* text;
    std::optional<double> expected;
};

// What std::from_chars reads as a whole double, and what it refuses.
TEST(NumberText, ReadsTheWholeTextAsFromCharsDoes) {
    // strtod would take "+1" and " 3.5", but from_chars does not. In "0x10" and "1e" it stops
    // after the first digit, and the characters left over make the whole text refused.
    const NumberCase cases[] = {
        {"0", 0.0},
        {"1422", 1422.0},
        {"-3.5", -3.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"2e3", 2000.0},
        {"2.5E-2", 0.025},
        {"1e+2", 100.0},
        {"0.1", 0.1},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+1", std::nullopt},
        {" 3.5", std::nullopt},
        {"3.5 ", std::nullopt},
        {"1,5", std::nullopt},
        {"0x10", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"1..2", std::nullopt},
        {"12abc", std::nullopt},
        {"1e400", std::nullopt},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNumber(c.text), c.expected);
    }
}

TEST(NumberText, SaysWhenAWellFormedNumberIsBeyondADouble) {
    // Both directions count: 1e-400 lies below the smallest subnormal, about 4.9e-324, while
    // 4e-320 can still be held.
    EXPECT_TRUE(numberOutOfRange("1e400"));
    EXPECT_TRUE(numberOutOfRange("-1e400"));
    EXPECT_TRUE(numberOutOfRange("1e-400"));
    EXPECT_FALSE(numberOutOfRange("1e300"));
    EXPECT_FALSE(numberOutOfRange("4e-320")) << "a subnormal double";
    EXPECT_FALSE(numberOutOfRange("1e")) << "not a number at all";
    EXPECT_FALSE(numberOutOfRange("inf"));
}

TEST(NumberText, ReadsInfinityAndNanInAnyCase) {
    EXPECT_EQ(parseNumber("inf"), HUGE_VAL);
    EXPECT_EQ(parseNumber("-Infinity"), -HUGE_VAL);
    // NaN is unequal even to itself, so it needs isnan instead of EXPECT_EQ.
    const std::optional<double> nan = parseNumber("NaN");
    ASSERT_TRUE(nan);
    EXPECT_TRUE(std::isnan(*nan));
    EXPECT_FALSE(parseNumber("infin"));
}

// A program that switched the C library to a locale with a decimal comma still reads the
// files' decimal points, and never the comma.
TEST(NumberText, TheLocaleChangesNothing) {
    // Copied, because a later setlocale call may overwrite the text behind the returned pointer.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale returns null and changes nothing, so skipping here leaves no locale to
    // restore.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8"))
        GTEST_SKIP() << "no locale with a decimal comma on this machine";
    // Both texts are parsed under the comma locale but checked only after it is restored, so the
    // checks run under the usual one.
    const std::optional<double> point = parseNumber("2.25");
    const std::optional<double> comma = parseNumber("2,25");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(point, 2.25);
    EXPECT_EQ(comma, std::nullopt);
}

}  // namespace
}  // namespace engine
