// The content rules of the balance tables. The rest of the game dereferences the rows of the
// current level, tier and generation without a check, and builds and moves the squid from
// the tier rows, so a table set that breaks one of these is refused at start-up rather than
// failing, hanging or running on infinities later in play. What only looks odd (a level 0
// row, a tier that jumps, a fish without a level) is left alone: it breaks nothing.
//
// Json/level_info
//   - Levels run from 1 to the last level without gaps; the last level is the one row with a
//     negative level_up_exp, and no level comes after it. Other thresholds are 0 or more.
//     Rows numbered below 1 are never reached and are not checked.
//   - A level-up raises the tier by one at most, whatever the table says, so the squid
//     passes through every tier from 1 to the highest one a level names.
// Json/squid_tier_stat, Json/squid_tier_pos
//   - Both hold every tier from 1 to the highest tier a level names.
//   - Those tiers have speed, look_speed, range and long_leg_move_speed above 0 and up to
//     1000 (beyond that the squid crosses the sea in a step and the composed speed heads for
//     infinity), unit_width above 0 and up to 10, 1 to 64 long and short leg units (each
//     unit is a physics body: a hundred thousand never finish building), four short_legs
//     roots (one per short leg, also the roots of mutant legs) and two default_long_legs
//     roots. Every root and the mouth_pos lie within 100 units of the body's centre (a squid
//     is about one across; a root at 1e30 puts a leg body where Box2D's arithmetic is
//     infinite).
// Json/generation
//   - Generations run from 1 to the last generation without gaps; the last is the one row
//     with a negative next_gene (0 means breeding needs no DNA) and none comes after it.
//   - A lineage grows at most four mutant legs: each one takes the place of a short leg.
//     (Generation 1 is never entered by breeding, so its mutant_long_leg does nothing.)
// Json/generation, Json/pet
//   - Bonuses (exp, coin and speed multi_const) lie within -100 to 100 (as fractions), so
//     composed multipliers stay finite.
// Json/fish_info
//   - Every fish's level is at most the last level; hp is positive; speed, rotate_speed and
//     range are within -1000 to 1000; gene_prop and coin_prop are percentages (0 to 100); loot and
//     prices are not negative.
//   - A special fish keeps count_coin[0] alive, so its count_coin has a first entry of 1
//     to 100 (each one is a fish in the sea).
//   - At least one fish is free at the start (level 1, not special, not an event fish,
//     unlock_coin 0 or less), or a new game would have nothing to eat.
// Json/att
//   - reward_type is one of coin, meat, gene, pet, fish; a pet reward names a pet of
//     Json/pet, a fish reward a fish of Json/fish_info (or "special_fish", the special
//     line); coin, meat and gene rewards drop 1 to 100 items (each one an object in the sea:
//     a hundred thousand hang that day's start) worth 1 to 1000000 each.
//
// Keys are unique within a table; loading checks that as it reads. Numbers too large for a
// float are refused when the file is parsed.

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include <spdlog/fmt/fmt.h>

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
// Sane ranges; the shipped tables stay far inside them.
constexpr float kMaxSpeed = 1000.0f;  // speeds, turning rates and reach
constexpr int kMaxLegUnits = 64;
constexpr float kMaxUnitWidth = 10.0f;
constexpr float kMaxBonus = 100.0f;         // a multi_const as a fraction: +10000 %
constexpr float kMaxRootDistance = 100.0f;  // a leg root or the mouth from the body's centre
constexpr int kMaxDropCount = 100;          // items one reward drops, special fish alive
constexpr int kMaxDropValue = 1000000;      // what one dropped item is worth

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// Levels and generations are both chains numbered 1 to a last row that a negative value
// marks. Returns the last number, or nothing with the broken rule in `error`.
template <class Row, class Number, class IsLast>
std::optional<int> checkChain(const KeyedTable<Row>& table, const std::string& file,
                              const char* noun, const char* lastMember, std::string (*keyOf)(int),
                              Number number, IsLast isLast, std::string& error) {
    const Row* last = nullptr;
    for (const Row& row : table) {
        if (number(row) < 1 || !isLast(row)) continue;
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

// Returns the highest tier that the levels name (1 at least: a new squid has tier 1).
std::optional<int> checkLevels(const GameData& data, int& lastLevel, std::string& error) {
    const auto last = checkChain(
        data.levelInfoList(), kLevels, "level", "level_up_exp", levelKey,
        [](const LevelInfo& l) { return l.level; },
        [](const LevelInfo& l) { return l.level_up_exp < 0.0f; }, error);
    if (!last) return std::nullopt;
    lastLevel = *last;
    int maxTier = 1;
    for (int level = 1; level <= lastLevel; ++level)
        maxTier = std::max(maxTier, data.getLevelInfo(level)->tier);
    return maxTier;
}

// Above 0 and at most `most`.
template <class Number>
bool requirePositive(const std::string& file, const std::string& key, const char* member,
                     Number value, Number most, std::string& error) {
    if (value > 0 && value <= most) return true;
    error = fmt::format("{}: {} needs a {} above 0 and at most {}, not {}", file, key, member, most,
                        value);
    return false;
}

// Within -limit to limit.
bool requireWithin(const std::string& name, const char* member, float value, float limit,
                   std::string& error) {
    if (std::fabs(value) <= limit) return true;
    error = fmt::format("{} has {} {}; it must lie within -{} to {}", name, member, value, limit,
                        limit);
    return false;
}

// Each point within kMaxRootDistance of the body's centre (and so finite).
bool checkRoots(const std::string& key, const char* member, const std::vector<engine::Vec2>& points,
                std::string& error) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 p = points[i];
        if (std::fabs(p.x) <= kMaxRootDistance && std::fabs(p.y) <= kMaxRootDistance) continue;
        error = fmt::format(
            "{}: {} has {}[{}] at ({}, {}); a root lies within -{} to {} of the "
            "body's centre",
            kTierPos, key, member, i, p.x, p.y, kMaxRootDistance, kMaxRootDistance);
        return false;
    }
    return true;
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
        if (!requirePositive(kTierStats, key, "speed", stat->speed, kMaxSpeed, error) ||
            !requirePositive(kTierStats, key, "look_speed", stat->look_speed, kMaxSpeed, error) ||
            !requirePositive(kTierStats, key, "range", stat->range, kMaxSpeed, error) ||
            !requirePositive(kTierPos, key, "long_leg_move_speed", pos->long_leg_move_speed,
                             kMaxSpeed, error) ||
            !requirePositive(kTierPos, key, "long_leg_length", pos->long_leg_length, kMaxLegUnits,
                             error) ||
            !requirePositive(kTierPos, key, "short_unit_count", pos->short_unit_count, kMaxLegUnits,
                             error) ||
            !requirePositive(kTierPos, key, "unit_width", pos->unit_width, kMaxUnitWidth, error))
            return false;
        if (pos->short_legs.size() < kShortLegs ||
            pos->default_long_legs.size() < kDefaultLongLegs) {
            error = kTierPos + ": " + key + " needs " + std::to_string(kShortLegs) +
                    " short_legs and " + std::to_string(kDefaultLongLegs) +
                    " default_long_legs roots";
            return false;
        }
        if (!checkRoots(key, "short_legs", pos->short_legs, error) ||
            !checkRoots(key, "default_long_legs", pos->default_long_legs, error) ||
            !checkRoots(key, "mouth_pos", {pos->mouth_pos}, error))
            return false;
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

template <class Row>
bool checkBonuses(const std::string& name, const Row& row, std::string& error) {
    return requireWithin(name, "exp_multi_const", row.exp_multi_const, kMaxBonus, error) &&
           requireWithin(name, "coin_multi_const", row.coin_multi_const, kMaxBonus, error) &&
           requireWithin(name, "speed_multi_const", row.speed_multi_const, kMaxBonus, error);
}

bool checkAllBonuses(const GameData& data, std::string& error) {
    for (const Generation& gen : data.generationList())
        if (!checkBonuses(kGenerations + ": " + generationKey(gen.generation), gen, error))
            return false;
    for (const Pet& pet : data.petInfo())
        if (!checkBonuses(kPets + ": " + quoted(pet.key), pet, error)) return false;
    return true;
}

bool checkFish(const GameData& data, int lastLevel, std::string& error) {
    bool anyFree = false;
    for (const Fish& fish : data.fishInfoList()) {
        const std::string name = kFish + ": " + quoted(fish.key);
        // A fish below level 1 (or without a level) is simply open to every squid.
        if (fish.level > lastLevel) {
            error = name + " has level " + std::to_string(fish.level) + ", beyond the last level " +
                    levelKey(lastLevel);
            return false;
        }
        if (!requireWithin(name, "speed", fish.speed, kMaxSpeed, error) ||
            !requireWithin(name, "rotate_speed", fish.rotate_speed, kMaxSpeed, error) ||
            !requireWithin(name, "range", fish.range, kMaxSpeed, error))
            return false;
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
        if (fish.is_charged_fish && (fish.count_coin.empty() || fish.count_coin[0] < 1 ||
                                     fish.count_coin[0] > kMaxDropCount)) {
            error = name + " is a special fish, so count_coin[0] (how many live in the " +
                    "sea) must be 1 to " + std::to_string(kMaxDropCount);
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
            if (day.count < 1 || day.count > kMaxDropCount || day.value < 1 ||
                day.value > kMaxDropValue) {
                error = fmt::format(
                    "{} drops {} items worth {}; count must be 1 to {} and "
                    "value 1 to {}",
                    name, day.count, day.value, kMaxDropCount, kMaxDropValue);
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
           checkAllBonuses(data, error) && checkFish(data, lastLevel, error) &&
           checkAttendance(data, error);
}

}  // namespace core
