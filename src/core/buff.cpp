#include "core/buff.hpp"

#include <nlohmann/json.hpp>

#include "engine/format.hpp"
#include "engine/json_fields.hpp"

namespace core {

namespace {

// Adds one source's share to a multiplier and says so in its description.
void addShare(float fraction, std::string_view label, float& total, std::string& desc) {
    if (fraction <= 0.0f) return;
    total += fraction;
    static thread_local std::string percent;
    engine::formatInto(percent, " +{0}%", fraction * 100.0f);
    desc.append("\n").append(label).append(percent);
}

}  // namespace

Buff composeBuff(const BuffTitles& titles, const std::vector<BuffSource>& sources) {
    Buff buff;
    composeBuffInto(buff, titles, sources);
    return buff;
}

void composeBuffInto(Buff& buff, const BuffTitles& titles, const std::vector<BuffSource>& sources) {
    buff.exp_multi_const = buff.coin_multi_const = buff.speed_multi_const = 0.0f;
    // The title is followed by a line break of its own, so joining puts a blank line
    // between the title and the first source.
    buff.exp_desc.assign(titles.exp).append("\n");
    buff.coin_desc.assign(titles.coin).append("\n");
    buff.speed_desc.assign(titles.speed).append("\n");
    for (const BuffSource& s : sources) {
        addShare(s.exp_multi_const, s.label, buff.exp_multi_const, buff.exp_desc);
        addShare(s.coin_multi_const, s.label, buff.coin_multi_const, buff.coin_desc);
        addShare(s.speed_multi_const, s.label, buff.speed_multi_const, buff.speed_desc);
    }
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
