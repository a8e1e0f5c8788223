#include "adapters/typed_entries.hpp"

#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log.hpp"

namespace adapters {

using nlohmann::json;

namespace {

json entryJson(const EntryValue& value) {
    return std::visit(
        [](const auto& v) -> json {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return {{"type", "string"}, {"value", v}};
            if constexpr (std::is_same_v<T, std::int32_t>) return {{"type", "int"}, {"value", v}};
            if constexpr (std::is_same_v<T, std::int64_t>) return {{"type", "long"}, {"value", v}};
            if constexpr (std::is_same_v<T, float>) return {{"type", "float"}, {"value", v}};
        },
        value);
}

std::optional<std::int64_t> integerOf(const json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
    if (value.is_number_unsigned() &&
        value.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max())) {
        return static_cast<std::int64_t>(value.get<std::uint64_t>());
    }
    return std::nullopt;
}

std::optional<EntryValue> valueOf(const json& entry) {
    if (!entry.is_object()) return std::nullopt;
    const auto type = entry.find("type");
    const auto value = entry.find("value");
    if (type == entry.end() || value == entry.end() || !type->is_string()) return std::nullopt;
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "string" && value->is_string()) return value->get<std::string>();
    if (name == "float" && value->is_number()) return value->get<float>();
    const std::optional<std::int64_t> integer = integerOf(*value);
    if (!integer) return std::nullopt;
    if (name == "long") return *integer;
    if (name == "int" && *integer >= std::numeric_limits<std::int32_t>::min() &&
        *integer <= std::numeric_limits<std::int32_t>::max()) {
        return static_cast<std::int32_t>(*integer);
    }
    return std::nullopt;
}

std::optional<Entries> refuse(std::string* problem, std::string why) {
    if (problem != nullptr) *problem = std::move(why);
    return std::nullopt;
}

}  // namespace

std::string writeEntries(const Entries& entries, std::string_view format) {
    json stored = json::object();
    for (const auto& [key, value] : entries) stored[key] = entryJson(value);
    const json document = {
        {"format", format}, {"version", kEntriesVersion}, {"entries", std::move(stored)}};
    // Every string was checked at the door; "replace" only keeps a slip from throwing.
    return document.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::optional<Entries> readEntries(std::string_view text, std::string_view format,
                                   std::string* problem) {
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) return refuse(problem, "not a JSON text");
    if (!document.is_object()) return refuse(problem, "not a JSON object");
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
    for (const auto& [key, entry] : stored->items()) {
        if (std::optional<EntryValue> value = valueOf(entry)) {
            entries.emplace(key, std::move(*value));
        } else {
            engine::log().warn("{}: skipping entry \"{}\" of unknown type or bad value", format,
                               key);
        }
    }
    return entries;
}

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

}  // namespace adapters
