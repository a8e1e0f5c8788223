/*
 * Fills the seven balance tables from JSON text and answers lookups on them. Each file passes
 * through one loader that parses the root object, reads its array row by row into records, derives
 * a key for each row and adds it to a keyed table. The tables are built in a separate object,
 * checked together against the content rules, and moved into place only if everything passed. The
 * integer lookups build their keys with the same functions as the loader, so both sides must agree
 * on the format.
 */
#include "core/game_data.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/content_json.hpp"
#include "engine/log.hpp"
#include "engine/resources.hpp"

namespace core {

std::string levelKey(int level) {
    return "lv" + std::to_string(level);
}
std::string tierKey(int tier) {
    return "tier" + std::to_string(tier);
}
std::string generationKey(int generation) {
    return "g" + std::to_string(generation);
}

namespace {

// "fish_list[3]", with the row's key when it has one, so a designer finds the row.
std::string describeRow(const char* arrayMember, std::size_t index, const nlohmann::json& row) {
    // The index counts from 0, as in the JSON array, so the fourth element reads [3].
    std::string text = std::string(arrayMember) + "[" + std::to_string(index) + "]";
    if (row.is_object()) {
        // The row may be the one that just failed to read, so its type and the type of its key are
        // tested first; get<std::string>() throws on a value that is not a string.
        const auto key = row.find("key");
        if (key != row.end() && key->is_string()) text += " (\"" + key->get<std::string>() + "\")";
    }
    return text;
}

// The root object of a table file, or nothing with the reason in `error`. Messages name
// the file as it lies in the data folder ("Json/att.json").
std::optional<nlohmann::json> parseTable(const TextReader& readText, const std::string& path,
                                         const std::string& file, std::string& error) {
    // The reader gets the path without an extension; `file`, which has it, serves only for
    // messages.
    const auto text = readText(path);
    if (!text) {
        error = file + ": missing or unreadable";
        return std::nullopt;
    }
    return engine::parseContentJson(*text, file, error);
}

// Reads one table file into `table`: the root object's array `arrayMember`, every element a
// row of Record, each added under keyOf(row) in array order.
template <class Record, class KeyOf>
bool loadTable(const TextReader& readText, const std::string& path, const char* arrayMember,
               KeyOf keyOf, KeyedTable<Record>& table, std::string& error) {
    const std::string file = path + ".json";
    const auto root = parseTable(readText, path, file, error);
    if (!root) return false;
    // A root that is not an object has no members to search, so `list` becomes end(). The test
    // below checks for that before it looks at list->is_array(), because end() must not be
    // dereferenced.
    const auto list = root->is_object() ? root->find(arrayMember) : root->end();
    if (!root->is_object() || list == root->end() || !list->is_array()) {
        error = file + ": expected an object whose member \"" + arrayMember + "\" is an array";
        return false;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& element = (*list)[i];
        Record row;
        std::string why;
        // `why` holds only the reason; the file and the row are put in front of it here, since
        // readRecord() gets neither.
        if (!readRecord(element, row, why)) {
            error = file + ": " + describeRow(arrayMember, i, element) + " " + why;
            return false;
        }
        // Numbered rows get a key made from a prefix and a number, which cannot be empty. The
        // empty check therefore matters for the tables that take the key from the row itself.
        std::string key = keyOf(row);
        if (key.empty()) {
            error = file + ": " + describeRow(arrayMember, i, element) + " has no \"key\"";
            return false;
        }
        // add() would refuse a duplicate too, but without saying where the first one is. All
        // earlier elements have been added by now, so a position in keys() is also an array index:
        // level 3 at elements 2 and 5 reports "lv3" at [5], first at [2].
        if (table.find(key)) {
            const auto& keys = table.keys();
            const auto first = std::find(keys.begin(), keys.end(), key) - keys.begin();
            error = file + ": duplicate key \"" + key + "\" at " + arrayMember + "[" +
                    std::to_string(i) + "], first at [" + std::to_string(first) + "]";
            return false;
        }
        table.add(std::move(key), std::move(row));
    }
    return true;
}

}  // namespace

// The && chain stops at the first failure, so `error` keeps that one message. checkGameData() must
// come last because its rules compare tables, such as a reward in the first file that names a pet
// from the last one. A later successful load replaces the records, so pointers from earlier
// lookups must not be kept across it.
bool GameData::loadGameData(const TextReader& readText, std::string& error) {
    GameData fresh;
    // Serves the tables whose rows carry their own string key; the other four compute it from a
    // number.
    const auto byKey = [](const auto& row) { return row.key; };
    // The order is fixed; the first file that fails names the problem.
    const bool loaded =
        loadTable(readText, "Json/att", "att_item_list", byKey, fresh.attList_, error) &&
        loadTable(
            readText, "Json/level_info", "level_info_list",
            [](const LevelInfo& row) { return levelKey(row.level); }, fresh.levelInfoList_,
            error) &&
        loadTable(
            readText, "Json/squid_tier_pos", "tier_pos_list",
            [](const TierLegPos& row) { return tierKey(row.tier); }, fresh.squidTierPos_, error) &&
        loadTable(
            readText, "Json/squid_tier_stat", "tier_stat_list",
            [](const SquidTierStat& row) { return tierKey(row.tier); }, fresh.squidTierStats_,
            error) &&
        loadTable(readText, "Json/fish_info", "fish_list", byKey, fresh.fishInfoList_, error) &&
        loadTable(
            readText, "Json/generation", "generation_list",
            [](const Generation& row) { return generationKey(row.generation); },
            fresh.generationList_, error) &&
        loadTable(readText, "Json/pet", "pet_list", byKey, fresh.petInfo_, error) &&
        checkGameData(fresh, error);
    if (!loaded) {
        engine::log().error("balance tables refused: {}", error);
        return false;
    }
    *this = std::move(fresh);
    return true;
}

// The reader holds `resources` by reference, which is enough because it is used only during this
// call.
bool GameData::loadGameData(engine::Resources& resources, std::string& error) {
    return loadGameData([&resources](std::string_view path) { return resources.text(path); },
                        error);
}

const Fish* GameData::getFishInfo(std::string_view key) const {
    return fishInfoList_.find(key);
}
// A number without a row, such as one past the last level, gives null and not the nearest row.
const LevelInfo* GameData::getLevelInfo(int level) const {
    return levelInfoList_.find(levelKey(level));
}
// No progress is stored here, so the caller passes its own current level; the result is the same
// as from getLevelInfo().
const LevelInfo* GameData::getCurrentLevelInfo(int current_level) const {
    return getLevelInfo(current_level);
}
const SquidTierStat* GameData::getSquidTier(int tier) const {
    return squidTierStats_.find(tierKey(tier));
}
const SquidTierStat* GameData::getCurrentSquidTier(int current_tier) const {
    return getSquidTier(current_tier);
}
const TierLegPos* GameData::getSquidTierPos(int tier) const {
    return squidTierPos_.find(tierKey(tier));
}
const TierLegPos* GameData::getCurrentSquidTierPos(int current_tier) const {
    return getSquidTierPos(current_tier);
}
// Gives the same record as getCurrentSquidTierPos().
const TierLegPos* GameData::getCurrentTierLegPos(int current_tier) const {
    return getSquidTierPos(current_tier);
}
const Generation* GameData::getGenerationInfo(int gen) const {
    return generationList_.find(generationKey(gen));
}
const Generation* GameData::getCurrentSquidGenerationInfo(int current_generation) const {
    return getGenerationInfo(current_generation);
}
const Pet* GameData::getPetData(std::string_view key) const {
    return petInfo_.find(key);
}
// The vector belongs to the caller, but its pointers lead into petInfo_ and last only as long as
// the records there.
std::vector<const Pet*> GameData::getPetList() const {
    std::vector<const Pet*> pets;
    pets.reserve(petInfo_.size());
    for (const auto& pet : petInfo_) pets.push_back(&pet);
    return pets;
}
const AttItem* GameData::getAttItem(std::string_view key) const {
    return attList_.find(key);
}

}  // namespace core
