/*
 * Turns the squid's progress record into JSON and back, and reads or sets single fields by their
 * stored name. Every operation walks the same field list with its own generic visitor, so a field
 * added there is at once saved, loaded and found by name. Loading goes through the shared
 * stored_json helpers, which parse the text first and then fill the members one by one.
 */
#include "core/squid_generation.hpp"

#include <type_traits>

#include <nlohmann/json.hpp>

#include "core/progress_tables.hpp"
#include "engine/json_writer.hpp"

namespace core {

namespace {

constexpr std::string_view kStoredName = "squid_generation";

// The one list of the record's fields, in stored order, for writing, reading and lookup.
template <class Record, class Visit>
void forEachField(Record& r, Visit&& visit) {
    visit("is_ending", r.is_ending);
    visit("current_generation", r.current_generation);
    visit("current_level", r.current_level);
    visit("current_exp", r.current_exp);
    visit("current_tier", r.current_tier);
    visit("current_gene", r.current_gene);
    visit("current_mutant_long_leg", r.current_mutant_long_leg);
    visit("equip_pet_list", r.equip_pet_list);
    visit("last_x", r.last_x);
    visit("last_y", r.last_y);
    visit("is_ads_buff", r.is_ads_buff);
    visit("left_ads_buff_time", r.left_ads_buff_time);
    visit("left_ads_buff_cool_time", r.left_ads_buff_cool_time);
    visit("current_coin", r.current_coin);
}

}  // namespace

std::optional<SquidGeneration::FieldValue> SquidGeneration::getField(std::string_view name) const {
    std::optional<FieldValue> result;
    // Built in place: assigning a temporary variant holding a list makes GCC 12 warn
    // that the temporary's list may be read uninitialised.
    forEachField(*this, [&](std::string_view fieldName, const auto& value) {
        using Field = std::remove_cvref_t<decltype(value)>;
        // Field names the variant's alternative exactly, so a bool is never held as an int; a
        // field whose type FieldValue lacks stops compiling here.
        if (!result && fieldName == name) result.emplace(std::in_place_type<Field>, value);
    });
    return result;
}

bool SquidGeneration::setField(std::string_view name, int value) {
    bool found = false;
    forEachField(*this, [&](std::string_view fieldName, auto& field) {
        // Decided at compile time for each field, since the int could not be assigned to the list.
        // So "current_coin" can be set, while "last_x" returns false. The value is stored without
        // a range check.
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(field)>, int>) {
            if (!found && fieldName == name) {
                field = value;
                found = true;
            }
        }
    });
    return found;
}

std::string SquidGeneration::toJson() const {
    std::string out;
    writeJson(out);
    return out;
}

void SquidGeneration::writeJson(std::string& out) const {
    engine::JsonWriter json(out);
    json.beginObject();
    forEachField(*this, [&](const char* name, const auto& value) {
        json.key(name);
        json.value(value);
    });
    json.endObject();
}

std::optional<SquidGeneration> SquidGeneration::fromJson(std::string_view text,
                                                         std::vector<std::string>* problems) {
    // Collected locally because the helpers need a list even when the caller passed null.
    stored_json::Problems found;
    const auto object = stored_json::parseObject(text, kStoredName, found);
    std::optional<SquidGeneration> record;
    if (object) {
        // Starts from the defaults, which readMember leaves in place for absent members.
        record.emplace();
        forEachField(*record, [&](const char* name, auto& field) {
            stored_json::readMember(*object, name, field, kStoredName, found);
        });
    }
    // Appended even when no record results, so the caller still learns why.
    if (problems) problems->insert(problems->end(), found.begin(), found.end());
    return record;
}

}  // namespace core
