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

// What a build reads of a document. Damage to the frame refuses the whole text; an entry
// this build cannot read as written costs nothing: it is read if a plain conversion gives
// its value, and its stored form is kept aside as text under "<key>_damaged".
TEST(TypedEntriesTest, ReadsWhatItCanKeepsTheRestAsideAndRefusesWhatIsNotADocument) {
    struct Case {
        std::string text;
        std::optional<Entries> entries;  // nothing: refused
    };
    const std::string record = R"({"current_coin":1422,"current_level":4})";
    const Case cases[] = {
        {R"({"format":"squid-save","version":1,"entries":{}})", Entries{}},
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1},)"
         R"("b":{"type":"colour","value":"red"},"c":{"type":"int","value":4294967296},)"
         R"("d":{"type":"int","value":"1"},"e":{"type":"long","value":18446744073709551615},)"
         R"("f":{"type":"float","value":1},"g":7,"h":{"type":"long","value":7.5}}})",
         Entries{{"a", 1},
                 {"b_damaged", R"({"type":"colour","value":"red"})"},
                 {"c_damaged", R"({"type":"int","value":4294967296})"},
                 {"d", 1},
                 {"d_damaged", R"({"type":"int","value":"1"})"},
                 {"e_damaged", R"({"type":"long","value":18446744073709551615})"},
                 {"f", 1.0f},
                 {"g_damaged", "7"},
                 {"h", std::int64_t{8}},
                 {"h_damaged", R"({"type":"long","value":7.5})"}}},
        // A record stored as an object instead of its text is the record; a name already
        // taken moves the kept copy on to the next one.
        {R"({"format":"squid-save","version":1,"entries":{"squid_generation":{"type":"string",)"
         R"("value":{"current_coin":1422,"current_level":4}},)"
         R"("squid_generation_damaged":{"type":"string","value":"older"}}})",
         Entries{{"squid_generation", record},
                 {"squid_generation_damaged", "older"},
                 {"squid_generation_damaged_2",
                  R"({"type":"string","value":{"current_coin":1422,"current_level":4}})"}}},
        {R"({"format":"squid-preferences","version":1,"entries":{}})", std::nullopt},
        {R"({"format":"squid-save","version":2,"entries":{}})", std::nullopt},
        {R"({"format":"squid-save","entries":{}})", std::nullopt},
        {R"({"format":"squid-save","version":1,"entries":[]})", std::nullopt},
        {R"({"format":"squid-save","version":1})", std::nullopt},
        {R"([1,2])", std::nullopt},
        {"", std::nullopt},
        // A number no double holds costs only its entry, which is kept aside as written.
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1e400},)"
         R"("b":{"type":"long","value":-1e999},"c":{"type":"int","value":5}}})",
         Entries{{"a_damaged", R"({"type":"int","value":"1e400"})"},
                 {"b_damaged", R"({"type":"long","value":"-1e999"})"},
                 {"c", 5}}},
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"float","value":1e-400}}})",
         Entries{{"a", 0.0f}}},
        // A member named twice: which one the writer meant is unknown, so the document is
        // refused whole and kept aside, rather than the later one quietly winning.
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1}},)"
         R"("entries":{}})",
         std::nullopt},
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1},)"
         R"("a":{"type":"int","value":2}}})",
         std::nullopt},
        {R"({"format":"squid-save","version":1,"entries":{"a":{"type":"int","value":1,)"
         R"("value":2}}})",
         std::nullopt},
        // The same name in different objects is no repeat.
        {R"({"format":"squid-save","version":1,"entries":{"value":{"type":"int","value":1}}})",
         Entries{{"value", 1}}},
        // Nested past any walk's stack: refused whole, so the file is kept aside as it is.
        {R"({"format":"squid-save","version":1,"entries":{"x":{"type":"weird","value":)" +
             std::string(100000, '[') + std::string(100000, ']') + "}}}",
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readEntries(c.text, "squid-save"), c.entries) << c.text;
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
