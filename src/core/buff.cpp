#include "core/buff.hpp"

#include <nlohmann/json.hpp>

#include "engine/format.hpp"
#include "engine/json_fields.hpp"

namespace core {

namespace {

// Adds one source's share to a multiplier and says so in its description.
void addShare(float fraction, const std::string& label, float& total, std::string& desc) {
    if (fraction <= 0.0f) return;
    total += fraction;
    desc += "\n" + label + engine::format(" +{0}%", fraction * 100.0f);
}

}  // namespace

Buff composeBuff(const BuffTitles& titles, const std::vector<BuffSource>& sources) {
    // The title is followed by a line break of its own, so joining puts a blank line
    // between the title and the first source.
    Buff buff;
    buff.exp_desc = titles.exp + "\n";
    buff.coin_desc = titles.coin + "\n";
    buff.speed_desc = titles.speed + "\n";
    for (const BuffSource& s : sources) {
        addShare(s.exp_multi_const, s.label, buff.exp_multi_const, buff.exp_desc);
        addShare(s.coin_multi_const, s.label, buff.coin_multi_const, buff.coin_desc);
        addShare(s.speed_multi_const, s.label, buff.speed_multi_const, buff.speed_desc);
    }
    return buff;
}

Buff readBuffFractions(const nlohmann::json& fields, const char* name, Buff fallback) {
    const auto it = fields.find(name);
    if (it == fields.end() || !it->is_object()) return fallback;
    using engine::field;
    fallback.exp_multi_const = field(*it, "exp_multi_const", fallback.exp_multi_const);
    fallback.coin_multi_const = field(*it, "coin_multi_const", fallback.coin_multi_const);
    fallback.speed_multi_const = field(*it, "speed_multi_const", fallback.speed_multi_const);
    return fallback;
}

}  // namespace core
