#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace core {

// The composed multipliers of the current squid, as fractions (0.1 = +10 %), with the
// texts that say where they come from. A new controller holds all zeros until its first
// refreshBuff.
struct Buff {
    float exp_multi_const = 0.0f;
    float coin_multi_const = 0.0f;
    float speed_multi_const = 0.0f;
    std::string exp_desc;
    std::string coin_desc;
    std::string speed_desc;
};

// One contributor to the buff (the generation, a pet, the boost) with the name its lines
// carry, already in the player's language (a view of the term, used at once).
struct BuffSource {
    std::string_view label;
    float exp_multi_const = 0.0f;
    float coin_multi_const = 0.0f;
    float speed_multi_const = 0.0f;
};

// The titles that open the three descriptions, in the player's language.
struct BuffTitles {
    std::string_view exp;
    std::string_view coin;
    std::string_view speed;
};

// Adds up the fractions above 0 of every source, in order. Each description is its title,
// a blank line, and one line "<label> +<percent>%" per source that raised that multiplier.
Buff composeBuff(const BuffTitles& titles, const std::vector<BuffSource>& sources);
// The same written over `out`, whose texts keep their room: composed again (a session
// starts, a boost runs out) it touches no heap.
void composeBuffInto(Buff& out, const BuffTitles& titles, const std::vector<BuffSource>& sources);

// The three fractions of the member `name` of scene fields; absent ones keep `fallback`'s.
Buff readBuffFractions(const nlohmann::json& fields, const char* name, Buff fallback);

}  // namespace core
