#include "adapters/typed_entries.hpp"

#include <gtest/gtest.h>

#include <limits>

namespace adapters {
namespace {

TEST(TypedEntriesTest, EveryTypeRoundTripsAtItsLimits) {
    const Entries entries = {
        {"text", std::string("ü \"quoted\" \n line")},
        {"int_low", std::numeric_limits<std::int32_t>::min()},
        {"int_high", std::numeric_limits<std::int32_t>::max()},
        {"long_low", std::numeric_limits<std::int64_t>::min()},
        {"long_high", std::numeric_limits<std::int64_t>::max()},
        {"float", 0.1f},
        {"", std::string()},
    };
    EXPECT_EQ(readEntries(writeEntries(entries, "squid-save"), "squid-save"), entries);
}

// What a build reads of a document. Damage to the frame refuses the whole text; a single
// entry this build cannot understand costs only that entry.
TEST(TypedEntriesTest, ReadsWhatItCanAndRefusesWhatIsNotADocument) {
    struct Case {
        const char* text;
        std::optional<std::size_t> entries;  // nothing: refused
    };
    const Case cases[] = {
        {R"({"format":"squid-save","version":1,"entries":{}})", 0},
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1},)"
         R"("b":{"type":"colour","value":"red"},"c":{"type":"int","value":4294967296},)"
         R"("d":{"type":"int","value":"1"},"e":{"type":"long","value":18446744073709551615},)"
         R"("f":{"type":"float","value":1},"g":7}})",
         2},
        {R"({"format":"squid-preferences","version":1,"entries":{}})", std::nullopt},
        {R"({"format":"squid-save","version":2,"entries":{}})", std::nullopt},
        {R"({"format":"squid-save","entries":{}})", std::nullopt},
        {R"({"format":"squid-save","version":1,"entries":[]})", std::nullopt},
        {R"({"format":"squid-save","version":1})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Entries> read = readEntries(c.text, "squid-save");
        EXPECT_EQ(read.has_value(), c.entries.has_value()) << c.text;
        if (read && c.entries) {
            EXPECT_EQ(read->size(), *c.entries) << c.text;
        }
    }
}

TEST(TypedEntriesTest, Utf8Validation) {
    struct Case {
        const char* text;
        bool valid;
    };
    const Case cases[] = {
        {"plain", true},
        {"caf\xc3\xa9", true},
        {"\xf0\x9f\x90\x99", true},
        {"caf\xe9", false},
        {"\xc3", false},
        {"\xc0\xaf", false},          // overlong "/"
        {"\xed\xa0\x80", false},      // a lone surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
    };
    for (const Case& c : cases) EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.text;
}

}  // namespace
}  // namespace adapters
