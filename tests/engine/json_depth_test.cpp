#include <gtest/gtest.h>

#include <string>

#include "engine/json_depth.hpp"

using engine::jsonDepthWithin;

namespace {

std::string nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

}  // namespace

TEST(JsonDepth, CountsOnlyBracketsOutsideStrings) {
    EXPECT_TRUE(jsonDepthWithin(nested(3), 3));
    EXPECT_FALSE(jsonDepthWithin(nested(4), 3));
    EXPECT_FALSE(jsonDepthWithin(R"({"a": [{"b": []}]})", 3));
    // Brackets in strings, after escaped quotes and backslashes, are text.
    EXPECT_TRUE(jsonDepthWithin(R"(["[[[[", "\"[[[[", "\\", "{{{{"])", 1));
    EXPECT_FALSE(jsonDepthWithin(R"(["\\", [[]]])", 2));
    // Text cut short or closed too often still gets an answer.
    EXPECT_FALSE(jsonDepthWithin(std::string(100000, '{'), 256));
    EXPECT_TRUE(jsonDepthWithin("]]]]}}[[", 2));
}
