#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/math.hpp"

namespace engine {

// While content is built (Scene::build) this collects the fields that were there but
// could not be read, so the build refuses the content instead of quietly running on
// defaults. Scopes nest: the innermost one collects, and restores the outer one when done.
class FieldProblems {
  public:
    FieldProblems();
    ~FieldProblems();
    FieldProblems(const FieldProblems&) = delete;
    FieldProblems& operator=(const FieldProblems&) = delete;

    bool empty() const { return first_.empty(); }
    // The first problem, e.g. `member "speed" must be a number, not a string`.
    const std::string& first() const { return first_; }

    // Notes a problem in the current scope; outside any scope it is not recorded.
    static void report(const char* key, const char* expected, const nlohmann::json& found);

  private:
    FieldProblems* outer_;
    std::string first_;
};

// The largest magnitude of a number that a scene or template gives a float: positions,
// sizes, forces, speeds, times, the gravity. The sea spans a few thousand units and the
// interface a few thousand pixels; far beyond that Box2D's arithmetic overflows to infinity
// (a leg root at 1e30) and asserts.
inline constexpr double kContentNumberLimit = 1e6;

template <class T>
constexpr const char* fieldTypeName() {
    if constexpr (std::same_as<T, bool>)
        return "true or false";
    else if constexpr (std::integral<T>)
        return "a whole number in range";
    else if constexpr (std::floating_point<T>)
        return "a number";
    else if constexpr (std::same_as<T, std::string>)
        return "a string";
    else
        return "of another type";
}

// False for a number that the type cannot hold: the conversion would be undefined for an
// integer and infinite for a float.
template <class T>
bool fitsIn(const nlohmann::json& v) {
    if constexpr (std::floating_point<T>) {
        return !v.is_number_float() ||
               std::fabs(v.get<double>()) <= static_cast<double>(std::numeric_limits<T>::max());
    } else {
        if (v.is_number_unsigned()) return std::in_range<T>(v.get<std::uint64_t>());
        if (v.is_number_integer()) return std::in_range<T>(v.get<std::int64_t>());
        const double d = v.get<double>();
        return d >= static_cast<double>(std::numeric_limits<T>::min()) &&
               d <= static_cast<double>(std::numeric_limits<T>::max());
    }
}

// A float field's number beyond kContentNumberLimit is reported to the current
// FieldProblems; true when it is within.
bool withinContentRange(const char* key, const nlohmann::json& number);

// Readers for template and scene fields: an absent field gives the default; a mistyped
// one gives the default too and is reported to the current FieldProblems. A float beyond
// kContentNumberLimit is reported too but read as written, since the build that reads it
// is refused either way and a check of its own may name the problem better.
template <class T>
T field(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if constexpr (std::is_arithmetic_v<T> && !std::same_as<T, bool>) {
        // The parser would turn true into 1; a number field wants a number.
        if (!it->is_number() || !fitsIn<T>(*it)) {
            FieldProblems::report(key, fieldTypeName<T>(), *it);
            return fallback;
        }
        if constexpr (std::floating_point<T>) withinContentRange(key, *it);
    }
    try {
        return it->template get<T>();
    } catch (const nlohmann::json::exception&) {
        FieldProblems::report(key, fieldTypeName<T>(), *it);
        return fallback;
    }
}

// [x, y] or {"x": .., "y": ..}; `key` names the field in a report.
Vec2 toVec2(const nlohmann::json& v, Vec2 fallback = {}, const char* key = "point");
inline Vec2 fieldVec2(const nlohmann::json& j, const char* key, Vec2 fallback = {}) {
    if (!j.is_object() || !j.contains(key) || j.at(key).is_null()) return fallback;
    return toVec2(j.at(key), fallback, key);
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color toColor(const nlohmann::json& v, Color fallback = Color::white(), const char* key = "colour");
inline Color fieldColor(const nlohmann::json& j, const char* key, Color fallback = Color::white()) {
    if (!j.is_object() || !j.contains(key) || j.at(key).is_null()) return fallback;
    return toColor(j.at(key), fallback, key);
}

}  // namespace engine
