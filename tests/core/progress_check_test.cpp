/*
 * Feeds healthy and damaged squid records to makePlayable, together with the game's data tables
 * and a fixed sea rectangle, and checks both the corrected record and the list of changes it
 * returns. Each case starts from a default record, changes it with one function to make the input,
 * and may change a copy with a second to make the expected result. The tables are loaded on first
 * use and then shared. The last part repeats the position check without a sea area.
 */
#include "core/progress_check.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

namespace core {
namespace {

// The shipped tables: ten levels, five tiers, ten generations with four mutant legs.
const GameData& shippedTables() {
    // Being a function-local static, the tables are read from disk once, and the returned
    // reference stays valid for later callers.
    static const GameData data = [] {
        GameData loaded;
        std::string error;
        const bool ok = loaded.loadGameData(
            [](std::string_view path) -> std::optional<std::string> {
                // An absolute source directory in SQUID_SOURCE_DIR makes the lookup independent of
                // where the test is started.
                std::ifstream in(std::string(SQUID_SOURCE_DIR) + "/data/" + std::string(path) +
                                 ".json");
                if (!in) return std::nullopt;
                std::stringstream text;
                text << in.rdbuf();
                return text.str();
            },
            error);
        // ASSERT_TRUE would not compile here, since it returns without a value. After a failed
        // load the tests therefore go on with whatever was loaded.
        EXPECT_TRUE(ok) << error;
        return loaded;
    }();
    return data;
}

TEST(ProgressCheck, BringsARecordBackWithinWhatTheTablesCanPlay) {
    const GameData& data = shippedTables();
    // These two limits follow the tables, while the tier limit 5 and the leg limit 4 below are
    // literals that must change with the data.
    const int lastLevel = static_cast<int>(data.levelInfoList().size());
    const int lastGeneration = static_cast<int>(data.generationList().size());
    // Opposite corners: x runs from -17 to 193 and y from -55 to 4, so y = -56 below misses by one
    // unit.
    const WorldArea sea{{-17.0f, -55.0f}, {193.0f, 4.0f}};
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const SquidGeneration none;
    struct Case {
        const char* name;
        std::function<void(SquidGeneration&)> stored;
        std::function<void(SquidGeneration&)> played;  // nothing: played as stored
    };
    const auto same = std::function<void(SquidGeneration&)>();
    const Case cases[] = {
        {"a new squid", [](auto&) {}, same},
        {"a playable record",
         [](auto& r) {
             r.current_generation = 3;
             r.current_level = 4;
             r.current_tier = 2;
             r.current_mutant_long_leg = 1;
             r.current_coin = 1422;
             r.last_x = 36.0f;
             r.last_y = -8.0f;
         },
         same},
        {"past every table",
         [](auto& r) {
             r.current_generation = 99;
             r.current_level = 42;
             r.current_tier = 9;
         },
         [&](auto& r) {
             r.current_generation = lastGeneration;
             r.current_level = lastLevel;
             r.current_tier = 5;
         }},
        {"below every table",
         [](auto& r) {
             r.current_generation = 0;
             r.current_level = -3;
             r.current_tier = -1;
         },
         [](auto& r) {
             r.current_generation = 1;
             r.current_level = 1;
             r.current_tier = 1;
         }},
        {"a hundred thousand mutant legs", [](auto& r) { r.current_mutant_long_leg = 100000; },
         [](auto& r) { r.current_mutant_long_leg = 4; }},
        {"negative mutant legs", [](auto& r) { r.current_mutant_long_leg = -2; },
         [](auto& r) { r.current_mutant_long_leg = 0; }},
        {"negative counters",
         [](auto& r) {
             r.current_coin = -50;
             r.current_gene = -1;
             r.current_exp = -3.0f;
             // Infinite times become zero whatever their sign; they are not clamped to some
             // largest value.
             r.left_ads_buff_time = kInfinity;
             r.left_ads_buff_cool_time = -kInfinity;
         },
         [](auto& r) {
             r.current_coin = 0;
             r.current_gene = 0;
             r.current_exp = 0.0f;
             r.left_ads_buff_time = 0.0f;
             r.left_ads_buff_cool_time = 0.0f;
         }},
        {"an infinite position",
         [](auto& r) {
             r.last_x = kInfinity;
             // This y is fine by itself, yet both coordinates are expected to be reset, because a
             // position is kept or dropped as a pair.
             r.last_y = -5.0f;
         },
         [&](auto& r) {
             r.last_x = none.last_x;
             r.last_y = none.last_y;
         }},
        {"a position far outside the sea",
         [](auto& r) {
             // 3e38 still fits in a float, so a check for finite values lets it through and only
             // the sea area rules it out.
             r.last_x = 3e38f;
             r.last_y = -5.0f;
         },
         [&](auto& r) {
             r.last_x = none.last_x;
             r.last_y = none.last_y;
         }},
        {"a position just below the sea floor",
         [](auto& r) {
             r.last_x = 10.0f;
             r.last_y = -56.0f;
         },
         [&](auto& r) {
             r.last_x = none.last_x;
             r.last_y = none.last_y;
         }},
    };
    for (const Case& c : cases) {
        SquidGeneration record;
        c.stored(record);
        // Copying the input first means a case lists just the fields that should change; a change
        // to another field fails the comparison.
        SquidGeneration expected = record;
        if (c.played) c.played(expected);
        const std::vector<std::string> changes = makePlayable(record, data, sea);
        EXPECT_EQ(record, expected) << c.name;
        EXPECT_EQ(changes.empty(), !c.played) << c.name;
    }

    // Without a known world only a position that is not finite is refused.
    SquidGeneration far;
    far.last_x = 3e38f;
    far.last_y = -5.0f;
    EXPECT_TRUE(makePlayable(far, data, std::nullopt).empty());
    // x is still 3e38 from above, so the infinite y is what causes the change.
    far.last_y = -kInfinity;
    EXPECT_FALSE(makePlayable(far, data, std::nullopt).empty());
    EXPECT_FALSE(far.hasSavedPosition());
}

}  // namespace
}  // namespace core
