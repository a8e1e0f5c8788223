/*
 * Turns the fish level, fish count and charged tables into JSON text and reads them back, saving
 * what it can from damaged text. parseObject builds the document through SalvagingBuilder, which
 * keeps the parts complete before a break; readTable then walks the list and fills each entry
 * through the readMember overloads, which leave a field at its default when the stored value does
 * not fit. Form names the members of an entry once, so writing and reading share one shape.
 * Problems met on the way are logged and also listed for the caller, so a result can come back
 * together with problems.
 */
#include "core/progress_tables.hpp"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "core/field_reader.hpp"
#include "engine/json_depth.hpp"
#include "engine/json_numbers.hpp"
#include "engine/json_writer.hpp"
#include "engine/log.hpp"
#include "engine/number_text.hpp"
#include "engine/rounding.hpp"

namespace core {

namespace stored_json {

namespace {

using nlohmann::json;

// Builds the document event by event, like the library's own parser, but keeps what it
// built when the text breaks off, so a save cut short still gives its complete parts. A
// container that would open deeper than kMaxJsonDepth is left out (its member reads as
// absent), so no walk over the result can run out of stack, and the members beside it stay.
class SalvagingBuilder : public json::json_sax_t {
  public:
    json root;
    // Stays npos until the parser reports an error.
    std::size_t errorAt = std::string_view::npos;
    // Whether the last value placed was a number. A cut inside digits still parses: 1234 cut after
    // two digits arrives as a plain 12.
    bool lastWasNumber = false;
    bool leftOutDeep = false;

    bool null() override { return place(nullptr); }
    bool boolean(bool value) override { return place(value); }
    bool number_integer(number_integer_t value) override { return placeNumber(value); }
    bool number_unsigned(number_unsigned_t value) override { return placeNumber(value); }
    bool number_float(number_float_t value, const string_t&) override { return placeNumber(value); }
    bool string(string_t& value) override { return place(value); }
    // JSON text has no binary values; the interface demands the method.
    bool binary(binary_t&) override { return place(nullptr); }
    bool key(string_t& name) override {
        if (skipping_ > 0) return true;
        lastWasNumber = false;
        // The name is only remembered here, and the member is made when its value arrives. Text
        // that breaks off right after a name therefore leaves no half member behind.
        key_ = name;
        return true;
    }
    bool start_object(std::size_t) override { return open(json::object()); }
    bool start_array(std::size_t) override { return open(json::array()); }
    bool end_object() override { return close(); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception&) override {
        errorAt = position;
        // Returning false ends the parse, and sax_parse then returns false too; root and open_
        // stay as they were at the break.
        return false;
    }

    // After a break: drops a number the cut may have shortened and every list entry that
    // was still open; open objects keep their complete members.
    void trimAfterBreak(std::string_view text) {
        const auto last = text.find_last_not_of(" \t\r\n");
        const bool endsInNumber =
            last != std::string_view::npos &&
            std::string_view("0123456789.eE+-").find(text[last]) != std::string_view::npos;
        // Both tests are needed. In {"a":1,"b":12 the last value is a number and the text ends in
        // a digit, so b goes and a stays. In {"a":"12 the text ends in a digit too, but no number
        // was placed, so nothing is dropped here.
        if (lastWasNumber && endsInNumber && !open_.empty()) {
            json& top = *open_.back();
            if (top.is_array() && !top.empty()) top.erase(top.size() - 1);
            if (top.is_object()) top.erase(key_);
        }
        // Works from the innermost container outwards, because erasing an outer one first would
        // destroy containers that later rounds still point to. If a table breaks off inside its
        // second entry, open_ holds the root, the list and that entry: the first round erases the
        // entry from the list, the next finds an object as parent and leaves the list in place
        // with its first entry.
        for (std::size_t i = open_.size(); i-- > 1;) {
            json& parent = *open_[i - 1];
            if (parent.is_array()) parent.erase(parent.size() - 1);
        }
    }

  private:
    template <class Value>
    bool place(Value&& value) {
        // Values inside a left-out container are accepted and dropped, so the parser goes on to
        // what follows.
        if (skipping_ > 0) return true;
        lastWasNumber = false;
        if (open_.empty()) {
            // A bare value at the top is kept as the root; parseObject turns it down later for not
            // being an object.
            root = json(std::forward<Value>(value));
            return true;
        }
        // Values go to the innermost open container. In an object a repeated name replaces the
        // earlier value, so the last one wins.
        json& top = *open_.back();
        if (top.is_array())
            top.push_back(json(std::forward<Value>(value)));
        else
            top[key_] = json(std::forward<Value>(value));
        return true;
    }
    template <class Number>
    bool placeNumber(Number value) {
        place(value);
        // Set after place, which clears the flag.
        lastWasNumber = true;
        return true;
    }
    bool open(json container) {
        // Once a container is left out, the ones inside it are merely counted: one that holds
        // another brings skipping_ to 2, and their two closes bring it back to 0, after which the
        // next sibling is placed normally. In an array the left-out container leaves no element at
        // all.
        if (skipping_ > 0 || open_.size() >= engine::kMaxJsonDepth) {
            ++skipping_;
            leftOutDeep = true;
            return true;
        }
        lastWasNumber = false;
        if (open_.empty()) {
            root = std::move(container);
            open_.push_back(&root);
            return true;
        }
        json& top = *open_.back();
        if (top.is_array()) {
            top.push_back(std::move(container));
            // The pointer stays good while the container is open. Adding to an array may move its
            // earlier elements, but values are added to the innermost open container alone, and
            // the elements already in it are closed and no longer in open_.
            open_.push_back(&top.back());
        } else {
            json& slot = top[key_];
            slot = std::move(container);
            open_.push_back(&slot);
        }
        return true;
    }
    bool close() {
        if (skipping_ > 0) {
            // This close belongs to a container that was never put on open_, so nothing may be
            // popped for it.
            --skipping_;
            return true;
        }
        lastWasNumber = false;
        if (!open_.empty()) open_.pop_back();
        return true;
    }

    std::vector<json*> open_;  // the containers not yet closed, outermost first
    std::string key_;
    std::size_t skipping_ = 0;  // levels open inside a container left out for its depth
};

}  // namespace

// Gives back an object or nullopt. The object may be incomplete, in which case problems says so;
// callers must look at both.
std::optional<nlohmann::json> parseObject(std::string_view stored, std::string_view what,
                                          Problems& problems) {
    // A number no double holds would end the parse there and lose every member after it.
    const std::optional<std::string> quoted = engine::quoteOverflowingNumbers(stored);
    if (quoted) {
        const std::string problem = "a number too large for any field is read as text";
        engine::log().warn("{}: {}", what, problem);
        problems.push_back(problem);
    }
    // The view may point into quoted, which therefore has to live until the parsing and the
    // trimming are done.
    const std::string_view text = quoted ? std::string_view(*quoted) : stored;
    SalvagingBuilder builder;
    const bool whole = json::sax_parse(text, &builder);
    if (builder.leftOutDeep) {
        const std::string problem = "a value nests deeper than " +
                                    std::to_string(engine::kMaxJsonDepth) + " levels; left out";
        engine::log().warn("{}: {}", what, problem);
        problems.push_back(problem);
    }
    if (whole) {
        // A complete but empty object is accepted here, unlike an empty one left over from a
        // break.
        if (builder.root.is_object()) return std::move(builder.root);
        engine::log().warn("{}: the stored text is not a JSON object", what);
        problems.push_back("not a JSON object");
        return std::nullopt;
    }
    builder.trimAfterBreak(text);
    // Nothing usable is left if the text broke off before the first complete member: a lone
    // opening brace gives an empty object and counts as not JSON.
    if (!builder.root.is_object() || builder.root.empty()) {
        engine::log().warn("{}: the stored text is not JSON", what);
        problems.push_back("not JSON");
        return std::nullopt;
    }
    const std::string problem = "the text breaks off or is broken at byte " +
                                std::to_string(builder.errorAt) + "; reading what came before";
    engine::log().warn("{}: {}", what, problem);
    problems.push_back(problem);
    return std::move(builder.root);
}

namespace {

void note(Problems& problems, std::string_view what, std::string problem) {
    engine::log().warn("{}: {}", what, problem);
    problems.push_back(std::move(problem));
}

// Each member gets its own reader, so one wrong member does not stop the ones after it.
template <class Field>
bool readExactly(const nlohmann::json& object, const char* name, Field& field) {
    // Reads into a copy, so a failed read cannot leave the field half changed and its default
    // survives.
    Field value = field;
    FieldReader reader(object);
    reader.read(name, value);
    // False has to mean that the member is present but does not fit: the callers then fetch it
    // with at(), which throws for a missing name.
    if (!reader.ok()) return false;
    field = std::move(value);
    return true;
}

template <class Field>
void readStrictly(const nlohmann::json& object, const char* name, Field& field,
                  std::string_view what, Problems& problems) {
    if (!readExactly(object, name, field))
        note(problems, what,
             "member \"" + std::string(name) + "\" = " + object.at(name).dump() +
                 " is of the wrong type; keeping the default");
}

// A number, or text that is wholly a finite one ("1422"; not " 3.5", "inf", "nan" or
// "1e400", which no field could hold).
std::optional<double> numberIn(const nlohmann::json& value) {
    // A number too large for a double was turned into text by parseObject, so it comes to the text
    // branch below and is refused there.
    if (value.is_number()) return value.get<double>();
    if (!value.is_string()) return std::nullopt;
    const std::string& text = value.get_ref<const std::string&>();
    const std::optional<double> number = engine::parseNumber(text);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

}  // namespace

void readMember(const nlohmann::json& object, const char* name, int& field, std::string_view what,
                Problems& problems) {
    // The strict read comes first, so a well-formed member leaves no note. What it refuses gets a
    // second chance as a number below.
    if (readExactly(object, name, field)) return;
    const nlohmann::json& value = object.at(name);
    const std::optional<double> number = numberIn(value);
    if (!number || std::isnan(*number)) {
        note(problems, what,
             "member \"" + std::string(name) + "\" = " + value.dump() +
                 " is not a number; keeping the default");
        return;
    }
    field = engine::roundToInt(*number);
    // Noted even when the conversion lost nothing: the text "1422" gives 1422, yet it is listed,
    // so the caller can tell that the stored form was not the usual one.
    note(problems, what,
         "member \"" + std::string(name) + "\" = " + value.dump() + " read as " +
             std::to_string(field));
}

void readMember(const nlohmann::json& object, const char* name, float& field, std::string_view what,
                Problems& problems) {
    const auto found = object.find(name);
    // A missing member and a null are normal here: the field keeps its default and no problem is
    // listed.
    if (found == object.end() || found->is_null()) return;
    const std::optional<double> number = numberIn(*found);
    if (!number || std::isnan(*number)) {
        note(problems, what,
             "member \"" + std::string(name) + "\" = " + found->dump() +
                 " is not a number; keeping the default");
        return;
    }
    // Beyond a float's range the value becomes infinite, as a stored number would; the
    // progress check then decides what the game can play.
    field = static_cast<float>(*number);
    // An ordinary number is rounded to the nearest float without a note. The text "0.5" is read as
    // 0.5 and noted, and 1e39 is noted because it exceeds a float's range.
    if (!found->is_number() || !std::isfinite(field))
        note(problems, what,
             "member \"" + std::string(name) + "\" = " + found->dump() + " read as " +
                 std::to_string(field));
}

// Unlike the number overloads, this and the two below have no second attempt: what the strict read
// refuses leaves the default.
void readMember(const nlohmann::json& object, const char* name, bool& field, std::string_view what,
                Problems& problems) {
    readStrictly(object, name, field, what, problems);
}
void readMember(const nlohmann::json& object, const char* name, std::string& field,
                std::string_view what, Problems& problems) {
    readStrictly(object, name, field, what, problems);
}
// The list is taken whole or not at all, since the read fills a copy first.
void readMember(const nlohmann::json& object, const char* name, std::vector<std::string>& field,
                std::string_view what, Problems& problems) {
    readStrictly(object, name, field, what, problems);
}

}  // namespace stored_json

namespace {

// The stored shape of each table: the list member and the entry's members in order.
template <class T>
struct Form;

// The general template has no body, so a table of a type without its own Form does not compile.
// The names here are the stored format: with another list name, existing saves would read as an
// empty table and no problem would be listed.
template <>
struct Form<FishLevel> {
    static constexpr const char* list = "fish_level_list";
    // Entry is a template parameter so that the same function takes a const entry when writing and
    // a changeable one when reading.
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

// Entries go out in the table's order. An empty table still writes its list, as an empty array, so
// reading it back gives an empty table and not nullopt.
template <class T>
void writeTable(const OrderedTable<T>& table, std::string& out) {
    engine::JsonWriter json(out);
    json.beginObject();
    json.key(Form<T>::list);
    json.beginArray();
    for (const T& entry : table) {
        json.beginObject();
        Form<T>::fields(entry, [&](const char* name, const auto& value) {
            json.key(name);
            json.value(value);
        });
        json.endObject();
    }
    json.endArray();
    json.endObject();
}

// Nullopt means that no object could be read from the text. Any lesser damage gives a table,
// possibly an empty one, with the problems listed.
template <class T>
std::optional<OrderedTable<T>> readTable(std::string_view text, stored_json::Problems* problems) {
    const std::string_view what = Form<T>::list;
    stored_json::Problems found;
    // Every return goes through here, so no path loses the problems found. They are added after
    // those already in the caller's list, and a caller may pass null.
    const auto finish = [&](auto result) {
        if (problems) problems->insert(problems->end(), found.begin(), found.end());
        return result;
    };
    const auto root = stored_json::parseObject(text, what, found);
    if (!root) return finish(std::optional<OrderedTable<T>>());

    OrderedTable<T> table;
    const auto list = root->find(Form<T>::list);
    // A missing or null list is an empty table without a problem.
    if (list == root->end() || list->is_null()) return finish(std::optional(std::move(table)));
    if (!list->is_array()) {
        engine::log().warn("{}: the member is not a list; reading no entries", what);
        found.push_back("the member is not a list");
        return finish(std::optional(std::move(table)));
    }
    for (const auto& element : *list) {
        if (!element.is_object()) {
            engine::log().warn("{}: skipping an entry that is not an object", what);
            found.push_back("an entry " + element.dump() + " is not an object");
            continue;
        }
        T entry;
        Form<T>::fields(entry, [&](const char* name, auto& field) {
            // A member that is missing or does not fit leaves what T's constructor put there, so
            // one bad level does not cost the whole entry.
            stored_json::readMember(element, name, field, what, found);
        });
        // Tested after the members are read, so it catches a missing key, an empty one and one of
        // the wrong type alike.
        if (entry.key.empty()) {
            engine::log().warn("{}: skipping an entry without a key", what);
            found.push_back("an entry " + element.dump() + " has no key");
            continue;
        }
        // A repeated key replaces the earlier entry in place: the later value wins, the
        // first position stays.
        table.add(std::move(entry));
    }
    return finish(std::optional(std::move(table)));
}

}  // namespace

// The overloads differ in the table type alone, which picks the Form and with it the list's name.
void writeJson(const FishLevelTable& table, std::string& out) {
    writeTable(table, out);
}
void writeJson(const FishCountTable& table, std::string& out) {
    writeTable(table, out);
}
void writeJson(const ChargedTable& table, std::string& out) {
    writeTable(table, out);
}
// Gives the same text as writeJson, in a string of its own instead of the caller's buffer.
std::string toJson(const FishLevelTable& table) {
    std::string out;
    writeTable(table, out);
    return out;
}
std::string toJson(const FishCountTable& table) {
    std::string out;
    writeTable(table, out);
    return out;
}
std::string toJson(const ChargedTable& table) {
    std::string out;
    writeTable(table, out);
    return out;
}

// The entry type has to be named, since the text alone does not tell which table is meant. Limits
// such as a lowest level are left to the caller.
std::optional<FishLevelTable> fishLevelTableFromJson(std::string_view text,
                                                     std::vector<std::string>* problems) {
    return readTable<FishLevel>(text, problems);
}
std::optional<FishCountTable> fishCountTableFromJson(std::string_view text,
                                                     std::vector<std::string>* problems) {
    return readTable<FishCount>(text, problems);
}
std::optional<ChargedTable> chargedTableFromJson(std::string_view text,
                                                 std::vector<std::string>* problems) {
    return readTable<Charged>(text, problems);
}

}  // namespace core
