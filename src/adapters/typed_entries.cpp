#include "adapters/typed_entries.hpp"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/json_depth.hpp"
#include "engine/json_numbers.hpp"
#include "engine/json_writer.hpp"
#include "engine/log.hpp"
#include "engine/number_text.hpp"

namespace adapters {

using nlohmann::json;

namespace {

// Nothing for a fraction, a text or an integer above the int64 maximum. The JSON parser holds 42
// as unsigned and -42 as signed, and is_number_integer is true for both, so the unsigned case is
// split off and range-checked before the cast.
std::optional<std::int64_t> integerOf(const json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    return std::nullopt;
}

// Whole numbers written as text ("7") or with a fraction (7.0, 7.5, halves to even) are
// still that number; nothing when it is not a number or lies outside [lowest, highest].
std::optional<std::int64_t> wholeNumberOf(const json& value, std::int64_t lowest,
                                          std::int64_t highest) {
    if (const std::optional<std::int64_t> integer = integerOf(value)) {
        if (*integer < lowest || *integer > highest) return std::nullopt;
        return integer;
    }
    double number = 0.0;
    if (value.is_number_float()) {
        number = value.get<double>();
    } else if (value.is_string()) {
        const std::optional<double> parsed =
            engine::parseNumber(value.get_ref<const std::string&>());
        if (!parsed) return std::nullopt;
        number = *parsed;
    } else {
        return std::nullopt;
    }
    if (!std::isfinite(number)) return std::nullopt;
    const double rounded = std::nearbyint(number);  // the default mode: halves to even
    if (rounded < static_cast<double>(lowest) || rounded > static_cast<double>(highest))
        return std::nullopt;
    return static_cast<std::int64_t>(rounded);
}

// What valueOf got out of one entry. When asWritten is false, readEntries loads the value and
// keeps the stored JSON as well.
struct ReadValue {
    EntryValue value;
    bool asWritten = true;  // false: read through a conversion, the stored form differs
};

// Nothing when the entry is no object, lacks a field, names an unknown type or holds a value that
// does not fit. For type "int", 7 is read as written, "7" and 7.0 are read as 7 with asWritten
// false, and 3000000000 is refused as out of range.
std::optional<ReadValue> valueOf(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "string") {
        if (value->is_string()) return ReadValue{value->get<std::string>()};
        // A record stored as a JSON value instead of its text is still the record.
        if (value->is_structured()) return ReadValue{value->dump(), false};
        return std::nullopt;
    }
    if (name == "float") {
        // A whole number such as 1 is taken as a float and still counts as written, so nothing is
        // kept aside for it.
        if (!value->is_number()) return std::nullopt;
        return ReadValue{value->get<float>()};
    }
    using Limits32 = std::numeric_limits<std::int32_t>;
    using Limits64 = std::numeric_limits<std::int64_t>;
    const bool isInt = name == "int";
    if (!isInt && name != "long") return std::nullopt;
    const bool exact = integerOf(*value).has_value();
    const std::optional<std::int64_t> whole =
        isInt ? wholeNumberOf(*value, Limits32::min(), Limits32::max())
              : wholeNumberOf(*value, Limits64::min(), Limits64::max());
    if (!whole) return std::nullopt;
    if (isInt) return ReadValue{static_cast<std::int32_t>(*whole), exact};
    return ReadValue{*whole, exact};
}

// Parses the document, noting the first member named twice in one object: the parser
// would keep the later one quietly (a second "entries" would replace every entry read).
json parseNoting(std::string_view text, std::optional<std::string>& twice) {
    std::vector<std::set<std::string>> open;  // the member names of each object still open
    const json::parser_callback_t note = [&](int, json::parse_event_t event, json& parsed) {
        if (event == json::parse_event_t::object_start) {
            open.emplace_back();
        } else if (event == json::parse_event_t::object_end) {
            if (!open.empty()) open.pop_back();
        } else if (event == json::parse_event_t::key && !open.empty() && !twice) {
            if (!open.back().insert(parsed.get<std::string>()).second)
                twice = parsed.get<std::string>();
        }
        return true;
    };
    return json::parse(text, note, false);
}

// Lets each failed check in readEntries set the reason and return in one statement. `problem` may
// be null; on success it is left untouched.
std::optional<Entries> refuse(std::string* problem, std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return std::nullopt;
}

}  // namespace

std::string writeEntries(const Entries& entries, std::string_view format) {
    std::string out;
    writeEntries(entries, format, out);
    return out;
}

// The members of each object come in the order of their names, as the JSON library keeps
// them ("entries", "format", "version"; "type", "value"); the entries' map has that order.
void writeEntries(const Entries& entries, std::string_view format, std::string& out) {
    engine::JsonWriter json(out);
    json.beginObject();
    json.key("entries");
    json.beginObject();
    for (const auto& [key, value] : entries) {
        json.key(key);
        json.beginObject();
        json.key("type");
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) json.value("string");
                if constexpr (std::is_same_v<T, std::int32_t>) json.value("int");
                if constexpr (std::is_same_v<T, std::int64_t>) json.value("long");
                if constexpr (std::is_same_v<T, float>) json.value("float");
                json.key("value");
                // A float entry is a double in the document, as the library widens it.
                if constexpr (std::is_same_v<T, float>)
                    json.value(static_cast<double>(v));
                else
                    json.value(v);
            },
            value);
        json.endObject();
    }
    json.endObject();
    json.key("format");
    json.value(format);
    json.key("version");
    json.value(kEntriesVersion);
    json.endObject();
}

std::optional<Entries> readEntries(std::string_view text, std::string_view format,
                                   std::string* problem) {
    if (!engine::jsonDepthWithin(text))
        return refuse(problem,
                      "nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
    // A number no double holds would fail the whole text; as a string it costs its entry.
    const std::optional<std::string> quoted = engine::quoteOverflowingNumbers(text);
    std::optional<std::string> twice;
    const json document = parseNoting(quoted ? std::string_view(*quoted) : text, twice);
    if (document.is_discarded()) return refuse(problem, "not a JSON text");
    if (!document.is_object()) return refuse(problem, "not a JSON object");
    // Which of the two the writer meant is unknown: the whole text is kept as it is.
    if (twice) return refuse(problem, "the member \"" + *twice + "\" is named twice in one object");
    const auto formatField = document.find("format");
    if (formatField == document.end() || !formatField->is_string() ||
        formatField->get_ref<const std::string&>() != format) {
        return refuse(problem, "not a \"" + std::string(format) + "\" document");
    }
    const auto version = document.find("version");
    if (version == document.end() || !integerOf(*version) || *integerOf(*version) < 1) {
        return refuse(problem, "no version");
    }
    if (*integerOf(*version) > kEntriesVersion) {
        return refuse(problem, "written by a newer build (version " +
                                   std::to_string(*integerOf(*version)) + ")");
    }
    const auto stored = document.find("entries");
    if (stored == document.end() || !stored->is_object()) return refuse(problem, "no entries");

    Entries entries;
    // An entry that cannot be read as written keeps its stored JSON under a name of its own,
    // so the next save writes it back instead of dropping it.
    const auto keepAside = [&](const std::string& key, const json& entry) {
        const std::string aside = damagedKeyFor(key, [&](std::string_view name) {
            return entries.contains(name) || stored->contains(std::string(name));
        });
        entries.insert_or_assign(aside, entry.dump(-1, ' ', false, json::error_handler_t::replace));
        return aside;
    };
    for (const auto& [key, entry] : stored->items()) {
        std::optional<ReadValue> read = valueOf(entry);
        if (read && read->asWritten) {
            entries.emplace(key, std::move(read->value));
            continue;
        }
        const std::string aside = keepAside(key, entry);
        if (read) {
            entries.emplace(key, std::move(read->value));
            engine::log().warn(
                "{}: entry \"{}\" is not stored as its type; read it anyway, the "
                "stored form is kept as \"{}\"",
                format, key, aside);
        } else {
            engine::log().warn(
                "{}: entry \"{}\" is of unknown type or bad value; it is kept as \"{}\"", format,
                key, aside);
        }
    }
    return entries;
}

// With "fish_damaged" and "fish_damaged_2" taken, the loop tries both and returns
// "fish_damaged_3". `taken` must be false for some name, or the loop does not end.
std::string damagedKeyFor(std::string_view key,
                          const std::function<bool(std::string_view)>& taken) {
    std::string name = std::string(key) + "_damaged";
    for (int n = 2; taken(name); ++n) name = std::string(key) + "_damaged_" + std::to_string(n);
    return name;
}

}  // namespace adapters
