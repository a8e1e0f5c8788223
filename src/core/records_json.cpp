/*
 * Turns one JSON object of a balance table into its record. Each readRecord overload supplies only
 * a list of member names with the fields they fill. readInto runs that list through a FieldReader
 * over a working copy, and hands the copy to the caller only when the reader refused nothing.
 */
#include <nlohmann/json.hpp>

#include "core/field_reader.hpp"
#include "core/records.hpp"

namespace core {

namespace {

// Every row reads into a copy, so a refused row leaves the caller's record untouched.
template <class Record, class Fields>
bool readInto(const nlohmann::json& j, Record& out, std::string& error, Fields fields) {
    // The copy starts from what `out` holds, not from fresh defaults, so a member absent from the
    // row keeps the caller's value: a record that already has level 5 stays at 5 when the row has
    // no level. Pass a newly made record to get the defaults of records.hpp.
    Record row = out;
    FieldReader reader(j);
    fields(reader, row);
    // Asked once, after the whole list has run, so the lists below need no error handling of their
    // own. `error` is written only on refusal and keeps its old text on success, so go by the
    // return value.
    if (!reader.ok()) {
        error = reader.error();
        return false;
    }
    out = std::move(row);
    return true;
}

}  // namespace

// A field added to the struct needs its line here too, otherwise it keeps its default whatever the
// table says. The quoted names are those of the table and must change together with it.
bool readRecord(const nlohmann::json& j, Fish& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, Fish& f) {
        r.read("key", f.key);
        r.read("is_charged_fish", f.is_charged_fish);
        r.read("is_event_fish", f.is_event_fish);
        r.read("hp", f.hp);
        r.read("exp", f.exp);
        r.read("speed", f.speed);
        r.read("rotate_speed", f.rotate_speed);
        r.read("prey_list", f.prey_list);
        r.read("range", f.range);
        r.read("dmg", f.dmg);
        r.read("level", f.level);
        r.read("sprite_order", f.sprite_order);
        r.read("gene_prop", f.gene_prop);
        r.read("loot_gene", f.loot_gene);
        r.read("unlock_coin", f.unlock_coin);
        r.read("count_coin", f.count_coin);
        r.read("coin_prop", f.coin_prop);
        r.read("loot_coin", f.loot_coin);
        r.read("is_ground", f.is_ground);
    });
}

bool readRecord(const nlohmann::json& j, LevelInfo& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, LevelInfo& l) {
        r.read("level", l.level);
        r.read("level_up_exp", l.level_up_exp);
        r.read("tier", l.tier);
    });
}

bool readRecord(const nlohmann::json& j, SquidTierStat& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, SquidTierStat& s) {
        r.read("tier", s.tier);
        r.read("speed", s.speed);
        r.read("look_speed", s.look_speed);
        r.read("range", s.range);
    });
}

bool readRecord(const nlohmann::json& j, TierLegPos& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, TierLegPos& p) {
        r.read("tier", p.tier);
        r.read("long_leg_move_speed", p.long_leg_move_speed);
        r.read("long_leg_length", p.long_leg_length);
        r.read("short_unit_count", p.short_unit_count);
        r.read("unit_width", p.unit_width);
        r.read("short_legs", p.short_legs);
        r.read("default_long_legs", p.default_long_legs);
        r.read("mouth_pos", p.mouth_pos);
    });
}

bool readRecord(const nlohmann::json& j, Generation& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, Generation& g) {
        r.read("generation", g.generation);
        r.read("next_gene", g.next_gene);
        r.read("exp_multi_const", g.exp_multi_const);
        r.read("coin_multi_const", g.coin_multi_const);
        r.read("speed_multi_const", g.speed_multi_const);
        r.read("mutant_long_leg", g.mutant_long_leg);
    });
}

bool readRecord(const nlohmann::json& j, Pet& out, std::string& error) {
    return readInto(j, out, error, [](FieldReader& r, Pet& p) {
        r.read("key", p.key);
        r.read("is_event", p.is_event);
        r.read("exp_multi_const", p.exp_multi_const);
        r.read("coin_multi_const", p.coin_multi_const);
        r.read("speed_multi_const", p.speed_multi_const);
    });
}

bool readRecord(const nlohmann::json& j, AttItem& out, std::string& error) {
    // No member is checked against another here: a "pet" row without `reward` is accepted and
    // leaves that field as it was.
    return readInto(j, out, error, [](FieldReader& r, AttItem& a) {
        r.read("key", a.key);
        r.read("reward_type", a.reward_type);
        r.read("reward", a.reward);
        r.read("value", a.value);
        r.read("count", a.count);
        r.read("day", a.day);
    });
}

}  // namespace core
