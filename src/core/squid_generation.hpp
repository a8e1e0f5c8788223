#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace core {

// The progress record of the current squid. The fields are in the order of its stored
// JSON form, and the defaults are those of a brand-new squid.
struct SquidGeneration {
    bool is_ending = false;
    int current_generation = 1;
    int current_level = 1;
    float current_exp = 0.0f;  // weight gathered within the current level
    int current_tier = 1;
    int current_gene = 0;  // DNA collected in this generation
    int current_mutant_long_leg = 0;
    std::vector<std::string> equip_pet_list;  // pets equipped at the last save
    // Squid position at the last save; the default (-1, 1) means none was saved.
    float last_x = -1.0f;
    float last_y = 1.0f;
    bool is_ads_buff = false;  // the boost started last was the long one
    float left_ads_buff_time = 0.0f;
    float left_ads_buff_cool_time = 0.0f;
    int current_coin = 0;

    using FieldValue = std::variant<bool, int, float, std::vector<std::string>>;

    // The value of the field of that JSON name, or nothing when there is no such field.
    std::optional<FieldValue> getField(std::string_view name) const;
    // Sets an integer field by name; false (nothing changed) for any other name.
    bool setField(std::string_view name, int value);

    // Any position left of the sea's origin and above it is the "none saved" mark, not
    // just exactly (-1, 1), so the squid then starts at the start point of its level.
    bool hasSavedPosition() const { return !(last_x < 0.0f && last_y > 0.0f); }

    // One compact JSON object, members in field order. writeJson writes it over `out`,
    // keeping its room.
    std::string toJson() const;
    void writeJson(std::string& out) const;
    // Reads as the tables of progress_tables.hpp do: absent members keep the defaults,
    // unknown members are ignored, a number written as text or with a fraction is still the
    // number, a member of another wrong type keeps its default, a text cut short gives the
    // members complete before the cut. Text with nothing readable gives nothing. What was
    // not read exactly as written is added to `problems`.
    static std::optional<SquidGeneration> fromJson(std::string_view text,
                                                   std::vector<std::string>* problems = nullptr);

    bool operator==(const SquidGeneration&) const = default;
};

}  // namespace core
