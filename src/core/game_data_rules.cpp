// The content rules of the balance tables. The rest of the game dereferences the rows of the
// current level, tier and generation without a check, so a table set that breaks one of
// these is refused at start-up rather than failing later in play:
//
// Json/level_info
//   - Levels run from 1 to the last level without gaps; the last level is the one row with a
//     negative level_up_exp, and no level comes after it. Other thresholds are 0 or more.
//   - Level 1 has tier 1, and the tier never falls and rises by at most one from one level
//     to the next (a level-up raises the tier by one only, so a jump would leave the squid
//     behind its level's tier).
// Json/squid_tier_stat, Json/squid_tier_pos
//   - Both hold every tier from 1 to the highest tier a level names.
//   - Those tiers have positive speed, look_speed, range, long_leg_move_speed and
//     unit_width, at least one long and one short leg unit, four short_legs roots (one per
//     short leg, also the roots of mutant legs) and two default_long_legs roots.
// Json/generation
//   - Generations run from 1 to the last generation without gaps; the last is the one row
//     with a negative next_gene (0 means breeding needs no DNA) and none comes after it.
//   - Generation 1 grows no mutant leg (it is never entered by breeding), and a lineage
//     grows at most four: each one takes the place of a short leg.
// Json/fish_info
//   - Every fish's level lies within the levels; hp is positive; gene_prop and coin_prop
//     are percentages (0 to 100); loot and prices are not negative.
//   - A special fish keeps count_coin[0] alive, so its count_coin has a first entry of 1
//     or more.
//   - At least one fish is free at the start (level 1, not special, not an event fish,
//     unlock_coin 0 or less), or a new game would have nothing to eat.
// Json/att
//   - reward_type is one of coin, meat, gene, pet, fish; a pet reward names a pet of
//     Json/pet, a fish reward a fish of Json/fish_info (or "special_fish", the special
//     line); coin, meat and gene rewards drop at least one item worth at least 1.
//
// Keys are unique within a table; loading checks that as it reads.

#include <optional>
#include <set>

#include "core/game_data.hpp"

namespace core {

namespace {

const std::string kAtt = "Json/att.json";
const std::string kLevels = "Json/level_info.json";
const std::string kTierPos = "Json/squid_tier_pos.json";
const std::string kTierStats = "Json/squid_tier_stat.json";
const std::string kFish = "Json/fish_info.json";
const std::string kGenerations = "Json/generation.json";
const std::string kPets = "Json/pet.json";

constexpr int kShortLegs = 4;
constexpr int kDefaultLongLegs = 2;

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Levels and generations are both chains numbered 1 to a last row that a negative value
// marks. Returns the last number, or nothing with the broken rule in `error`.
template <class Row, class Number, class IsLast>
std::optional<int> checkChain(const KeyedTable<Row>& table, const std::string& file,
                              const char* noun, const char* lastMember, std::string (*keyOf)(int),
                              Number number, IsLast isLast, std::string& error) {
    if (table.empty()) {
        error = file + ": has no " + noun + "s";
        return std::nullopt;
    }
    const Row* last = nullptr;
    for (const Row& row : table) {
        if (number(row) < 1) {
            error =
                file + ": " + keyOf(number(row)) + " is below 1; " + noun + "s are numbered from 1";
            return std::nullopt;
        }
        if (!isLast(row)) continue;
        if (last) {
            error = file + ": " + keyOf(number(*last)) + " and " + keyOf(number(row)) +
                    " both have a negative " + lastMember + "; only the last " + noun + " may";
            return std::nullopt;
        }
        last = &row;
    }
    if (!last) {
        error = file + ": no " + noun + " has a negative " + lastMember + ", so there is no last " +
                noun;
        return std::nullopt;
    }
    const int lastNumber = number(*last);
    for (const Row& row : table) {
        if (number(row) > lastNumber) {
            error = file + ": " + keyOf(number(row)) + " comes after the last " + noun + " " +
                    keyOf(lastNumber);
            return std::nullopt;
        }
    }
    for (int n = 1; n <= lastNumber; ++n) {
        if (!table.find(keyOf(n))) {
            error = file + ": " + keyOf(n) + " is missing; " + noun + "s must run from " +
                    keyOf(1) + " to the last " + noun + " " + keyOf(lastNumber) + " without gaps";
            return std::nullopt;
        }
    }
    return lastNumber;
}

// Returns the highest tier that the levels reach.
std::optional<int> checkLevels(const GameData& data, int& lastLevel, std::string& error) {
    const auto& levels = data.levelInfoList();
    const auto last = checkChain(
        levels, kLevels, "level", "level_up_exp", levelKey,
        [](const LevelInfo& l) { return l.level; },
        [](const LevelInfo& l) { return l.level_up_exp < 0.0f; }, error);
    if (!last) return std::nullopt;
    lastLevel = *last;
    int previousTier = 0;
    for (int level = 1; level <= lastLevel; ++level) {
        const int tier = data.getLevelInfo(level)->tier;
        if (level == 1 && tier != 1) {
            error = kLevels + ": lv1 has tier " + std::to_string(tier) + "; a new squid has tier 1";
            return std::nullopt;
        }
        if (level > 1 && (tier < previousTier || tier > previousTier + 1)) {
            error = kLevels + ": " + levelKey(level) + " has tier " + std::to_string(tier) +
                    " after tier " + std::to_string(previousTier) + " at " + levelKey(level - 1) +
                    "; from one level to the next the tier stays or rises by one";
            return std::nullopt;
        }
        previousTier = tier;
    }
    return previousTier;
}

bool requirePositive(const std::string& file, const std::string& key, const char* member,
                     float value, std::string& error) {
    if (value > 0.0f) return true;
    error = file + ": " + key + " needs a positive " + member;
    return false;
}

bool checkTiers(const GameData& data, int maxTier, std::string& error) {
    const std::string reach = "; " + kLevels + " reaches " + tierKey(maxTier);
    for (int tier = 1; tier <= maxTier; ++tier) {
        const std::string key = tierKey(tier);
        const SquidTierStat* stat = data.getSquidTier(tier);
        if (!stat) {
            error = kTierStats + ": " + key + " is missing" + reach;
            return false;
        }
        const TierLegPos* pos = data.getSquidTierPos(tier);
        if (!pos) {
            error = kTierPos + ": " + key + " is missing" + reach;
            return false;
        }
        if (!requirePositive(kTierStats, key, "speed", stat->speed, error) ||
            !requirePositive(kTierStats, key, "look_speed", stat->look_speed, error) ||
            !requirePositive(kTierStats, key, "range", stat->range, error) ||
            !requirePositive(kTierPos, key, "long_leg_move_speed", pos->long_leg_move_speed,
                             error) ||
            !requirePositive(kTierPos, key, "long_leg_length", pos->long_leg_length, error) ||
            !requirePositive(kTierPos, key, "short_unit_count", pos->short_unit_count, error) ||
            !requirePositive(kTierPos, key, "unit_width", pos->unit_width, error))
            return false;
        if (pos->short_legs.size() < kShortLegs ||
            pos->default_long_legs.size() < kDefaultLongLegs) {
            error = kTierPos + ": " + key + " needs " + std::to_string(kShortLegs) +
                    " short_legs and " + std::to_string(kDefaultLongLegs) +
                    " default_long_legs roots";
            return false;
        }
    }
    return true;
}

bool checkGenerations(const GameData& data, std::string& error) {
    const auto& generations = data.generationList();
    const auto last = checkChain(
        generations, kGenerations, "generation", "next_gene", generationKey,
        [](const Generation& g) { return g.generation; },
        [](const Generation& g) { return g.next_gene < 0; }, error);
    if (!last) return false;
    if (data.getGenerationInfo(1)->mutant_long_leg) {
        error = kGenerations + ": g1 has mutant_long_leg, but the first generation is never " +
                "entered by breeding";
        return false;
    }
    int mutants = 0;
    for (int gen = 2; gen <= *last; ++gen) {
        if (data.getGenerationInfo(gen)->mutant_long_leg && ++mutants > kShortLegs) {
            error = kGenerations + ": " + generationKey(gen) + " grows mutant leg number " +
                    std::to_string(mutants) + "; a squid has room for " +
                    std::to_string(kShortLegs);
            return false;
        }
    }
    return true;
}

bool checkFish(const GameData& data, int lastLevel, std::string& error) {
    bool anyFree = false;
    for (const Fish& fish : data.fishInfoList()) {
        const std::string name = kFish + ": " + quoted(fish.key);
        if (fish.level < 1 || fish.level > lastLevel) {
            error = name + " has level " + std::to_string(fish.level) +
                    ", outside the levels lv1 to " + levelKey(lastLevel);
            return false;
        }
        if (fish.hp <= 0.0f) {
            error = name + " needs a positive hp";
            return false;
        }
        const auto percent = [](float p) { return p >= 0.0f && p <= 100.0f; };
        if (!percent(fish.gene_prop) || !percent(fish.coin_prop)) {
            error = name + " has a gene_prop or coin_prop outside 0 to 100 (percent)";
            return false;
        }
        bool negativePrice = fish.loot_gene < 0 || fish.loot_coin < 0;
        for (const int price : fish.count_coin) negativePrice = negativePrice || price < 0;
        if (negativePrice) {
            error = name + " has a negative loot_gene, loot_coin or count_coin entry";
            return false;
        }
        if (fish.is_charged_fish && (fish.count_coin.empty() || fish.count_coin[0] < 1)) {
            error = name + " is a special fish, so count_coin[0] (how many live in the " +
                    "sea) must be 1 or more";
            return false;
        }
        anyFree = anyFree || (fish.level == 1 && !fish.is_charged_fish && !fish.is_event_fish &&
                              fish.unlock_coin <= 0);
    }
    if (!anyFree) {
        error = kFish + ": no fish is free at the start (level 1, not special, not an event " +
                "fish, unlock_coin 0 or less), so a new game has nothing to eat";
        return false;
    }
    return true;
}

bool checkAttendance(const GameData& data, std::string& error) {
    static const std::set<std::string> kDrops = {"coin", "meat", "gene"};
    for (const AttItem& day : data.attList()) {
        const std::string name = kAtt + ": " + quoted(day.key);
        if (kDrops.contains(day.reward_type)) {
            if (day.value < 1 || day.count < 1) {
                error = name + " drops nothing; value and count must be 1 or more";
                return false;
            }
        } else if (day.reward_type == "pet") {
            if (!data.getPetData(day.reward)) {
                error =
                    name + " rewards the pet " + quoted(day.reward) + ", which " + kPets + " lacks";
                return false;
            }
        } else if (day.reward_type == "fish") {
            if (day.reward != "special_fish" && !data.getFishInfo(day.reward)) {
                error = name + " rewards the fish " + quoted(day.reward) + ", which " + kFish +
                        " lacks";
                return false;
            }
        } else {
            error = name + " has reward_type " + quoted(day.reward_type) +
                    "; expected coin, meat, gene, pet or fish";
            return false;
        }
    }
    return true;
}

}  // namespace

bool checkGameData(const GameData& data, std::string& error) {
    int lastLevel = 0;
    const auto maxTier = checkLevels(data, lastLevel, error);
    return maxTier && checkTiers(data, *maxTier, error) && checkGenerations(data, error) &&
           checkFish(data, lastLevel, error) && checkAttendance(data, error);
}

}  // namespace core
