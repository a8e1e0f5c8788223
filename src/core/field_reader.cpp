/*
 * Turns JSON members into typed fields with strict type checks. Each read fetches its member
 * first, and gets null when the field should stay as it is; otherwise it converts the value and
 * assigns it, or records an error. Once an error is set, later reads find no member, so they
 * change nothing and the first message survives. Lists share one element-by-element conversion
 * that also reports where it failed.
 */
#include "core/field_reader.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace core {

namespace {

std::optional<int> asInt(const nlohmann::json& v) {
    constexpr auto lo = std::numeric_limits<std::int32_t>::min();
    constexpr auto hi = std::numeric_limits<std::int32_t>::max();
    // Unsigned values are tested first because the library's is_number_integer accepts them too,
    // and reading a very large one as int64 would wrap. 3000000000 is above the 32-bit maximum and
    // is refused here.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(hi)) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return static_cast<int>(i);
    }
    if (v.is_number_float()) {
        // Table tools sometimes write whole numbers as 3.0; a fraction is a real mistake.
        const double d = v.get<double>();
        // 3.0 passes and 3.5 does not. NaN fails the first comparison and infinity the range
        // check, so the cast below never sees a value that int cannot hold.
        if (std::trunc(d) != d || d < lo || d > hi) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

std::optional<engine::Vec2> asVec2(const nlohmann::json& v) {
    if (!v.is_object()) return std::nullopt;
    engine::Vec2 result;
    for (auto [name, out] : {std::pair{"x", &result.x}, std::pair{"y", &result.y}}) {
        const auto it = v.find(name);
        // An absent or null coordinate keeps the default of the fresh vector, not that of the
        // caller's field: {"x": 2} replaces both coordinates.
        if (it == v.end() || it->is_null()) continue;
        if (!it->is_number()) return std::nullopt;
        *out = it->get<float>();
    }
    return result;
}

}  // namespace

// Only a reference to the record is kept, so the JSON must outlive the reader.
FieldReader::FieldReader(const nlohmann::json& object) : object_(object) {
    if (!object_.is_object()) error_ = "is not an object";
}

const nlohmann::json* FieldReader::member(const char* name) const {
    if (!ok()) return nullptr;
    const auto it = object_.find(name);
    if (it == object_.end() || it->is_null()) return nullptr;
    return &*it;
}

void FieldReader::fail(const char* name, const char* expected, int index) {
    error_ = "member \"" + std::string(name) + "\"";
    // An index of 0 or more names the list element, as in: member "count_coin"[2] must be a 32-bit
    // integer.
    if (index >= 0) error_ += "[" + std::to_string(index) + "]";
    error_ += " must be ";
    error_ += expected;
}

void FieldReader::read(const char* name, int& out) {
    const auto* v = member(name);
    if (!v) return;
    if (const auto i = asInt(*v))
        out = *i;
    else
        fail(name, "a 32-bit integer");
}

void FieldReader::read(const char* name, float& out) {
    const auto* v = member(name);
    if (!v) return;
    // Whole numbers are accepted as well, but booleans are not numbers to the library and end in
    // the error.
    if (v->is_number())
        out = v->get<float>();
    else
        fail(name, "a number");
}

void FieldReader::read(const char* name, bool& out) {
    const auto* v = member(name);
    if (!v) return;
    if (v->is_boolean())
        out = v->get<bool>();
    else
        fail(name, "true or false");
}

void FieldReader::read(const char* name, std::string& out) {
    const auto* v = member(name);
    if (!v) return;
    if (v->is_string())
        out = v->get<std::string>();
    else
        fail(name, "a string");
}

void FieldReader::read(const char* name, engine::Vec2& out) {
    const auto* v = member(name);
    if (!v) return;
    if (const auto p = asVec2(*v))
        out = *p;
    else
        fail(name, "an object {\"x\": number, \"y\": number}");
}

namespace {

// Reads an array element by element with `convert`; on a bad element reports its index.
template <class T, class Convert>
std::optional<std::vector<T>> asList(const nlohmann::json& v, Convert convert, int& badIndex) {
    // Staying at -1 tells the caller that the value was no array at all, as opposed to an array
    // with a bad element.
    badIndex = -1;
    if (!v.is_array()) return std::nullopt;
    std::vector<T> result;
    result.reserve(v.size());
    for (const auto& element : v) {
        auto item = convert(element);
        if (!item) {
            // Every earlier element was stored, so the size is the index of the failing one: [4,
            // "x"] read as integers gives 1. A null element also fails here, unlike a null member,
            // which is skipped.
            badIndex = static_cast<int>(result.size());
            return std::nullopt;
        }
        result.push_back(std::move(*item));
    }
    return result;
}

}  // namespace

void FieldReader::read(const char* name, std::vector<int>& out) {
    const auto* v = member(name);
    if (!v) return;
    int bad = -1;
    // The field is replaced as a whole and only on success, so a bad element leaves the old list
    // intact. An empty array is valid and empties the field.
    if (auto list = asList<int>(*v, asInt, bad))
        out = std::move(*list);
    else if (bad >= 0)
        fail(name, "a 32-bit integer", bad);
    else
        fail(name, "a list of integers");
}

void FieldReader::read(const char* name, std::vector<std::string>& out) {
    const auto* v = member(name);
    if (!v) return;
    const auto asString = [](const nlohmann::json& e) -> std::optional<std::string> {
        // Numbers are not turned into text; one in the list makes the whole read fail.
        if (!e.is_string()) return std::nullopt;
        return e.get<std::string>();
    };
    int bad = -1;
    if (auto list = asList<std::string>(*v, asString, bad))
        out = std::move(*list);
    else if (bad >= 0)
        fail(name, "a string", bad);
    else
        fail(name, "a list of strings");
}

void FieldReader::read(const char* name, std::vector<engine::Vec2>& out) {
    const auto* v = member(name);
    if (!v) return;
    int bad = -1;
    // Each element follows the rules of a single vector, so {} is accepted as an element with
    // default coordinates.
    if (auto list = asList<engine::Vec2>(*v, asVec2, bad))
        out = std::move(*list);
    else if (bad >= 0)
        fail(name, "an object {\"x\": number, \"y\": number}", bad);
    else
        fail(name, "a list of {\"x\", \"y\"} objects");
}

}  // namespace core
