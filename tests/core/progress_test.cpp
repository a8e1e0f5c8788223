/*
 * Pins down the stored forms of the game's progress and how they are read back: the squid record,
 * the ordered tables, the numbered store keys, and texts for dates and times. The save tests build
 * a value, compare its JSON with an exact text, then read that text and compare whole values. The
 * lenient readers are driven by case lists that pair a text with the expected value and with
 * whether the problem list must stay empty. The time tests depend on the process-wide TZ variable,
 * so they run in a fixture that sets it before a test and puts it back afterwards.
 */
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/progress_tables.hpp"
#include "core/squid_generation.hpp"
#include "core/store_keys.hpp"
#include "core/time_text.hpp"
#include "support/allocation_count.hpp"

namespace core {

// Failure messages show records and tables in their stored form.
void PrintTo(const SquidGeneration& record, std::ostream* os) {
    *os << record.toJson();
}
// GoogleTest finds these printers by argument-dependent lookup, so they must sit in core itself;
// in the unnamed namespace below they would not be found. Without this one a table, having begin
// and end, would be printed as a plain container.
template <class T>
void PrintTo(const OrderedTable<T>& table, std::ostream* os) {
    *os << toJson(table);
}

namespace {

using namespace std::chrono;

// ---- SquidGeneration ----

TEST(SquidGeneration, FirstStartRecordIsStoredWithMembersInFieldOrder) {
    // The exact text fixes member order and number form as well as the defaults: integers carry no
    // fraction, while a float zero is written 0.0. Changing a default or reordering the members
    // breaks this test.
    const SquidGeneration first;
    EXPECT_EQ(first.toJson(),
              R"({"is_ending":false,"current_generation":1,"current_level":1,"current_exp":0.0,)"
              R"("current_tier":1,"current_gene":0,"current_mutant_long_leg":0,)"
              R"("equip_pet_list":[],"last_x":-1.0,"last_y":1.0,"is_ads_buff":false,)"
              R"("left_ads_buff_time":0.0,"left_ads_buff_cool_time":0.0,"current_coin":0})");
    // The default position (-1, 1) doubles as the mark for no saved position, so a fresh record
    // needs no separate flag.
    EXPECT_FALSE(first.hasSavedPosition());
    EXPECT_EQ(SquidGeneration::fromJson(first.toJson()), first);
}

TEST(SquidGeneration, EveryFieldSurvivesSaveAndLoad) {
    SquidGeneration r;
    // The values from here on all differ from the defaults. A field that saving or loading drops
    // would come back as its default and fail the comparison; a field added to the record needs
    // such a value here too.
    r.is_ending = true;
    r.current_generation = 4;
    r.current_level = 17;
    r.current_exp = 0.1f;
    r.current_tier = 3;
    r.current_gene = 250;
    r.current_mutant_long_leg = 2;
    r.equip_pet_list = {"cat", "dog"};
    r.last_x = 12.5f;
    r.last_y = -40.25f;
    r.is_ads_buff = true;
    r.left_ads_buff_time = 87.3f;
    r.left_ads_buff_cool_time = 12.0f;
    r.current_coin = 123456;

    const std::string text = r.toJson();
    // 0.1f has no exact binary form, and widened to double it would print as 0.10000000149011612.
    // The writer must give the short decimal that still reads back as the same float.
    EXPECT_NE(text.find(R"("current_exp":0.1,)"), std::string::npos) << text;
    EXPECT_EQ(SquidGeneration::fromJson(text), r);
}

TEST(SquidGeneration, SavedPositionIsAbsentOnlyLeftOfAndAboveTheOrigin) {
    struct Case {
        float x, y;
        bool saved;
    };
    // A position counts as absent when x < 0 and y > 0, both strictly. The last two cases sit on
    // the axes: (0, 1) and (-1, 0) each fail one comparison, so both are saved positions.
    for (const Case c : {Case{-5.0f, 3.0f, false}, Case{-1.0f, 1.0f, false},
                         Case{-0.5f, 0.1f, false}, Case{5.0f, 3.0f, true}, Case{-5.0f, -3.0f, true},
                         Case{0.0f, 1.0f, true}, Case{-1.0f, 0.0f, true}}) {
        SquidGeneration r;
        r.last_x = c.x;
        r.last_y = c.y;
        EXPECT_EQ(r.hasSavedPosition(), c.saved) << c.x << ", " << c.y;
    }
}

TEST(SquidGeneration, FieldsByNameAndOnlyIntegersAreSettable) {
    // The numbers from 0 up mirror the order of the alternatives in the variant that getField
    // returns, because they are compared with its index(). Reordering that variant means
    // renumbering these; -1 matches no alternative.
    enum Kind { none = -1, boolean = 0, integer = 1, real = 2, list = 3 };
    struct Case {
        const char* name;
        int kind;
    };
    // Names must match exactly: another letter case, a fragment such as "coin" and the empty name
    // all find no field.
    const Case cases[] = {
        {"is_ending", boolean},
        {"current_generation", integer},
        {"current_level", integer},
        {"current_exp", real},
        {"current_tier", integer},
        {"current_gene", integer},
        {"current_mutant_long_leg", integer},
        {"equip_pet_list", list},
        {"last_x", real},
        {"last_y", real},
        {"is_ads_buff", boolean},
        {"left_ads_buff_time", real},
        {"left_ads_buff_cool_time", real},
        {"current_coin", integer},
        {"Current_Coin", none},
        {"coin", none},
        {"", none},
    };
    const SquidGeneration original;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto value = original.getField(c.name);
        ASSERT_EQ(value.has_value(), c.kind != none);
        if (value) {
            EXPECT_EQ(static_cast<int>(value->index()), c.kind);
        }

        // A fresh copy for each name keeps an earlier change from hiding a later one. 42 is no
        // integer field's default, so a write that really happened is visible.
        SquidGeneration changed = original;
        EXPECT_EQ(changed.setField(c.name, 42), c.kind == integer);
        if (c.kind == integer) {
            EXPECT_EQ(std::get<int>(*changed.getField(c.name)), 42);
        } else {
            // A refused set must leave the whole record as it was, including when the name exists
            // but holds a bool, a float or a list.
            EXPECT_EQ(changed, original);
        }
    }
}

TEST(SquidGeneration, ReadsLenientlyAndSaysWhatWasNotReadAsWritten) {
    const SquidGeneration defaults;
    // Builds an expected record as the defaults plus one change, so a case names just the fields
    // its text should affect and the comparison still covers the rest. The optional lets it stand
    // beside nullopt in the same column.
    const auto with = [&](auto change) {
        SquidGeneration r = defaults;
        change(r);
        return std::optional(r);
    };
    struct Case {
        const char* text;
        // nullopt means the text yielded no record, which is not the same as a record of defaults:
        // "{}" gives the defaults, while a text cut before its first member is complete gives
        // nothing.
        std::optional<SquidGeneration> expected;
        bool exact;  // read as written, no problem to report
    };
    // Integers drop a fraction toward zero (1422.5 gives 1422) and stop at the limits of int:
    // 4294967296 is 2^32 and would wrap to 0 if merely truncated to 32 bits, but must read as
    // 2147483647. A float field differs: 1e39 fits a double but not a float, and becomes infinity.
    // All of these are reported, whereas 3.0 for an integer loses nothing and is not. A null
    // member counts as absent, without a report.
    const Case cases[] = {
        {"{}", defaults, true},
        {R"({"current_level":7})", with([](auto& r) { r.current_level = 7; }), true},
        {R"({"current_coin":9,"current_level":7})", with([](auto& r) {
             // The text gives the coin before the level, the reverse of field order, so members
             // must be matched by name and not by position.
             r.current_coin = 9;
             r.current_level = 7;
         }),
         true},
        {R"({"current_level":7,"unknown":3,"nested":{"current_coin":5}})",
         with([](auto& r) { r.current_level = 7; }), true},
        // A number written as text or with a fraction is still the number; the rest of the
        // record reads on.
        {R"({"current_level":"7","current_coin":40})", with([](auto& r) {
             r.current_level = 7;
             r.current_coin = 40;
         }),
         false},
        {R"({"current_coin":1422.5})", with([](auto& r) { r.current_coin = 1422; }), false},
        {R"({"current_coin":"1422"})", with([](auto& r) { r.current_coin = 1422; }), false},
        {R"({"current_coin":1e12})", with([](auto& r) { r.current_coin = 2147483647; }), false},
        {R"({"current_coin":4294967296})", with([](auto& r) { r.current_coin = 2147483647; }),
         false},
        {R"({"current_coin":-1e12})", with([](auto& r) { r.current_coin = -2147483647 - 1; }),
         false},
        {R"({"current_level":2.5})", with([](auto& r) { r.current_level = 2; }), false},
        {R"({"current_level":3.0})", with([](auto& r) { r.current_level = 3; }), true},
        {R"({"last_x":"12.5"})", with([](auto& r) { r.last_x = 12.5f; }), false},
        {R"({"last_x":1e39})",
         with([](auto& r) { r.last_x = std::numeric_limits<float>::infinity(); }), false},
        {R"({"last_x":"nan"})", defaults, false},
        // Text that names no finite number keeps the default, as any other text does.
        {R"({"current_coin":"inf","current_level":7})", with([](auto& r) { r.current_level = 7; }),
         false},
        {R"({"current_coin":"-infinity"})", defaults, false},
        // A number no double holds costs only its own member: those after it still read.
        {R"({"current_level":1e400,"current_coin":40,"last_x":2.5})", with([](auto& r) {
             // 1e400 is beyond the largest double, about 1.8e308. Unlike 1e12 it is not brought to
             // the int limit: the level keeps its default of 1, and reading goes on with the next
             // member.
             r.current_coin = 40;
             r.last_x = 2.5f;
         }),
         false},
        {R"({"current_exp":-1e400,"current_level":7})", with([](auto& r) { r.current_level = 7; }),
         false},
        {R"({"current_exp":"heavy","last_x":true,"is_ending":1,"equip_pet_list":"cat"})", defaults,
         false},
        {R"({"equip_pet_list":["cat",3]})", defaults, false},
        {R"({"current_level":null,"last_y":null})", defaults, true},
        {R"({"current_exp":5})", with([](auto& r) { r.current_exp = 5.0f; }), true},
        // Cut short: the members complete before the cut, but not a number at the cut,
        // which may have lost digits.
        {R"({"current_level":4,"current_coin":14)", with([](auto& r) { r.current_level = 4; }),
         false},
        {R"({"current_level":4,"current_coin":1422,"equip_pet_list":["cat","do)", with([](auto& r) {
             // The comma after 1422 proves that number complete, unlike the 14 at the cut in the
             // case before. The list keeps "cat", whose closing quote was seen, and drops the
             // unfinished "do".
             r.current_level = 4;
             r.current_coin = 1422;
             r.equip_pet_list = {"cat"};
         }),
         false},
        {R"({"current_level":)", std::nullopt, false},
        {"", std::nullopt, false},
        {"not json", std::nullopt, false},
        {"[1,2]", std::nullopt, false},
        {"null", std::nullopt, false},
        {"\"squid\"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // A fresh list for each case, so that its being empty speaks of this text alone.
        std::vector<std::string> problems;
        EXPECT_EQ(SquidGeneration::fromJson(c.text, &problems), c.expected) << c.text;
        // The texts that yield no record are marked inexact too: a caller must be told of a
        // problem there as well as getting nothing.
        EXPECT_EQ(problems.empty(), c.exact) << c.text;
    }
}

// A member nested past any walk's stack is left out at the parse; the members beside it,
// and in a table the other entries, still read.
TEST(SquidGeneration, AMemberNestedTooDeepCostsOnlyItself) {
    // The brackets balance, so the text is well-formed JSON and depth alone costs the member. At
    // 100000 levels a reader that recurses could run out of stack and end the whole test program
    // instead of failing one expectation.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::vector<std::string> problems;
    const auto record = SquidGeneration::fromJson(
        R"({"current_level":7,"current_exp":)" + deep + R"(,"current_coin":40})", &problems);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->current_level, 7);
    EXPECT_EQ(record->current_coin, 40);
    EXPECT_FALSE(problems.empty());

    const auto levels = fishLevelTableFromJson(R"({"fish_level_list":[{"key":"tuna","level":)" +
                                               deep + R"(},{"key":"cod","level":2}]})");
    ASSERT_TRUE(levels);
    // "cod" comes after the deep entry, so finding it shows that the reader picked up again at the
    // right place. The assertion must come before the dereference below.
    ASSERT_NE(levels->find("cod"), nullptr);
    EXPECT_EQ(levels->find("cod")->level, 2);
}

// An integer of 400 digits is no number any field holds; every member around it reads, in
// the record and in a table.
TEST(SquidGeneration, ANumberOfFourHundredDigitsCostsOnlyItsMember) {
    // A double reaches about 309 digits, so 400 digits fit neither an integer nor a double, though
    // the text is valid JSON.
    const std::string huge(400, '7');
    std::vector<std::string> problems;
    const auto record = SquidGeneration::fromJson(
        R"({"current_level":7,"current_coin":)" + huge + R"(,"current_gene":12,"last_y":-3})",
        &problems);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->current_level, 7);
    // The field keeps its default here, where 1e12 would have given the largest int: limiting a
    // number to the range needs a value that can be held in the first place.
    EXPECT_EQ(record->current_coin, SquidGeneration{}.current_coin);
    EXPECT_EQ(record->current_gene, 12);
    EXPECT_EQ(record->last_y, -3.0f);
    EXPECT_FALSE(problems.empty());

    const auto levels = fishLevelTableFromJson(R"({"fish_level_list":[{"key":"tuna","level":)" +
                                               huge + R"(},{"key":"cod","level":2}]})");
    ASSERT_TRUE(levels);
    // The entry itself must remain, since its key was readable. Its level is left unchecked on
    // purpose of scope: this test is about what surrounds the number.
    ASSERT_NE(levels->find("tuna"), nullptr);
    ASSERT_NE(levels->find("cod"), nullptr);
    EXPECT_EQ(levels->find("cod")->level, 2);
}

// ---- Fish levels, counts and the ledger ----

TEST(OrderedTable, ReplacingKeepsTheFirstPositionAndErasingKeepsTheRestInOrder) {
    FishCountTable table;
    EXPECT_TRUE(table.add({"tuna", 1}));
    EXPECT_TRUE(table.add({"cod", 2}));
    EXPECT_TRUE(table.add({"eel", 3}));
    // add returns whether the key was new, not whether it stored anything: this call returns
    // false, yet the count becomes 10.
    EXPECT_FALSE(table.add({"tuna", 10}));

    ASSERT_NE(table.find("tuna"), nullptr);
    EXPECT_EQ(table.find("tuna")->count, 10);
    EXPECT_EQ(table.find("whale"), nullptr);
    EXPECT_EQ(std::vector<FishCount>(table.begin(), table.end()),
              (std::vector<FishCount>{{"tuna", 10}, {"cod", 2}, {"eel", 3}}));

    // With "tuna" gone from the front, "eel" moves from third place to second, so a lookup that
    // remembers positions has to be brought up to date by the erase.
    EXPECT_TRUE(table.erase("tuna"));
    EXPECT_FALSE(table.erase("tuna"));
    table.find("eel")->count = 4;  // the lookup still points at the right entry
    // Erasing gives up the old position: the key counts as new again and goes to the end, not back
    // to the front.
    EXPECT_TRUE(table.add({"tuna", 1}));
    EXPECT_EQ(std::vector<FishCount>(table.begin(), table.end()),
              (std::vector<FishCount>{{"cod", 2}, {"eel", 4}, {"tuna", 1}}));

    table.clear();
    EXPECT_TRUE(table.empty());
    // clear has to empty the lookup along with the entries, or this find would lead to an entry
    // that is gone.
    EXPECT_EQ(table.find("cod"), nullptr);
}

// Every lookup finds its own entry through adds in any order and erases anywhere.
TEST(OrderedTable, LookupsStayRightThroughAddsAndErasesAnywhere) {
    // The keys are in no sorted order, and each one's index becomes its count, so a lookup that
    // lands on the wrong entry shows up as a wrong number.
    const std::vector<std::string> keys{"mackerel", "anchovy", "zander", "cod",      "squid_b",
                                        "eel",      "tuna",    "a",      "plankton", "whale"};
    FishCountTable table;
    for (std::size_t i = 0; i < keys.size(); ++i) table.add({keys[i], static_cast<int>(i)});
    // The erased keys stood at indexes 3, 0, 9 and 7, which covers the middle, the front and the
    // back, in an order that is neither rising nor falling.
    for (const char* gone : {"cod", "mackerel", "whale", "a"}) EXPECT_TRUE(table.erase(gone));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const FishCount* entry = table.find(keys[i]);
        const bool erased =
            keys[i] == "cod" || keys[i] == "mackerel" || keys[i] == "whale" || keys[i] == "a";
        if (erased) {
            EXPECT_EQ(entry, nullptr) << keys[i];
            continue;
        }
        ASSERT_NE(entry, nullptr) << keys[i];
        EXPECT_EQ(entry->key, keys[i]);
        EXPECT_EQ(entry->count, static_cast<int>(i));
    }
    EXPECT_EQ(table.size(), keys.size() - 4);
    EXPECT_TRUE(table.add({"cod", 99}));
    // Six entries were left, so the returning "cod" must be the seventh and last, not back at
    // index 3.
    EXPECT_EQ(std::prev(table.end())->key, "cod");
    EXPECT_EQ(table.find("cod")->count, 99);
}

// A table given room for its kinds adds them without touching the heap (short keys are
// kept inside their strings), so a kind first eaten in a frame costs the frame nothing.
TEST(OrderedTable, ATableWithRoomAddsWithoutTouchingTheHeap) {
    FishCountTable table;
    // Room for eight covers the seven kinds added below; going past the reserved room could make
    // the table grow and allocate.
    table.reserve(8);
    const std::uint64_t before = test_support::allocationsOnThisThread();
    for (const char* key : {"tuna", "cod", "eel", "anchovy", "zander", "plankton", "squid_b"}) {
        // The longest key here has eight characters and fits the string's internal buffer. A key
        // too long for that buffer would allocate in this line, and the test would count it
        // against the table.
        std::string name(key);
        table.add({std::move(name), 1});
        table.find(key)->count += 1;
    }
    EXPECT_EQ(test_support::allocationsOnThisThread() - before, 0u);
    EXPECT_EQ(table.find("zander")->count, 2);
}

TEST(ProgressTables, KeepInsertionOrderThroughSaveAndLoad) {
    // The insertion orders in this test are not alphabetical, so a container that sorts its keys
    // would fail. A level of 0 is written out like any other.
    FishLevelTable levels;
    levels.add({"squid_b", 2});
    levels.add({"plankton", 3});
    levels.add({"anchovy", 0});
    EXPECT_EQ(toJson(levels), R"({"fish_level_list":[{"key":"squid_b","level":2},)"
                              R"({"key":"plankton","level":3},{"key":"anchovy","level":0}]})");
    EXPECT_EQ(fishLevelTableFromJson(toJson(levels)), levels);

    FishCountTable counts;
    counts.add({"zander", 40});
    counts.add({"anchovy", 7});
    counts.add({"mackerel", 1});
    EXPECT_EQ(toJson(counts), R"({"fish_count_list":[{"key":"zander","count":40},)"
                              R"({"key":"anchovy","count":7},{"key":"mackerel","count":1}]})");
    EXPECT_EQ(fishCountTableFromJson(toJson(counts)), counts);

    ChargedTable ledger;
    ledger.add({"s_sunfish", "fish"});
    ledger.add({"cat", "pet"});
    EXPECT_EQ(toJson(ledger), R"({"charged_list":[{"key":"s_sunfish","type":"fish"},)"
                              R"({"key":"cat","type":"pet"}]})");
    EXPECT_EQ(chargedTableFromJson(toJson(ledger)), ledger);

    // An empty table still writes its list member, as an empty array.
    EXPECT_EQ(toJson(ChargedTable{}), R"({"charged_list":[]})");
}

TEST(ProgressTables, ReadLeniently) {
    // Expected tables are built through add, so they follow the same rules for order and repeated
    // keys as the table under test.
    const auto levels = [](std::vector<FishLevel> entries) {
        FishLevelTable table;
        for (auto& e : entries) table.add(e);
        return std::optional(table);
    };
    struct Case {
        const char* text;
        std::optional<FishLevelTable> expected;
        bool exact;  // read as written, no problem to report
    };
    // An entry without a usable key (missing, empty or not text) is dropped, as is an element that
    // is no object; one with a key but no usable level stays at 0. At a cut, the unfinished
    // "sardine" entry is dropped whole rather than kept at 0. Once the list has begun, a cut
    // leaves at least an empty table; a cut inside the member's name gives nothing.
    const Case cases[] = {
        {"{}", levels({}), true},
        {R"({"fish_level_list":"tuna"})", levels({}), false},
        {R"({"fish_level_list":null,"other":1})", levels({}), true},
        {R"({"fish_level_list":[{"key":"tuna"},{"level":4},{"key":"","level":1},)"
         R"({"key":7,"level":1},5,[],{"key":"cod","level":"x","extra":true}]})",
         levels({{"tuna", 0}, {"cod", 0}}), false},
        // The later entry of a repeated key wins, in the first one's position.
        {R"({"fish_level_list":[{"key":"tuna","level":1},{"key":"cod","level":2},)"
         R"({"key":"tuna","level":5}]})",
         levels({{"tuna", 5}, {"cod", 2}}), true},
        // Cut short: the entries complete before the cut.
        {R"({"fish_level_list":[{"key":"plankton","level":9},{"key":"shrimp","level":5},)"
         R"({"key":"sardine","level":3)",
         levels({{"plankton", 9}, {"shrimp", 5}}), false},
        {R"({"fish_level_list":[{"key":"tuna","level":1})", levels({{"tuna", 1}}), false},
        {R"({"fish_level_list":[{"key":"tun)", levels({}), false},
        {R"({"fish_level_list":[{"key":"tuna","level":"4"}]})", levels({{"tuna", 4}}), false},
        {R"({"fish_level_lis)", std::nullopt, false},
        {"", std::nullopt, false},
        {R"(["fish_level_list"])", std::nullopt, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(fishLevelTableFromJson(c.text, &problems), c.expected) << c.text;
        EXPECT_EQ(problems.empty(), c.exact) << c.text;
    }

    // The other two forms read their own list member only.
    EXPECT_TRUE(fishCountTableFromJson(R"({"fish_level_list":[{"key":"a","level":1}]})")->empty());
    // A type that is not text is left empty but the entry stays, so the key still counts as
    // present in the ledger.
    const auto ledger = chargedTableFromJson(R"({"charged_list":[{"key":"cat","type":3}]})");
    ASSERT_TRUE(ledger);
    ASSERT_NE(ledger->find("cat"), nullptr);
    EXPECT_EQ(ledger->find("cat")->type, "");
}

// ---- Store keys ----

TEST(StoreKeys, PatternedKeysUsePlainDecimals) {
    // The number is written without padding, so one and two digits give keys of different length.
    // Values are stored under these exact texts; another spelling would no longer match what was
    // stored.
    EXPECT_EQ(prefIsGateBreakKey(3), "is_gate_break_3");
    EXPECT_EQ(prefIsGateBreakKey(12), "is_gate_break_12");
    // The underscore between the numbers keeps pairs apart: joined directly, (2, 15) and (21, 5)
    // would both end in 215.
    EXPECT_EQ(prefLogAccTimeKey(2, 15), "log_acc_time_2_15");
}

// ---- Stored dates and times ----

WallTime utc(int y, unsigned mo, unsigned d, int h = 0, int mi = 0, int s = 0) {
    // Pure calendar arithmetic that never consults TZ, so expected instants stay the same
    // whichever zone a test has chosen.
    return sys_days(year(y) / month(mo) / day(d)) + hours(h) + minutes(mi) + seconds(s);
}

// Seconds since the epoch with the fraction, for readable failures.
std::string shown(std::optional<WallTime> t) {
    // Two absent times give the same word, so a text that is expected to be refused compares equal
    // when it is.
    if (!t) return "nothing";
    const long long ns = duration_cast<nanoseconds>(t->time_since_epoch()).count();
    char text[48];
    // The fraction is padded to nine digits: 1250000000 ns shows as 1.250000000 s, and 5 ns after
    // a full second as .000000005 rather than .5.
    std::snprintf(text, sizeof text, "%lld.%09lld s", ns / 1'000'000'000, ns % 1'000'000'000);
    return text;
}

// Runs each test in a chosen time zone and restores the process's own afterwards.
class TimeText : public ::testing::Test {
  protected:
    void SetUp() override {
        // The value is copied into a string because a later setenv may invalidate the pointer from
        // getenv. Leaving the optional empty records that TZ was not set, which is different from
        // set but empty.
        if (const char* tz = std::getenv("TZ")) savedTz_ = tz;
        useZone("UTC");
    }
    void TearDown() override {
        if (savedTz_)
            setenv("TZ", savedTz_->c_str(), 1);
        else
            unsetenv("TZ");
        // Changing the variable is not enough: tzset makes the C library take up the restored zone
        // for whatever test runs next in this process.
        tzset();
    }
    static void useZone(const char* tz) {
        // This changes the environment of the whole process, so tests that depend on the zone
        // cannot run side by side on threads. tzset must follow, as localtime_r is not required to
        // reread TZ.
        setenv("TZ", tz, 1);
        tzset();
    }

  private:
    std::optional<std::string> savedTz_;
};

// A fixed offset of two hours east of UTC, in POSIX notation.
constexpr const char* kPlusTwo = "<+02>-2";

TEST_F(TimeText, WritesOnePatternInLocalTimeAndReadsItBack) {
    const WallTime t = utc(2026, 3, 1, 14, 5, 9);
    EXPECT_EQ(formatStoredTime(t), "2026-03-01 14:05:09");
    EXPECT_EQ(parseStoredTime(formatStoredTime(t)), t);
    // A fraction of a second is dropped, not rounded: 999 ms later still writes :09.
    EXPECT_EQ(formatStoredTime(t + milliseconds(999)), "2026-03-01 14:05:09");

    // In POSIX notation the offset is what is added to local time to reach UTC, hence -2 for two
    // hours east: 14:05:09 UTC is 16:05:09 here.
    useZone(kPlusTwo);
    EXPECT_EQ(formatStoredTime(t), "2026-03-01 16:05:09");
    EXPECT_EQ(parseStoredTime("2026-03-01 16:05:09"), t);
    EXPECT_EQ(parseStoredTime("2026-03-01T16:05:09"), t);
    // A text that names its zone is that instant, whatever the local zone.
    EXPECT_EQ(parseStoredTime("2026-03-01T14:05:09Z"), t);
}

TEST_F(TimeText, ReadsTheCommonCulturesLeniently) {
    // SetUp has chosen UTC, so texts that name no zone can share this instant with those that do.
    const WallTime t = utc(2026, 3, 1, 14, 5, 9);
    struct Case {
        const char* text;
        // nullopt means the text must be refused whole. An impossible date is not rolled over, so
        // 2026-02-30 does not become 2 March, and leftover words after a valid time spoil it.
        std::optional<WallTime> expected;
    };
    // An offset is subtracted to reach UTC: 19:35:09+05:30 is 14:05:09. Fraction digits past the
    // ninth are cut. With slashes, AM/PM means month first and its absence day first, unless a
    // number above 12 settles it: 3/1/2026 with PM is 1 March, 13/1/2026 is 13 January either way.
    // Dotted dates are day first and take no AM/PM. On the 12-hour clock 12 AM is hour 0, and
    // hours 0 and 13 are refused.
    const Case cases[] = {
        {"2026-03-01 14:05:09", t},
        {"  2026-03-01 14:05:09\n", t},
        {"2026-3-1 14:05:09", t},
        {"2026-03-01T14:05:09", t},
        {"2026-03-01T14:05:09.250Z", t + milliseconds(250)},
        {"2026-03-01T14:05:09.1234567891Z", t + nanoseconds(123456789)},
        {"2026-03-01T16:05:09+02:00", t},
        {"2026-03-01T09:05:09-0500", t},
        {"2026-03-01T19:35:09+05:30", t},
        {"2026-03-01T15:05:09+01", t},
        {"2026-03-01T15:05:09+010", std::nullopt},
        {"2026/03/01 14:05:09", t},
        {"3/1/2026 2:05:09 PM", t},
        {"3/1/2026 2:05:09 pm", t},
        {"3/1/2026 12:05:09 AM", utc(2026, 3, 1, 0, 5, 9)},
        {"3/1/2026 12:05:09 PM", utc(2026, 3, 1, 12, 5, 9)},
        {"13/1/2026 2:05:09 PM", utc(2026, 1, 13, 14, 5, 9)},  // 13 can only be the day
        {"1.3.2026 14:05:09", t},
        {"01.03.2026 14:05:09", t},
        {"01/03/2026 14:05:09", t},                           // no AM/PM: day first
        {"03/13/2026 14:05:09", utc(2026, 3, 13, 14, 5, 9)},  // 13 can only be the day
        {"2024-02-29 23:59:59", utc(2024, 2, 29, 23, 59, 59)},
        {"2025-02-29 12:00:00", std::nullopt},
        {"2026-02-30 10:00:00", std::nullopt},
        {"31.4.2026 10:00:00", std::nullopt},
        {"13/13/2026 10:00:00", std::nullopt},
        {"2026-03-01 24:00:00", std::nullopt},
        {"2026-03-01 14:60:00", std::nullopt},
        {"3/1/2026 13:05:09 PM", std::nullopt},
        {"3/1/2026 0:05:09 AM", std::nullopt},
        {"1.3.2026 2:05:09 PM", std::nullopt},
        {"2026-03-01T14:05:09+25:00", std::nullopt},
        {"2026-03-01 14:05:09 tomorrow", std::nullopt},
        {"12026-03-01 14:05:09", std::nullopt},
        // Years the 64-bit nanosecond clock (or the time away from now) cannot hold.
        {"1970-01-01 00:00:00", utc(1970, 1, 1, 0, 0, 0)},
        {"2199-12-31T23:59:59Z", utc(2199, 12, 31, 23, 59, 59)},
        {"1969-12-31 23:59:59", std::nullopt},
        {"2200-01-01 00:00:00", std::nullopt},
        {"9999-12-31 23:59:00", std::nullopt},
        {"9999-12-31T23:59:00Z", std::nullopt},
        {"12/31/9999 11:59:00 PM", std::nullopt},
        {"1.1.1600 10:00:00", std::nullopt},
        {"2026-03-01", std::nullopt},
        {"14:05:09", std::nullopt},
        {"garbage", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        // Comparing the shown forms loses nothing, as they go down to the nanosecond, and a
        // failure prints readable seconds.
        EXPECT_EQ(shown(parseStoredTime(c.text)), shown(c.expected)) << '"' << c.text << '"';
    }
}

TEST_F(TimeText, DatesAreTheLocalDayAndReadAsLocalMidnight) {
    useZone(kPlusTwo);
    // 23:30 UTC is 01:30 the next day two hours east, so the local date is 2 March. Read back,
    // that date is its local midnight, 22:00 UTC on 1 March.
    EXPECT_EQ(formatStoredDate(utc(2026, 3, 1, 23, 30)), "2026-03-02");
    EXPECT_EQ(parseStoredDate("2026-03-02"), utc(2026, 3, 1, 22, 0));
    // Noon UTC is 14:00 local on the same leap day. The round trip keeps the day but not the hour,
    // and ends at that day's local midnight.
    EXPECT_EQ(parseStoredDate(formatStoredDate(utc(2024, 2, 29, 12))), utc(2024, 2, 28, 22, 0));

    EXPECT_EQ(parseStoredDate("2199-12-31"), utc(2199, 12, 30, 22, 0));
    // Dates are stricter than times: slashes, an appended time and a missing day are all refused.
    // The year limits match those for times, with 2199-12-31 just above still accepted and
    // 2200-01-01 not.
    for (const char* bad :
         {"2026-02-30", "2025-02-29", "2026-13-01", "2026-03-02 10:00:00", "02/03/2026", "2026-03",
          "", "yesterday", "9999-12-31", "2200-01-01", "1677-09-21", "1969-12-31"}) {
        EXPECT_EQ(parseStoredDate(bad), std::nullopt) << '"' << bad << '"';
    }
}

}  // namespace
}  // namespace core
