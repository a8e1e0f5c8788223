#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/records.hpp"

namespace engine {
class Resources;
}

namespace core {

// Keys of the integer-keyed tables: the number in plain decimal, no leading zeros
// (lv1, lv10, tier3, g12).
std::string levelKey(int level);
std::string tierKey(int tier);
std::string generationKey(int generation);

// A table keyed by string that enumerates its records in the order they were added, which
// is the order of the file: the fish book, the pet list and zone spawning walk it so.
// Records do not move once loading has finished, so the pointers that lookups hand out
// stay valid for the life of the table.
template <class Record>
class KeyedTable {
  public:
    // False, and nothing added, when the key is already taken.
    bool add(std::string key, Record record) {
        if (index_.contains(key)) return false;
        index_.emplace(key, records_.size());
        keys_.push_back(std::move(key));
        records_.push_back(std::move(record));
        return true;
    }

    // The record under `key`, or null.
    const Record* find(std::string_view key) const {
        const auto it = index_.find(key);
        return it == index_.end() ? nullptr : &records_[it->second];
    }

    const std::vector<Record>& records() const { return records_; }
    const std::vector<std::string>& keys() const { return keys_; }
    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    auto begin() const { return records_.begin(); }
    auto end() const { return records_.end(); }

  private:
    std::vector<Record> records_;
    std::vector<std::string> keys_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

// Reads one text resource by path ("Json/att"); nothing when it cannot be read.
using TextReader = std::function<std::optional<std::string>(std::string_view path)>;

// The seven balance tables, read once at start-up and never written. Lookups return the
// shared record, or null when the key is absent; callers read it and never change it.
// The "current" lookups take the progress record's level, tier or generation.
class GameData {
  public:
    // Reads "Json/att", "Json/level_info", "Json/squid_tier_pos", "Json/squid_tier_stat",
    // "Json/fish_info", "Json/generation" and "Json/pet", in this order, and checks them
    // against the content rules (game_data_rules.cpp). On success the tables replace the
    // present ones and the result is true. On failure nothing changes, the result is false
    // and `error` holds one message naming the file and the problem, which also goes to the
    // development log.
    bool loadGameData(const TextReader& readText, std::string& error);
    // The same from the game's resources (data/Json/<name>.json).
    bool loadGameData(engine::Resources& resources, std::string& error);

    const Fish* getFishInfo(std::string_view key) const;
    const LevelInfo* getLevelInfo(int level) const;
    const LevelInfo* getCurrentLevelInfo(int current_level) const;
    const SquidTierStat* getSquidTier(int tier) const;
    const SquidTierStat* getCurrentSquidTier(int current_tier) const;
    const TierLegPos* getSquidTierPos(int tier) const;
    const TierLegPos* getCurrentSquidTierPos(int current_tier) const;
    const TierLegPos* getCurrentTierLegPos(int current_tier) const;
    const Generation* getGenerationInfo(int gen) const;
    const Generation* getCurrentSquidGenerationInfo(int current_generation) const;
    const Pet* getPetData(std::string_view key) const;
    // A new array each call, in file order.
    std::vector<const Pet*> getPetList() const;
    const AttItem* getAttItem(std::string_view key) const;

    // The whole tables, in file order.
    const KeyedTable<AttItem>& attList() const { return attList_; }
    const KeyedTable<LevelInfo>& levelInfoList() const { return levelInfoList_; }
    const KeyedTable<TierLegPos>& squidTierPos() const { return squidTierPos_; }
    const KeyedTable<SquidTierStat>& squidTierStats() const { return squidTierStats_; }
    const KeyedTable<Fish>& fishInfoList() const { return fishInfoList_; }
    const KeyedTable<Generation>& generationList() const { return generationList_; }
    const KeyedTable<Pet>& petInfo() const { return petInfo_; }

  private:
    KeyedTable<AttItem> attList_;
    KeyedTable<LevelInfo> levelInfoList_;
    KeyedTable<TierLegPos> squidTierPos_;
    KeyedTable<SquidTierStat> squidTierStats_;
    KeyedTable<Fish> fishInfoList_;
    KeyedTable<Generation> generationList_;
    KeyedTable<Pet> petInfo_;
};

// The rules that tables must follow across rows and files so that every row the progress
// can reach exists (listed in game_data_rules.cpp). False with a message naming the file
// when one is broken.
bool checkGameData(const GameData& data, std::string& error);

}  // namespace core
