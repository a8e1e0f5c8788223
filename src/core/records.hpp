#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.hpp"

namespace core {

// The balance rows, one struct per table. Fields carry the JSON member names of the
// tables; a member absent from a row keeps the default written here.

// One kind of fish (or sea creature) that zones spawn and the squid eats.
struct Fish {
    std::string key;
    bool is_charged_fish = false;  // the special line: a fixed number alive, unlocked by hand
    bool is_event_fish = false;    // never in the fish book; "pumpkin" only during Halloween
    float hp = 1.0f;
    float exp = 0.0f;  // weight gained when eaten, in kg
    float speed = 0.0f;
    float rotate_speed = 0.0f;
    std::vector<std::string> prey_list;
    float range = 0.0f;
    float dmg = 1.0f;
    int level = 0;  // squid level needed to unlock it
    int sprite_order = 0;
    float gene_prop = 0.0f;  // percent chance of a DNA drop
    int loot_gene = 0;
    int unlock_coin = 0;
    // Price of each book level-up in turn; for a special fish the first entry is how many
    // of it live in the sea.
    std::vector<int> count_coin;
    float coin_prop = 0.0f;  // percent chance of a coin drop when no DNA dropped
    int loot_coin = 0;
    bool is_ground = false;
};

// One squid level.
struct LevelInfo {
    int level = 0;
    float level_up_exp = 0.0f;  // negative on the last level
    int tier = 0;
};

// Movement stats of the squid for one tier.
struct SquidTierStat {
    int tier = 0;
    float speed = 0.0f;
    float look_speed = 0.0f;
    float range = 0.0f;
};

// Body and leg layout of the squid for one tier, positions local to the squid.
struct TierLegPos {
    int tier = 0;
    float long_leg_move_speed = 0.0f;
    int long_leg_length = 0;
    int short_unit_count = 0;
    float unit_width = 0.0f;
    // Root of leg n at entry n - 1: short legs 1 to 4, and mutant long leg n in place of
    // short leg n.
    std::vector<engine::Vec2> short_legs;
    // Roots of the two default long legs.
    std::vector<engine::Vec2> default_long_legs;
    engine::Vec2 mouth_pos;
};

// One generation of the lineage.
struct Generation {
    int generation = 0;
    int next_gene = 0;  // DNA needed to breed; negative on the last generation
    float exp_multi_const = 0.0f;
    float coin_multi_const = 0.0f;
    float speed_multi_const = 0.0f;
    bool mutant_long_leg = false;  // entering this generation grows one more long leg
};

struct Pet {
    std::string key;
    bool is_event = false;  // owned only once granted; every other pet is owned from the start
    float exp_multi_const = 0.0f;
    float coin_multi_const = 0.0f;
    float speed_multi_const = 0.0f;
};

// One day of the attendance calendar.
struct AttItem {
    std::string key;          // "d1" ... "d7"
    std::string reward_type;  // "coin", "meat", "gene", "pet" or "fish"
    std::string reward;       // the pet or fish key for "pet" and "fish"
    int value = 0;            // per dropped item
    int count = 0;            // number of dropped items
    int day = 0;
};

// Reads one row from its JSON object. A member that is absent or null keeps the default,
// a member of the wrong type is refused, other members are ignored. On refusal returns
// false, leaves `out` as it was and says which member in `error`.
bool readRecord(const nlohmann::json& j, Fish& out, std::string& error);
bool readRecord(const nlohmann::json& j, LevelInfo& out, std::string& error);
bool readRecord(const nlohmann::json& j, SquidTierStat& out, std::string& error);
bool readRecord(const nlohmann::json& j, TierLegPos& out, std::string& error);
bool readRecord(const nlohmann::json& j, Generation& out, std::string& error);
bool readRecord(const nlohmann::json& j, Pet& out, std::string& error);
bool readRecord(const nlohmann::json& j, AttItem& out, std::string& error);

}  // namespace core
