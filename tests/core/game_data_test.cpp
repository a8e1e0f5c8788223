/*
 * Checks how GameData turns seven JSON balance tables into typed records and which tables it
 * refuses. Most loading tests start from validFixture(), a small set that meets the rules, and
 * serve it from memory through a TextReader. Broken sets must fail with a message that names the
 * file and the fault, and must not disturb data already loaded; odd but playable sets must load.
 * Lookups and row order are then checked on a loaded fixture. The last tests load the shipped
 * tables and hold them to the content that play relies on.
 */
#include "core/game_data.hpp"

#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/resources.hpp"

namespace core {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------------------------------
// Records

TEST(Records, AbsentMembersKeepTheirDefaults) {
    // A new record carries the fallback values, and readRecord changes only what the row names: hp
    // and dmg stay 1 and level stays 0.
    Fish fish;
    std::string error;
    ASSERT_TRUE(readRecord(json{{"key", "tuna"}, {"exp", 24.5}}, fish, error)) << error;
    EXPECT_EQ(fish.key, "tuna");
    EXPECT_FLOAT_EQ(fish.exp, 24.5f);
    EXPECT_FLOAT_EQ(fish.hp, 1.0f);
    EXPECT_FLOAT_EQ(fish.dmg, 1.0f);
    EXPECT_TRUE(fish.prey_list.empty());
    EXPECT_TRUE(fish.count_coin.empty());
    EXPECT_FALSE(fish.is_ground);
    EXPECT_EQ(fish.level, 0);
}

TEST(Records, UnknownMembersAreIgnoredAndNullKeepsTheDefault) {
    // A null counts as absent, unlike a value of the wrong type, which is refused. Unknown members
    // such as colour do not fail the row, so a table may carry extra ones.
    LevelInfo level;
    std::string error;
    ASSERT_TRUE(
        readRecord(json::parse(R"({"level": 3, "tier": null, "colour": "red"})"), level, error))
        << error;
    EXPECT_EQ(level.level, 3);
    EXPECT_EQ(level.tier, 0);
}

TEST(Records, VectorsAreObjectsWithXAndY) {
    // A missing coordinate becomes 0, so {"x": 0.5} reads as (0.5, 0), and an empty object gives a
    // default vector.
    TierLegPos pos;
    std::string error;
    ASSERT_TRUE(readRecord(json::parse(R"({"mouth_pos": {"x": 0.5},
                                           "short_legs": [{"x": -1, "y": 2.5}, {}],
                                           "long_leg_length": 8.0})"),
                           pos, error))
        << error;
    EXPECT_EQ(pos.mouth_pos, (engine::Vec2{0.5f, 0.0f}));
    ASSERT_EQ(pos.short_legs.size(), 2u);
    EXPECT_EQ(pos.short_legs[0], (engine::Vec2{-1.0f, 2.5f}));
    EXPECT_EQ(pos.short_legs[1], (engine::Vec2{}));
    EXPECT_EQ(pos.long_leg_length, 8);  // a whole float is accepted as an integer
}

// One row with a single fault and the text its message must contain. For an array element that
// text includes the index from 0, so "count_coin"[1] is the second entry. The row that is an array
// has no member to name and expects a phrase instead.
struct MistypedCase {
    const char* row;
    const char* member;  // expected in the message
};

class MistypedMember : public testing::TestWithParam<MistypedCase> {};

TEST_P(MistypedMember, IsRefusedNamingTheMemberAndLeavesTheRecordAlone) {
    Fish fish;
    // Marks the record, so that a partial read shows. In most cases the row's own key is valid and
    // comes before the bad member, yet it must not get through: a read changes all or nothing.
    fish.key = "before";
    std::string error;
    EXPECT_FALSE(readRecord(json::parse(GetParam().row), fish, error));
    EXPECT_NE(error.find(GetParam().member), std::string::npos) << error;
    EXPECT_EQ(fish.key, "before");
}

// Types are not converted: a quoted "3" is no number and 1 is no boolean. An integer member
// refuses 2.5 because it is not whole, and 3000000000 because it exceeds the largest 32-bit int,
// 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Fish, MistypedMember,
    testing::Values(MistypedCase{R"({"key": "a", "hp": "3"})", "\"hp\""},
                    MistypedCase{R"({"key": "a", "level": 2.5})", "\"level\""},
                    MistypedCase{R"({"key": "a", "level": 3000000000})", "\"level\""},
                    MistypedCase{R"({"key": "a", "is_ground": 1})", "\"is_ground\""},
                    MistypedCase{R"({"key": 7})", "\"key\""},
                    MistypedCase{R"({"key": "a", "count_coin": [10, "20"]})", "\"count_coin\"[1]"},
                    MistypedCase{R"({"key": "a", "count_coin": 10})", "\"count_coin\""},
                    MistypedCase{R"({"key": "a", "prey_list": ["b", 2]})", "\"prey_list\"[1]"},
                    MistypedCase{R"([1, 2])", "not an object"}));

// An array gives two numbers but no names, so it is not taken for x and y.
TEST(Records, VectorGivenAsArrayIsRefused) {
    TierLegPos pos;
    std::string error;
    EXPECT_FALSE(readRecord(json::parse(R"({"mouth_pos": [0, 1]})"), pos, error));
    EXPECT_NE(error.find("\"mouth_pos\""), std::string::npos) << error;
}

// ---------------------------------------------------------------------------------------
// Keys

TEST(Keys, NumbersArePlainDecimal) {
    // Rows are found under these texts, so a padded number such as lv010 would miss the row for
    // level 10.
    EXPECT_EQ(levelKey(10), "lv10");
    EXPECT_EQ(levelKey(1), "lv1");
    EXPECT_EQ(tierKey(3), "tier3");
    EXPECT_EQ(generationKey(12), "g12");
}

// ---------------------------------------------------------------------------------------
// Fixtures: a small table set that passes every rule; each case breaks one thing.

json legRoots(int count) {
    json roots = json::array();
    // Root i lies at x = 0.1 * i, so four roots run from 0 to 0.3. Inner pairs that begin with a
    // string make the braces an object and not an array.
    for (int i = 0; i < count; ++i) roots.push_back({{"x", 0.1 * i}, {"y", -0.5}});
    return roots;
}

// Only the tier number differs between rows. Four short legs are what the rules ask for; a broken
// case below shows three being refused.
json tierPos(int tier) {
    return {{"tier", tier},
            {"long_leg_move_speed", 8},
            {"long_leg_length", 6},
            {"short_unit_count", 4},
            {"unit_width", 0.1},
            {"short_legs", legRoots(4)},
            {"default_long_legs", legRoots(2)},
            {"mouth_pos", {{"x", 0}, {"y", -0.4}}}};
}

// A table set held in memory, with two ways to spoil it besides editing the rows. Raw text is
// needed for faults that a json value cannot hold, such as text cut off in the middle or a member
// written twice.
struct Fixture {
    std::map<std::string, json> tables;
    std::map<std::string, std::string> rawText;  // replaces a table's text as written
    std::set<std::string> missing;

    // Each table in the fixture is an object with one array member, so its first value is the row
    // list, whatever the member is called. at() throws on an unknown path, so a mistyped one fails
    // instead of adding a table.
    json& list(const std::string& path) {
        auto& root = tables.at(path);
        return root.begin().value();
    }

    TextReader reader() const {
        // The reader keeps a pointer to this fixture, which must therefore outlive it. Tables are
        // looked up at each call, so changes made after reader() still count.
        return [this](std::string_view path) -> std::optional<std::string> {
            const std::string key(path);
            // Checked first, so a table listed as missing stays hidden even though its rows are
            // still in tables. Raw text comes next and wins over the rows.
            if (missing.contains(key)) return std::nullopt;
            if (const auto raw = rawText.find(key); raw != rawText.end()) return raw->second;
            if (const auto t = tables.find(key); t != tables.end()) return t->second.dump(2);
            return std::nullopt;
        };
    }
};

// The smallest useful set that meets the rules together: the levels use two tiers that both tier
// tables cover, and the calendar's rewards name a pet and a fish that exist. The cases below
// address rows by index, so adding or reordering rows here changes what they break.
Fixture validFixture() {
    Fixture f;
    f.tables["Json/att"] = {
        {"att_item_list",
         {{{"key", "d1"}, {"reward_type", "coin"}, {"value", 10}, {"count", 3}, {"day", 1}},
          {{"key", "d2"}, {"reward_type", "pet"}, {"reward", "penguin"}, {"day", 2}},
          {{"key", "d3"}, {"reward_type", "fish"}, {"reward", "tuna"}, {"day", 3}}}}};
    // The negative level_up_exp marks level 3 as the last. Exactly one of the levels may have it,
    // and next_gene works the same way in the generation table.
    f.tables["Json/level_info"] = {{"level_info_list",
                                    {{{"level", 1}, {"level_up_exp", 10}, {"tier", 1}},
                                     {{"level", 2}, {"level_up_exp", 30}, {"tier", 2}},
                                     {{"level", 3}, {"level_up_exp", -1}, {"tier", 2}}}}};
    f.tables["Json/squid_tier_pos"] = {{"tier_pos_list", {tierPos(1), tierPos(2)}}};
    f.tables["Json/squid_tier_stat"] = {
        {"tier_stat_list",
         {{{"tier", 1}, {"speed", 3}, {"look_speed", 4}, {"range", 3}},
          {{"tier", 2}, {"speed", 3.5}, {"look_speed", 4.5}, {"range", 3.5}}}}};
    // Plankton has no unlock_coin and is therefore the free fish that a new game needs. The
    // special s_sunfish must have a count_coin.
    f.tables["Json/fish_info"] = {
        {"fish_list",
         {{{"key", "plankton"}, {"level", 1}, {"exp", 1}, {"count_coin", {10, 20}}},
          {{"key", "tuna"}, {"level", 2}, {"exp", 20}, {"unlock_coin", 50}, {"hp", 3}},
          {{"key", "s_sunfish"}, {"level", 3}, {"is_charged_fish", true}, {"count_coin", {1}}}}}};
    f.tables["Json/generation"] = {
        {"generation_list",
         {{{"generation", 1}, {"next_gene", 0}},
          {{"generation", 2}, {"next_gene", -1}, {"mutant_long_leg", true}}}}};
    f.tables["Json/pet"] = {{"pet_list",
                             {{{"key", "chicken"}, {"exp_multi_const", 0.05}},
                              {{"key", "penguin"}, {"is_event", true}}}}};
    return f;
}

// The baseline for the cases below: if the unchanged set did not load, a broken case could pass
// because of a fault that was there before.
TEST(Fixture, ValidSetLoads) {
    const Fixture f = validFixture();
    GameData data;
    std::string error;
    EXPECT_TRUE(data.loadGameData(f.reader(), error)) << error;
    EXPECT_TRUE(error.empty());
}

struct BrokenCase {
    const char* name;
    std::function<void(Fixture&)> breakIt;
    const char* file;    // the message names this file ...
    const char* phrase;  // ... and says this
};

class BrokenTables : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenTables, AreRefusedWithAMessageNamingTheFile) {
    // Each case gets a new fixture, so no fault carries over into the next one.
    Fixture f = validFixture();
    GetParam().breakIt(f);
    GameData data;
    std::string error;
    EXPECT_FALSE(data.loadGameData(f.reader(), error));
    EXPECT_NE(error.find(GetParam().file), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().phrase), std::string::npos) << error;
    // A refused load leaves an empty GameData empty, even when the fish table itself is fine and
    // the fault lies in another file.
    EXPECT_TRUE(data.fishInfoList().empty());
}

json& row(Fixture& f, const std::string& path, std::size_t index) {
    // The index counts from 0, so 1 is tuna in the fish table. at() throws when the row does not
    // exist, so a case cannot quietly break nothing.
    return f.list(path).at(index);
}

// The file in the message need not be the one that was changed. A level with tier 4 is blamed on
// the tier table: a squid rises one tier at a time, so tier 3 would be needed on the way and has
// no row.
const BrokenCase kBroken[] = {
    {"MissingFile", [](Fixture& f) { f.missing.insert("Json/pet"); }, "Json/pet", "missing"},
    {"MalformedJson", [](Fixture& f) { f.rawText["Json/fish_info"] = R"({"fish_list": [)"; },
     "Json/fish_info", "not valid JSON"},
    {"NumberBeyondDouble",
     [](Fixture& f) {
         // A double ends near 1.8e308, so 1e400 cannot be put into a json value and has to be
         // written as text. The parser already refuses it, before any rule looks at the row.
         f.rawText["Json/level_info"] =
             R"({"level_info_list": [{"level": 1, "level_up_exp": 1e400, "tier": 1}]})";
     },
     "Json/level_info.json", "number overflow parsing '1e400'"},
    {"SpeedBeyondFloat", [](Fixture& f) { row(f, "Json/fish_info", 1)["speed"] = 1e39; },
     "Json/fish_info.json", "too large (fish_list[1].speed)"},
    {"ArrayMemberTwice",
     [](Fixture& f) {
         // A json object holds each member once, so the repetition has to be written as text. If
         // the later array simply won, the fish list would be empty.
         f.rawText["Json/fish_info"] =
             R"({"fish_list": [{"key": "plankton", "level": 1}], "fish_list": []})";
     },
     "Json/fish_info.json", "the member \"fish_list\" appears twice"},
    {"RootIsAnArray", [](Fixture& f) { f.rawText["Json/att"] = "[]"; }, "Json/att",
     "\"att_item_list\" is an array"},
    {"WrongArrayMember",
     [](Fixture& f) {
         // Valid JSON, but the array has another name. The loader asks for generation_list by name
         // and does not take the first member, as list() does.
         f.tables["Json/generation"] = {{"generations", json::array()}};
     },
     "Json/generation", "\"generation_list\""},
    {"RowNotAnObject", [](Fixture& f) { f.list("Json/fish_info").push_back(5); }, "Json/fish_info",
     "fish_list[3] is not an object"},
    {"MistypedMember", [](Fixture& f) { row(f, "Json/fish_info", 1)["hp"] = "many"; },
     "Json/fish_info", "fish_list[1] (\"tuna\") member \"hp\""},
    {"RowWithoutKey", [](Fixture& f) { row(f, "Json/pet", 1).erase("key"); }, "Json/pet",
     "pet_list[1] has no \"key\""},
    {"DuplicateFish", [](Fixture& f) { row(f, "Json/fish_info", 1)["key"] = "plankton"; },
     "Json/fish_info", "duplicate key \"plankton\" at fish_list[1], first at [0]"},
    {"DuplicateLevel", [](Fixture& f) { row(f, "Json/level_info", 1)["level"] = 1; },
     "Json/level_info", "duplicate key \"lv1\""},
    {"GapInLevels", [](Fixture& f) { f.list("Json/level_info").erase(1); }, "Json/level_info",
     "lv2 is missing"},
    {"NoLastLevel", [](Fixture& f) { row(f, "Json/level_info", 2)["level_up_exp"] = 90; },
     "Json/level_info", "no level has a negative level_up_exp"},
    {"TwoLastLevels", [](Fixture& f) { row(f, "Json/level_info", 1)["level_up_exp"] = -1; },
     "Json/level_info", "lv2 and lv3 both have a negative level_up_exp"},
    {"LevelAfterTheLast",
     [](Fixture& f) {
         // Level 3 already ends the climb with its -1, so a level after it contradicts the table.
         f.list("Json/level_info").push_back({{"level", 4}, {"level_up_exp", 5}, {"tier", 2}});
     },
     "Json/level_info", "lv4 comes after the last level lv3"},
    {"TierJumpsPastTheTierTables", [](Fixture& f) { row(f, "Json/level_info", 2)["tier"] = 4; },
     "Json/squid_tier_stat", "tier3 is missing"},
    {"TierWithoutStats", [](Fixture& f) { f.list("Json/squid_tier_stat").erase(1); },
     "Json/squid_tier_stat", "tier2 is missing"},
    {"TierWithoutLegLayout", [](Fixture& f) { f.list("Json/squid_tier_pos").erase(0); },
     "Json/squid_tier_pos", "tier1 is missing"},
    {"TierWithoutSpeed", [](Fixture& f) { row(f, "Json/squid_tier_stat", 1).erase("speed"); },
     "Json/squid_tier_stat", "tier2 needs a speed above 0"},
    {"SquidFasterThanSane", [](Fixture& f) { row(f, "Json/squid_tier_stat", 0)["speed"] = 1e30; },
     "Json/squid_tier_stat", "tier1 needs a speed above 0 and at most 1000, not 1e+30"},
    {"LongLegOfAHundredThousandUnits",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 1)["long_leg_length"] = 100000; },
     "Json/squid_tier_pos", "tier2 needs a long_leg_length above 0 and at most 64, not 100000"},
    {"ShortLegOfAHundredThousandUnits",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 0)["short_unit_count"] = 100000; },
     "Json/squid_tier_pos", "tier1 needs a short_unit_count above 0 and at most 64"},
    {"LegUnitsWiderThanSane",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 0)["unit_width"] = 1e20; },
     "Json/squid_tier_pos", "tier1 needs a unit_width above 0"},
    {"TooFewShortLegRoots",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 1)["short_legs"] = legRoots(3); },
     "Json/squid_tier_pos", "tier2 needs 4 short_legs"},
    {"GapInGenerations", [](Fixture& f) { row(f, "Json/generation", 1)["generation"] = 3; },
     "Json/generation", "g2 is missing"},
    {"NoLastGeneration", [](Fixture& f) { row(f, "Json/generation", 1)["next_gene"] = 100; },
     "Json/generation", "no generation has a negative next_gene"},
    {"FiveMutantLegs",
     [](Fixture& f) {
         // Generations 2 to 6 each grow a leg. Four legs are accepted, so the message names g6,
         // which brings the fifth.
         auto& gens = f.list("Json/generation");
         gens = json::array({{{"generation", 1}, {"next_gene", 1}}});
         for (int g = 2; g <= 6; ++g)
             gens.push_back(
                 {{"generation", g}, {"next_gene", g == 6 ? -1 : 1}, {"mutant_long_leg", true}});
     },
     "Json/generation", "g6 grows mutant leg number 5"},
    {"FishBeyondTheLastLevel", [](Fixture& f) { row(f, "Json/fish_info", 1)["level"] = 4; },
     "Json/fish_info", "\"tuna\" has level 4"},
    {"FishFasterThanSane", [](Fixture& f) { row(f, "Json/fish_info", 1)["speed"] = 3e38; },
     "Json/fish_info", "\"tuna\" has speed 3e+38; it must lie within -1000 to 1000"},
    {"FishTurningFasterThanSane",
     [](Fixture& f) { row(f, "Json/fish_info", 0)["rotate_speed"] = -1e9; }, "Json/fish_info",
     "\"plankton\" has rotate_speed"},
    {"PetBonusBeyondSane", [](Fixture& f) { row(f, "Json/pet", 0)["speed_multi_const"] = 1e30; },
     "Json/pet", "\"chicken\" has speed_multi_const 1e+30"},
    {"GenerationBonusBeyondSane",
     [](Fixture& f) { row(f, "Json/generation", 1)["exp_multi_const"] = -500; }, "Json/generation",
     "g2 has exp_multi_const -500"},
    {"FishWithoutHitPoints", [](Fixture& f) { row(f, "Json/fish_info", 1)["hp"] = 0; },
     "Json/fish_info", "\"tuna\" needs a positive hp"},
    {"ChanceAboveHundred", [](Fixture& f) { row(f, "Json/fish_info", 1)["coin_prop"] = 120; },
     "Json/fish_info", "outside 0 to 100"},
    {"SpecialFishWithoutCount", [](Fixture& f) { row(f, "Json/fish_info", 2).erase("count_coin"); },
     "Json/fish_info", "\"s_sunfish\" is a special fish"},
    {"NoFreeFish", [](Fixture& f) { row(f, "Json/fish_info", 0)["unlock_coin"] = 5; },
     "Json/fish_info", "no fish is free at the start"},
    {"UnknownRewardType", [](Fixture& f) { row(f, "Json/att", 0)["reward_type"] = "coins"; },
     "Json/att", "\"d1\" has reward_type \"coins\""},
    {"RewardOfAnUnknownPet", [](Fixture& f) { row(f, "Json/att", 1)["reward"] = "dragon"; },
     "Json/att", "the pet \"dragon\""},
    {"RewardOfAnUnknownFish", [](Fixture& f) { row(f, "Json/att", 2)["reward"] = "kraken"; },
     "Json/att", "the fish \"kraken\""},
    {"RewardDropsNothing", [](Fixture& f) { row(f, "Json/att", 0)["count"] = 0; }, "Json/att",
     "\"d1\" drops 0 items"},
    // Every item is an object in the sea: a hundred thousand hang the day's start, and the
    // calendar's total (count times value) would overflow.
    {"RewardDropsAHundredThousand", [](Fixture& f) { row(f, "Json/att", 0)["count"] = 100000; },
     "Json/att",
     "\"d1\" drops 100000 items worth 10; count must be 1 to 100 and value 1 to 1000000"},
    {"RewardDropsTheLargestInt", [](Fixture& f) { row(f, "Json/att", 0)["count"] = 2147483647; },
     "Json/att", "count must be 1 to 100"},
    {"RewardItemWorthTheLargestInt",
     [](Fixture& f) { row(f, "Json/att", 0)["value"] = 2147483647; }, "Json/att",
     "value 1 to 1000000"},
    {"SpecialFishByTheHundredThousand",
     [](Fixture& f) { row(f, "Json/fish_info", 2)["count_coin"] = {100000}; }, "Json/fish_info",
     "must be 1 to 100"},
    // A leg's body at a root this far off overflows Box2D's arithmetic.
    {"ShortLegRootFarAway",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 0)["short_legs"][1]["x"] = 1e30; },
     "Json/squid_tier_pos", "tier1 has short_legs[1] at (1e+30, -0.5)"},
    {"LongLegRootFarAway",
     [](Fixture& f) { row(f, "Json/squid_tier_pos", 1)["default_long_legs"][0]["y"] = -101; },
     "Json/squid_tier_pos", "tier2 has default_long_legs[0]"},
    {"MouthFarAway",
     [](Fixture& f) {
         // 3e38 still fits a float, which ends near 3.4e38, so it is the range rule that refuses
         // it and not the size check. The missing y reads as 0.
         row(f, "Json/squid_tier_pos", 0)["mouth_pos"] = {{"x", 3e38}};
     },
     "Json/squid_tier_pos", "tier1 has mouth_pos[0]"},
    {"FishReachBeyondSane", [](Fixture& f) { row(f, "Json/fish_info", 1)["range"] = 1e30; },
     "Json/fish_info", "\"tuna\" has range 1e+30"},
};

INSTANTIATE_TEST_SUITE_P(Rules, BrokenTables, testing::ValuesIn(kBroken),
                         [](const testing::TestParamInfo<BrokenCase>& c) {
                             // The case's name becomes part of the test name, so names must be
                             // unique within the table and consist of letters, digits and
                             // underscores.
                             return std::string(c.param.name);
                         });

// What the balance format allows and breaks nothing: the game copes, so the rules accept it.
struct AcceptedCase {
    const char* name;
    std::function<void(Fixture&)> change;
};

class OddButPlayableTables : public testing::TestWithParam<AcceptedCase> {};

// Guards the other side of the rules: a check made stricter than the game needs fails here.
TEST_P(OddButPlayableTables, AreAccepted) {
    Fixture f = validFixture();
    GetParam().change(f);
    GameData data;
    std::string error;
    EXPECT_TRUE(data.loadGameData(f.reader(), error)) << error;
}

// Adds the row to both tier tables, because a tier that the levels use is refused when either
// table lacks it.
void addThirdTier(Fixture& f) {
    f.list("Json/squid_tier_pos").push_back(tierPos(3));
    f.list("Json/squid_tier_stat")
        .push_back({{"tier", 3}, {"speed", 4}, {"look_speed", 5}, {"range", 4}});
}

const AcceptedCase kAccepted[] = {
    {"LevelZeroRow",
     [](Fixture& f) {
         // This second negative level_up_exp does not clash with the one of level 3: a row for
         // level 0 takes no part in the search for the last level.
         f.list("Json/level_info").push_back({{"level", 0}, {"level_up_exp", -1}, {"tier", 1}});
     }},
    {"LevelJumpsTwoTiers",
     [](Fixture& f) {
         // Tier 3 has to exist before a level may name it. Level 3 keeps tier 2, so the tiers then
         // run 1, 3, 2.
         addThirdTier(f);
         row(f, "Json/level_info", 1)["tier"] = 3;  // a level-up still raises one tier
     }},
    {"TierFallsBack",
     [](Fixture& f) {
         // The tiers now run 1, 2, 1. The rules ask that the tiers in use have rows, not that they
         // rise with the level.
         row(f, "Json/level_info", 1)["tier"] = 2;
         row(f, "Json/level_info", 2)["tier"] = 1;
     }},
    {"FirstLevelAboveTierOne", [](Fixture& f) { row(f, "Json/level_info", 0)["tier"] = 2; }},
    {"FishWithoutLevel", [](Fixture& f) { row(f, "Json/fish_info", 1).erase("level"); }},
    {"MutantLegOnTheFirstGeneration",
     [](Fixture& f) { row(f, "Json/generation", 0)["mutant_long_leg"] = true; }},
    {"GenerationZeroRow",
     [](Fixture& f) {
         // As with level 0, this row's negative next_gene does not count as a second last
         // generation beside g2.
         f.list("Json/generation").push_back({{"generation", 0}, {"next_gene", -1}});
     }},
    {"LegsAtTheLongestSane",
     [](Fixture& f) {
         // 64 is the upper limit for both members and is itself allowed.
         row(f, "Json/squid_tier_pos", 1)["long_leg_length"] = 64;
         row(f, "Json/squid_tier_pos", 1)["short_unit_count"] = 64;
     }},
};

INSTANTIATE_TEST_SUITE_P(Rules, OddButPlayableTables, testing::ValuesIn(kAccepted),
                         [](const testing::TestParamInfo<AcceptedCase>& c) {
                             return std::string(c.param.name);
                         });

TEST(Loading, AGenerationNeedingNoDnaIsNotTheLast) {
    // The fixture's g1 has next_gene 0; a second row after it proves it is not taken as last.
    const Fixture f = validFixture();
    GameData data;
    std::string error;
    ASSERT_TRUE(data.loadGameData(f.reader(), error)) << error;
    // A need of 0 is an ordinary one that is met from the start. If the check for the last
    // generation were "not above 0", g1 would end the line and g2 would be a row too many.
    EXPECT_EQ(data.getGenerationInfo(1)->next_gene, 0);
    EXPECT_EQ(data.generationList().size(), 2u);
}

TEST(Loading, ARefusedLoadKeepsTheTablesThatWereThere) {
    Fixture f = validFixture();
    GameData data;
    std::string error;
    ASSERT_TRUE(data.loadGameData(f.reader(), error)) << error;
    // The fish table is read before the pet table, so the renamed fish has already been read when
    // the pets turn out to be missing. Finding plankton and not krill afterwards shows that tables
    // are not replaced one by one.
    row(f, "Json/fish_info", 0)["key"] = "krill";
    f.missing.insert("Json/pet");
    EXPECT_FALSE(data.loadGameData(f.reader(), error));
    EXPECT_NE(data.getFishInfo("plankton"), nullptr);
    EXPECT_EQ(data.getFishInfo("krill"), nullptr);
    // The table that failed to load keeps its earlier rows too.
    EXPECT_NE(data.getPetData("chicken"), nullptr);
}

TEST(Loading, ReadsTheTablesInTheGivenOrder) {
    const Fixture f = validFixture();
    std::vector<std::string> asked;
    // The wrapper below notes each path and passes the call on. This inner reader points to f,
    // which lives until the end of the test.
    const TextReader inner = f.reader();
    GameData data;
    std::string error;
    ASSERT_TRUE(data.loadGameData(
        [&](std::string_view path) {
            // Copied into a string, because the view need not stay valid after the call returns.
            asked.emplace_back(path);
            return inner(path);
        },
        error))
        << error;
    // Paths are asked for without an extension, although the loader's messages may add .json to
    // them.
    EXPECT_EQ(asked, (std::vector<std::string>{"Json/att", "Json/level_info", "Json/squid_tier_pos",
                                               "Json/squid_tier_stat", "Json/fish_info",
                                               "Json/generation", "Json/pet"}));
}

// ---------------------------------------------------------------------------------------
// Enumeration and lookups

class LoadedFixture : public testing::Test {
  protected:
    void SetUp() override {
        Fixture f = validFixture();
        // Neither alphabetical nor by level, so only file order explains the result.
        auto& fish = f.list("Json/fish_info");
        // json::object keeps the pairs together as one row, since bare braces could be taken for a
        // list of elements to insert. The new row moves the fixture's own fish back by one, so
        // plankton is now at index 1.
        fish.insert(fish.begin(), json::object({{"key", "whale"}, {"level", 3}}));
        // The name sorts before chicken but stands last in the file, which tells the two orders
        // apart.
        f.list("Json/pet").push_back({{"key", "ant"}});
        std::string error;
        ASSERT_TRUE(data.loadGameData(f.reader(), error)) << error;
    }
    GameData data;
};

TEST_F(LoadedFixture, EnumerationKeepsFileOrder) {
    std::vector<std::string> fish;
    for (const Fish& row : data.fishInfoList()) fish.push_back(row.key);
    // Sorting by key or by level would put plankton first. Whale leads only because its row does.
    EXPECT_EQ(fish, (std::vector<std::string>{"whale", "plankton", "tuna", "s_sunfish"}));
    EXPECT_EQ(data.levelInfoList().keys(), (std::vector<std::string>{"lv1", "lv2", "lv3"}));

    std::vector<std::string> pets;
    for (const Pet* pet : data.getPetList()) pets.push_back(pet->key);
    EXPECT_EQ(pets, (std::vector<std::string>{"chicken", "penguin", "ant"}));
}

TEST_F(LoadedFixture, PetListIsAFreshArrayOfTheSharedRecords) {
    // An array of its own, by value: a caller may keep or change it and the table stays.
    static_assert(std::is_same_v<decltype(data.getPetList()), std::vector<const Pet*>>);
    // Its entries are the table's own records, not copies of them.
    const auto pets = data.getPetList();
    ASSERT_EQ(pets.size(), data.petInfo().size());
    for (const Pet* pet : pets) {
        ASSERT_NE(pet, nullptr);
        // Compares addresses, so a copy with equal fields would fail.
        EXPECT_EQ(pet, data.getPetData(pet->key)) << pet->key;
    }
}

TEST_F(LoadedFixture, LookupsFindByKeyAndAbsentKeysGiveNoRecord) {
    ASSERT_NE(data.getFishInfo("tuna"), nullptr);
    EXPECT_FLOAT_EQ(data.getFishInfo("tuna")->hp, 3.0f);
    EXPECT_FLOAT_EQ(data.getFishInfo("plankton")->hp, 1.0f);  // default
    // A null pointer is the answer to an unknown key, and the empty key is treated no differently.
    // Callers have to check before they read a member.
    EXPECT_EQ(data.getFishInfo("kraken"), nullptr);
    EXPECT_EQ(data.getFishInfo(""), nullptr);

    EXPECT_EQ(data.getLevelInfo(2)->level_up_exp, 30.0f);
    // The levels run from 1 to 3, so 0 and 4 are the nearest numbers outside on either side.
    EXPECT_EQ(data.getLevelInfo(0), nullptr);
    EXPECT_EQ(data.getLevelInfo(4), nullptr);
    // The forms with Current in their name must give the very same record as the plain lookup, not
    // an equal one.
    EXPECT_EQ(data.getCurrentLevelInfo(3), data.getLevelInfo(3));

    EXPECT_FLOAT_EQ(data.getSquidTier(2)->speed, 3.5f);
    EXPECT_EQ(data.getSquidTier(3), nullptr);
    EXPECT_EQ(data.getCurrentSquidTier(1), data.getSquidTier(1));
    EXPECT_EQ(data.getSquidTierPos(2)->tier, 2);
    EXPECT_EQ(data.getCurrentSquidTierPos(2), data.getSquidTierPos(2));
    EXPECT_EQ(data.getCurrentTierLegPos(2), data.getSquidTierPos(2));
    // Tiers start at 1, so 0 finds nothing here and is not taken as an index into the list.
    EXPECT_EQ(data.getSquidTierPos(0), nullptr);

    EXPECT_TRUE(data.getGenerationInfo(2)->mutant_long_leg);
    EXPECT_EQ(data.getCurrentSquidGenerationInfo(1), data.getGenerationInfo(1));
    EXPECT_EQ(data.getGenerationInfo(12), nullptr);

    EXPECT_TRUE(data.getPetData("penguin")->is_event);
    EXPECT_EQ(data.getPetData("dragon"), nullptr);
    EXPECT_EQ(data.getAttItem("d2")->reward, "penguin");
    EXPECT_EQ(data.getAttItem("d0"), nullptr);
}

TEST(Loading, TenthLevelIsKeyedWithoutLeadingZero) {
    Fixture f = validFixture();
    auto& levels = f.list("Json/level_info");
    levels = json::array();
    // Builds ten levels that still fit the fixture's two tiers: level 1 uses tier 1 and the others
    // tier 2. Level 9 needs 90, and level 10 alone gets the -1 that marks the last.
    for (int level = 1; level <= 10; ++level)
        levels.push_back({{"level", level},
                          {"level_up_exp", level == 10 ? -1 : level * 10},
                          {"tier", level == 1 ? 1 : 2}});
    GameData data;
    std::string error;
    ASSERT_TRUE(data.loadGameData(f.reader(), error)) << error;
    ASSERT_NE(data.getLevelInfo(10), nullptr);
    EXPECT_LT(data.getLevelInfo(10)->level_up_exp, 0.0f);
    // File order keeps lv10 at the end, whereas sorting the keys as text would put it right after
    // lv1.
    EXPECT_EQ(data.levelInfoList().keys().back(), "lv10");
    EXPECT_EQ(data.levelInfoList().find("lv010"), nullptr);
}

// ---------------------------------------------------------------------------------------
// The shipped tables

class ShippedTables : public testing::Test {
  protected:
    void SetUp() override {
        // Uses the overload that reads through engine::Resources instead of a TextReader. If a
        // shipped table is refused, each test of this fixture fails here with the loader's
        // message.
        engine::Resources resources(std::string(SQUID_SOURCE_DIR) + "/data");
        std::string error;
        ASSERT_TRUE(data.loadGameData(resources, error)) << error;
    }
    GameData data;
};

TEST_F(ShippedTables, HaveTheRowsThatPlayStartsFrom) {
    const Fish* plankton = data.getFishInfo("plankton");
    ASSERT_NE(plankton, nullptr);
    EXPECT_EQ(plankton->level, 1);
    // A price of 0 or below means free, so that a new squid without coins has something to eat.
    EXPECT_LE(plankton->unlock_coin, 0);
    EXPECT_FALSE(plankton->is_charged_fish);
    EXPECT_EQ(data.fishInfoList().records().front().key, "plankton");

    // The number of rows serves as the last level. That holds as long as the table has one row for
    // each level from 1 up and none for level 0, which the rules would accept.
    const int lastLevel = static_cast<int>(data.levelInfoList().size());
    const Fish* whale = data.getFishInfo("whale");
    ASSERT_NE(whale, nullptr);
    // No fish may stand above the whale, whose meal ends the game. Others may share its level.
    for (const Fish& fish : data.fishInfoList()) EXPECT_LE(fish.level, whale->level) << fish.key;
    EXPECT_EQ(whale->level, lastLevel);

    ASSERT_NE(data.getFishInfo("pumpkin"), nullptr);
    EXPECT_TRUE(data.getFishInfo("pumpkin")->is_event_fish);
    ASSERT_NE(data.getFishInfo("s_sunfish"), nullptr);
    EXPECT_TRUE(data.getFishInfo("s_sunfish")->is_charged_fish);
}

TEST_F(ShippedTables, OfferTheDesignedBreadth) {
    std::set<int> fishLevels;
    bool ground = false, openWater = false;
    for (const Fish& fish : data.fishInfoList()) {
        fishLevels.insert(fish.level);
        (fish.is_ground ? ground : openWater) = true;
    }
    // An exact match, not a minimum: each of the ten levels needs at least one fish, and a fish
    // without a level would add a 0 to the set and fail.
    EXPECT_EQ(fishLevels, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_TRUE(ground && openWater);
    // From here on the sizes are lower bounds, so new rows can be added without touching the test.
    EXPECT_GE(data.fishInfoList().size(), 28u);

    EXPECT_GE(data.squidTierStats().size(), 5u);
    EXPECT_GE(data.generationList().size(), 8u);
    int mutants = 0;
    // The flag adds 0 or 1, so the sum is the number of generations that grow a leg.
    for (const Generation& g : data.generationList()) mutants += g.mutant_long_leg;
    EXPECT_GE(mutants, 1);

    for (const char* key : {"chicken", "cat", "dog", "pig"}) {
        // Stops the test when the pet is missing, since the next line reads through the pointer.
        ASSERT_NE(data.getPetData(key), nullptr) << key;
        EXPECT_FALSE(data.getPetData(key)->is_event) << key;
    }
    EXPECT_TRUE(std::ranges::any_of(data.petInfo(), [](const Pet& p) { return p.is_event; }));

    std::set<std::string> rewardTypes;
    for (int day = 1; day <= 7; ++day) {
        // The key is "d" and the day's number, and the row's own day member has to agree with it.
        const AttItem* item = data.getAttItem("d" + std::to_string(day));
        ASSERT_NE(item, nullptr) << day;
        EXPECT_EQ(item->day, day);
        rewardTypes.insert(item->reward_type);
    }
    // Seven days have to cover all five reward types, which leaves two days free to repeat one. A
    // type outside these five would fail as well.
    EXPECT_EQ(rewardTypes, (std::set<std::string>{"coin", "meat", "gene", "pet", "fish"}));
}

}  // namespace
}  // namespace core
