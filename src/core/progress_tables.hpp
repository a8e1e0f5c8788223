#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace core {

// One unlocked fish; a fish without an entry is locked. Level 0 right after unlocking.
struct FishLevel {
    std::string key;
    int level = 0;
    bool operator==(const FishLevel&) const = default;
};

// How often a fish was eaten.
struct FishCount {
    std::string key;
    int count = 0;
    bool operator==(const FishCount&) const = default;
};

// One entry of the ownership ledger; `type` is "pet" or "fish".
struct Charged {
    std::string key;
    std::string type;
    bool operator==(const Charged&) const = default;
};

template <class T>
concept KeyedRecord = requires(const T& t) {
    { t.key } -> std::convertible_to<std::string_view>;
};

// Records by their `key`, in insertion order, which is also the order they are saved in.
// The index holds positions sorted by key, so a table given room for its kinds (reserve)
// adds them without touching the heap: a kind first eaten inside a frame costs nothing.
template <KeyedRecord T>
class OrderedTable {
  public:
    // Adds the entry at the end; an entry whose key is already there replaces that entry in
    // its first position. True when the key was new.
    bool add(T entry) {
        const auto at = lowerBound(entry.key);
        if (at != byKey_.end() && std::string_view(entries_[*at].key) == entry.key) {
            entries_[*at] = std::move(entry);
            return false;
        }
        byKey_.insert(at, entries_.size());
        entries_.push_back(std::move(entry));
        return true;
    }

    // The entry of that key, or nullptr. Change its values through the pointer, never its key.
    T* find(std::string_view key) {
        const auto at = lowerBound(key);
        return at == byKey_.end() || entries_[*at].key != key ? nullptr : &entries_[*at];
    }
    const T* find(std::string_view key) const { return const_cast<OrderedTable*>(this)->find(key); }
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // False when there was no such key. The entries after it keep their order.
    bool erase(std::string_view key) {
        const auto at = lowerBound(key);
        if (at == byKey_.end() || entries_[*at].key != key) return false;
        const std::size_t position = *at;
        byKey_.erase(at);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
        for (std::size_t& i : byKey_)
            if (i > position) --i;
        return true;
    }

    // Room for `count` entries in all.
    void reserve(std::size_t count) {
        entries_.reserve(count);
        byKey_.reserve(count);
    }

    void clear() {
        entries_.clear();
        byKey_.clear();
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Same entries in the same order.
    bool operator==(const OrderedTable& other) const { return entries_ == other.entries_; }

  private:
    std::vector<std::size_t>::iterator lowerBound(std::string_view key) {
        return std::lower_bound(byKey_.begin(), byKey_.end(), key,
                                [this](std::size_t i, std::string_view k) {
                                    return std::string_view(entries_[i].key) < k;
                                });
    }

    std::vector<T> entries_;
    std::vector<std::size_t> byKey_;  // positions in entries_, sorted by their key
};

using FishLevelTable = OrderedTable<FishLevel>;
using FishCountTable = OrderedTable<FishCount>;
using ChargedTable = OrderedTable<Charged>;

// Stored forms: {"fish_level_list": [{"key": .., "level": ..}, ...]}, and likewise
// "fish_count_list" with `count` and "charged_list" with `type`, entries in table order.
// writeJson writes over `out` and keeps its room, so a save that writes the tables again
// and again costs no heap once they stop growing.
std::string toJson(const FishLevelTable& table);
std::string toJson(const FishCountTable& table);
std::string toJson(const ChargedTable& table);
void writeJson(const FishLevelTable& table, std::string& out);
void writeJson(const FishCountTable& table, std::string& out);
void writeJson(const ChargedTable& table, std::string& out);

// Reading follows the progress record's leniency: absent members keep their defaults, a
// number written as text or with a fraction is still that number (halves to even, clamped
// to the field's range), a member of another wrong type keeps its default, unknown members
// are ignored, an entry without a key is skipped. Of two entries with the same key the later
// one wins but stays in the first one's position, as if added in turn. A text cut short
// gives the entries that were complete before the cut. Text with nothing readable gives
// nothing. Whatever was not read exactly as written is added to `problems`, so the caller
// can keep the stored text aside.
std::optional<FishLevelTable> fishLevelTableFromJson(std::string_view text,
                                                     std::vector<std::string>* problems = nullptr);
std::optional<FishCountTable> fishCountTableFromJson(std::string_view text,
                                                     std::vector<std::string>* problems = nullptr);
std::optional<ChargedTable> chargedTableFromJson(std::string_view text,
                                                 std::vector<std::string>* problems = nullptr);

// The JSON handling shared by the stored progress forms.
namespace stored_json {

// What reading one stored text met that it could not take as written, one line each.
using Problems = std::vector<std::string>;

// The object in `text`. A text cut short or broken part-way gives the members and list
// entries that were complete before the break (a number right at the cut is dropped too,
// as it may have lost digits), and says so in `problems`. Nothing when not even one member
// was complete, or the text is not an object; logged, naming `what`.
std::optional<nlohmann::json> parseObject(std::string_view text, std::string_view what,
                                          Problems& problems);

// Reads one member into `field`. Absent or null keeps the field. An int or float may be
// written as a number or as text of one; an int's fraction rounds halves to even and an
// int beyond its range stops at the end of it; a float beyond its range is infinite (the
// progress check repairs it). Any other type keeps the field. Whatever
// is not read as written goes to `problems` and the log, naming `what`.
void readMember(const nlohmann::json& object, const char* name, int& field, std::string_view what,
                Problems& problems);
void readMember(const nlohmann::json& object, const char* name, float& field, std::string_view what,
                Problems& problems);
void readMember(const nlohmann::json& object, const char* name, bool& field, std::string_view what,
                Problems& problems);
void readMember(const nlohmann::json& object, const char* name, std::string& field,
                std::string_view what, Problems& problems);
void readMember(const nlohmann::json& object, const char* name, std::vector<std::string>& field,
                std::string_view what, Problems& problems);

}  // namespace stored_json

}  // namespace core
