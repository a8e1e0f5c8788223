#include "core/progress_tables.hpp"

#include <nlohmann/json.hpp>

#include "core/field_reader.hpp"
#include "engine/log.hpp"

namespace core {

namespace stored_json {

std::string dump(const Writer& value) {
    return value.dump(-1, ' ', false, Writer::error_handler_t::replace);
}

std::optional<nlohmann::json> parseObject(std::string_view text, std::string_view what) {
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        engine::log().warn("{}: the stored text is not JSON", what);
        return std::nullopt;
    }
    if (!parsed.is_object()) {
        engine::log().warn("{}: the stored text is not a JSON object", what);
        return std::nullopt;
    }
    return parsed;
}

namespace {

// Each member gets its own reader, so one wrong member does not stop the ones after it.
template <class Field>
void readLeniently(const nlohmann::json& object, const char* name, Field& field,
                   std::string_view what) {
    Field value = field;
    FieldReader reader(object);
    reader.read(name, value);
    if (reader.ok()) {
        field = std::move(value);
    } else {
        engine::log().warn("{}: {}; keeping the default", what, reader.error());
    }
}

}  // namespace

void readMember(const nlohmann::json& object, const char* name, int& field, std::string_view what) {
    readLeniently(object, name, field, what);
}
void readMember(const nlohmann::json& object, const char* name, float& field,
                std::string_view what) {
    readLeniently(object, name, field, what);
}
void readMember(const nlohmann::json& object, const char* name, bool& field,
                std::string_view what) {
    readLeniently(object, name, field, what);
}
void readMember(const nlohmann::json& object, const char* name, std::string& field,
                std::string_view what) {
    readLeniently(object, name, field, what);
}
void readMember(const nlohmann::json& object, const char* name, std::vector<std::string>& field,
                std::string_view what) {
    readLeniently(object, name, field, what);
}

}  // namespace stored_json

namespace {

// The stored shape of each table: the list member and the entry's members in order.
template <class T>
struct Form;

template <>
struct Form<FishLevel> {
    static constexpr const char* list = "fish_level_list";
    template <class Entry, class Visit>
    static void fields(Entry& e, Visit&& visit) {
        visit("key", e.key);
        visit("level", e.level);
    }
};

template <>
struct Form<FishCount> {
    static constexpr const char* list = "fish_count_list";
    template <class Entry, class Visit>
    static void fields(Entry& e, Visit&& visit) {
        visit("key", e.key);
        visit("count", e.count);
    }
};

template <>
struct Form<Charged> {
    static constexpr const char* list = "charged_list";
    template <class Entry, class Visit>
    static void fields(Entry& e, Visit&& visit) {
        visit("key", e.key);
        visit("type", e.type);
    }
};

template <class T>
std::string writeTable(const OrderedTable<T>& table) {
    auto list = stored_json::Writer::array();
    for (const T& entry : table) {
        auto object = stored_json::Writer::object();
        Form<T>::fields(entry, [&](const char* name, const auto& value) { object[name] = value; });
        list.push_back(std::move(object));
    }
    stored_json::Writer root = stored_json::Writer::object();
    root[Form<T>::list] = std::move(list);
    return stored_json::dump(root);
}

template <class T>
std::optional<OrderedTable<T>> readTable(std::string_view text) {
    const std::string_view what = Form<T>::list;
    const auto root = stored_json::parseObject(text, what);
    if (!root) return std::nullopt;

    OrderedTable<T> table;
    const auto list = root->find(Form<T>::list);
    if (list == root->end() || list->is_null()) return table;
    if (!list->is_array()) {
        engine::log().warn("{}: the member is not a list; reading no entries", what);
        return table;
    }
    for (const auto& element : *list) {
        if (!element.is_object()) {
            engine::log().warn("{}: skipping an entry that is not an object", what);
            continue;
        }
        T entry;
        Form<T>::fields(entry, [&](const char* name, auto& field) {
            stored_json::readMember(element, name, field, what);
        });
        if (entry.key.empty()) {
            engine::log().warn("{}: skipping an entry without a key", what);
            continue;
        }
        // A repeated key replaces the earlier entry in place: the later value wins, the
        // first position stays.
        table.add(std::move(entry));
    }
    return table;
}

}  // namespace

std::string toJson(const FishLevelTable& table) {
    return writeTable(table);
}
std::string toJson(const FishCountTable& table) {
    return writeTable(table);
}
std::string toJson(const ChargedTable& table) {
    return writeTable(table);
}

std::optional<FishLevelTable> fishLevelTableFromJson(std::string_view text) {
    return readTable<FishLevel>(text);
}
std::optional<FishCountTable> fishCountTableFromJson(std::string_view text) {
    return readTable<FishCount>(text);
}
std::optional<ChargedTable> chargedTableFromJson(std::string_view text) {
    return readTable<Charged>(text);
}

}  // namespace core
