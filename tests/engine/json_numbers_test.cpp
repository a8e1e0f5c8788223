#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/json_numbers.hpp"

using engine::quoteOverflowingNumbers;

// Only numbers the parser would stop at become strings; strings and every other number
// stay as they are.
TEST(JsonNumbers, QuotesOnlyNumbersNoDoubleHolds) {
    struct Case {
        std::string text;
        std::optional<std::string> quoted;  // nothing: left as it is
    };
    const std::string digits(400, '9');
    const Case cases[] = {
        {R"({"a":1,"b":-2.5e10,"c":1e308,"d":1e-400})", std::nullopt},
        {R"({"a":1e400})", R"({"a":"1e400"})"},
        {R"([-1E+999,2,1e309])", R"(["-1E+999",2,"1e309"])"},
        {"{\"a\":" + digits + "}", "{\"a\":\"" + digits + "\"}"},
        {R"({"1e400":"1e400 and \"1e400\""})", std::nullopt},
        {R"({"a":"\\",  "b":1e400})", R"({"a":"\\",  "b":"1e400"})"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(quoteOverflowingNumbers(c.text), c.quoted) << c.text;
}
