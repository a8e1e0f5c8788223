/*
 * Holds JsonWriter to the exact text nlohmann::json dumps, with that library as the reference in
 * all but the last test. The two helpers let one value take both ways: written streams it through
 * the writer as the member of a small object, and libraryText dumps a library document of the same
 * shape. Further tests nest objects and arrays to check the separators, and count heap allocations
 * while one string is written over again.
 */
#include "engine/json_writer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/allocation_count.hpp"

namespace engine {
namespace {

// The library's document of the stored records: members in the order set, 32-bit floats.
using OrderedFloatJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool,
                                              std::int64_t, std::uint64_t, float>;

// The -1 asks for compact text and false leaves UTF-8 unescaped. The replace handler is needed for
// the ill-formed texts below: the library's default handler throws on them instead of writing
// U+FFFD.
template <class Json>
std::string libraryText(const Json& document) {
    return document.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// {"v": value}, written by each.
template <class Value>
std::string written(const Value& value) {
    std::string out;
    JsonWriter json(out);
    json.beginObject();
    json.key("v");
    json.value(value);
    json.endObject();
    return out;
}

TEST(JsonWriter, TextIsTheLibrarysToTheByte) {
    // The last four hold ill-formed UTF-8: impossible bytes, a sequence cut off by the end of the
    // text, an overlong form with a surrogate, and a code point past U+10FFFF. The number of
    // replacement characters has to match too.
    const char* texts[] = {
        "",
        "plain",
        "a \"quote\", a back\\slash and a /slash",
        "\x01\x02\x1f controls \b\t\n\f\r and \x7f",
        "Kalm\xc3\xa1r \xc3\xbc \xe2\x82\xac \xf0\x9f\xa6\x91",
        "bad \xff\xfe bytes",
        "cut short \xe2\x82",
        "overlong \xc0\xaf and a surrogate \xed\xa0\x80",
        "past the end \xf4\x90\x80\x80 then \x80 alone",
    };
    for (const char* text : texts) {
        EXPECT_EQ(written(std::string_view(text)), libraryText(nlohmann::json{{"v", text}}))
            << text;
    }
    // A nul inside the text is part of it.
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(written(std::string_view(withNul)), libraryText(nlohmann::json{{"v", withNul}}));

    // The lowest 64-bit value has no positive counterpart in its type, so it catches a writer that
    // negates first and then prints digits.
    const std::int64_t integers[] = {0,
                                     -1,
                                     7,
                                     std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int64_t>::min(),
                                     std::numeric_limits<std::int64_t>::max()};
    for (std::int64_t n : integers) EXPECT_EQ(written(n), libraryText(nlohmann::json{{"v", n}}));
    for (bool b : {true, false}) EXPECT_EQ(written(b), libraryText(nlohmann::json{{"v", b}}));

    const std::vector<std::string> list = {"one", "two \"2\"", ""};
    EXPECT_EQ(written(list), libraryText(OrderedFloatJson{{"v", list}}));
    // An empty list has to come out as [] and not as null.
    EXPECT_EQ(written(std::vector<std::string>{}),
              libraryText(OrderedFloatJson{{"v", OrderedFloatJson::array()}}));
}

TEST(JsonWriter, NumbersAreTheLibrarysShortestForms) {
    // 1e-4 and 1e-5 lie on either side of a change of notation, 0.0001 against 1e-05. Negative
    // zero keeps its sign, and infinities and NaN, which JSON cannot express, become null.
    const float floats[] = {0.0f,
                            -0.0f,
                            0.1f,
                            1.0f,
                            -2.5f,
                            1e-4f,
                            1e-5f,
                            123456.79f,
                            1e6f,
                            1e7f,
                            16777216.0f,
                            std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::min(),
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()};
    // The reference must store 32-bit floats as well: 0.1f widened to double would print as
    // 0.10000000149011612 instead of 0.1.
    for (float f : floats) EXPECT_EQ(written(f), libraryText(OrderedFloatJson{{"v", f}})) << f;
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              1e15,
                              1e16,
                              1e-300,
                              5e-324,
                              123456.789012345,
                              std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::infinity()};
    for (double d : doubles) EXPECT_EQ(written(d), libraryText(nlohmann::json{{"v", d}})) << d;

    // Every kind of bit pattern: the formatter is the library's own, so none may differ.
    std::mt19937 random(20260104);
    // The fixed seed gives the same patterns on every run, so a mismatch can be repeated. Raw bits
    // also bring up subnormals, infinities and NaNs, which picking random values from a range
    // would hardly reach.
    for (int i = 0; i < 20000; ++i) {
        // The generator's result type may be wider than 32 bits, and bit_cast needs both sizes
        // equal, hence the cast first.
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        ASSERT_EQ(written(f), libraryText(OrderedFloatJson{{"v", f}}))
            << std::bit_cast<std::uint32_t>(f);
        const double d = std::bit_cast<double>((std::uint64_t(random()) << 32) | random());
        ASSERT_EQ(written(d), libraryText(nlohmann::json{{"v", d}}));
    }
}

TEST(JsonWriter, NestedMembersAreSeparatedAsTheLibrarySeparatesThem) {
    // The expected text has none of these words, so the writer must replace what the string held,
    // not append to it.
    std::string out = "what was there before";
    JsonWriter json(out);
    json.beginObject();
    json.key("list");
    json.beginArray();
    json.beginObject();
    json.endObject();
    json.beginObject();
    json.key("key");
    json.value("a");
    json.key("level");
    json.value(2);
    json.endObject();
    json.beginArray();
    json.endArray();
    json.value(3);
    json.endArray();
    json.key("empty");
    json.beginObject();
    json.endObject();
    json.key("last");
    json.value(false);
    json.endObject();
    // The ordered type keeps list, empty, last as they were written; plain nlohmann::json would
    // sort the keys. The empty object and array inside the list check that a comma follows a
    // closed container but never an opening bracket.
    const OrderedFloatJson expected = {
        {"list",
         {OrderedFloatJson::object(), {{"key", "a"}, {"level", 2}}, OrderedFloatJson::array(), 3}},
        {"empty", OrderedFloatJson::object()},
        {"last", false}};
    EXPECT_EQ(out, libraryText(expected));
}

TEST(JsonWriter, WritingOverAStringWithRoomTouchesNoHeap) {
    std::string out;
    const auto write = [&](int level) {
        JsonWriter json(out);
        json.beginObject();
        json.key("a key longer than the short-string room");
        json.value("and a value longer than that as well");
        json.key("level");
        json.value(level);
        json.key("weight");
        json.value(1234.5f);
        json.endObject();
    };
    write(1);
    // Counted only after the first write has grown the string. The later texts are just as long,
    // since the level stays one digit, so they fit the room it has, and the writer's own nesting
    // state must not allocate either.
    const std::uint64_t before = test_support::allocationsOnThisThread();
    write(2);
    write(3);
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(
        out,
        R"({"a key longer than the short-string room":"and a value longer than that as well","level":3,"weight":1234.5})");
}

}  // namespace
}  // namespace engine
