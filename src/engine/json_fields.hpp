#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "engine/math.hpp"

namespace engine {

// Readers for template and scene fields: an absent or mistyped field gives the default.
template <class T>
T field(const nlohmann::json& j, const char* key, T fallback) {
    if (!j.is_object()) return fallback;
    const auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    try {
        return it->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

// [x, y] or {"x": .., "y": ..}.
inline Vec2 toVec2(const nlohmann::json& v, Vec2 fallback = {}) {
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number())
        return {v[0].get<float>(), v[1].get<float>()};
    if (v.is_object()) return {field(v, "x", fallback.x), field(v, "y", fallback.y)};
    return fallback;
}
inline Vec2 fieldVec2(const nlohmann::json& j, const char* key, Vec2 fallback = {}) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    return toVec2(j.at(key), fallback);
}

// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
Color toColor(const nlohmann::json& v, Color fallback = Color::white());
inline Color fieldColor(const nlohmann::json& j, const char* key, Color fallback = Color::white()) {
    if (!j.is_object() || !j.contains(key)) return fallback;
    return toColor(j.at(key), fallback);
}

}  // namespace engine
