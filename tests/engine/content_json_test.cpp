/*
 * Checks that parseContentJson either returns the parsed JSON or refuses the text with one
 * message. Each row of kRefused runs as its own RefusedContent test, where the result must be
 * false and the message must start with the file name and contain the row's phrase. The plain
 * tests cover text that is accepted, which leaves the error empty, and nesting on both sides of
 * the depth limit.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content_json.hpp"
#include "engine/json_depth.hpp"

using engine::parseContentJson;

namespace {

struct RefusedText {
    // Becomes the suffix of the test's name, so it must be unique among the rows and made of
    // letters and digits.
    const char* name;
    const char* text;
    const char* phrase;  // the message says this (and names the file)
};

class RefusedContent : public testing::TestWithParam<RefusedText> {};

}  // namespace

TEST_P(RefusedContent, EndsInOneMessageNamingTheFile) {
    std::string error;
    const auto parsed = parseContentJson(GetParam().text, "Json/level_info.json", error);
    EXPECT_FALSE(parsed);
    // rfind from position 0 can match at the very start only, so this is a prefix test.
    EXPECT_EQ(error.rfind("Json/level_info.json: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().phrase), std::string::npos) << error;
}

// Two number limits are at work: 1e400 is past a double and fails while parsing, whereas 1e39 fits
// a double but exceeds the largest float, about 3.4e38.
const RefusedText kRefused[] = {
    {"Malformed", R"({"level_info_list": [)", "not valid JSON"},
    {"Empty", "", "not valid JSON"},
    {"BeyondDouble", R"({"level_info_list": [{"level": 1, "level_up_exp": 1e400}]})",
     "number overflow parsing '1e400' (level_info_list[0].level_up_exp)"},
    {"BeyondFloat", R"({"objects": [{"name": "rock", "position": [1e39, 0]}]})",
     "the number 1e+39 is too large (objects[0].position[0])"},
    {"NegativeBeyondFloat", R"({"speed": -4e38})", "too large (speed)"},
    {"DuplicateMember", R"({"fish_list": [], "fish_list": [{"key": "tuna"}]})",
     "the member \"fish_list\" appears twice (fish_list)"},
    {"DuplicateInsideARow", R"({"fish_list": [{"key": "a"}, {"key": "b", "hp": 1, "hp": 2}]})",
     "\"hp\" appears twice (fish_list[1].hp)"},
};

INSTANTIATE_TEST_SUITE_P(ContentJson, RefusedContent, testing::ValuesIn(kRefused),
                         [](const testing::TestParamInfo<RefusedText>& c) {
                             return std::string(c.param.name);
                         });

TEST(ContentJson, AcceptsWhatFitsTheGame) {
    // The same name in different objects, the largest float, a 64-bit integer and nesting.
    const char* text = R"({"a": {"key": 1}, "b": {"key": 2}, "big": 3.4e38, "id": 9007199254740993,
                          "rows": [[{"key": 1}], [{"key": 1}]]})";
    std::string error;
    const auto parsed = parseContentJson(text, "x.json", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(parsed->at("b").at("key"), 2);
    EXPECT_EQ(parsed->at("rows").size(), 2u);
}

// A scene or template nested thousands deep would overflow the stack of every walk over
// its objects; the deepest the game may take still reads.
TEST(ContentJson, RefusesNestingDeeperThanTheLimit) {
    // Each loop step opens an object and an array, so a depth of d gives 2d - 1 levels: 3 gives 5,
    // and 128 gives 255, just under 256.
    const auto nestedObjects = [](std::size_t depth) {
        std::string text;
        for (std::size_t i = 1; i < depth; ++i) text += R"({"name": "d", "children": [)";
        text += "{}";
        for (std::size_t i = 1; i < depth; ++i) text += "]}";
        return text;
    };
    std::string error;
    EXPECT_TRUE(
        parseContentJson(nestedObjects(engine::kMaxJsonDepth / 2), "Scene/game.json", error))
        << error;
    // The message spells out the limit, so a change to kMaxJsonDepth has to be made in the
    // expected text too.
    EXPECT_FALSE(parseContentJson(nestedObjects(100000), "Scene/game.json", error));
    EXPECT_EQ(error, "Scene/game.json: nested deeper than 256 levels");
}
