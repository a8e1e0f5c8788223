/*
 * Turns JSON values into points and colours, giving back the caller's fallback when the shape does
 * not match. Problems go to the thread's innermost FieldProblems, found through one pointer that
 * its constructor sets and its destructor puts back. A scope must therefore be alive before the
 * readers run, or their reports are dropped.
 */
#include "engine/json_fields.hpp"

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace engine {

namespace {
thread_local FieldProblems* current = nullptr;
}  // namespace

FieldProblems::FieldProblems() : outer_(current) {
    current = this;
}

FieldProblems::~FieldProblems() {
    // Scopes must end in reverse order on the thread that made them, or this pointer is left
    // dangling.
    current = outer_;
}

void FieldProblems::report(const char* key, const char* expected, const nlohmann::json& found) {
    if (!current || !current->first_.empty()) return;
    std::string shown = found.dump();
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
    current->first_ = "member \"" + std::string(key) + "\" must be " + expected + ", not " + shown;
}

bool withinContentRange(const char* key, const nlohmann::json& number) {
    if (!number.is_number() || std::fabs(number.get<double>()) <= kContentNumberLimit) return true;
    FieldProblems::report(key, "within -1000000 to 1000000", number);
    return false;
}

Vec2 toVec2(const nlohmann::json& v, Vec2 fallback, const char* key) {
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number() &&
        fitsIn<float>(v[0]) && fitsIn<float>(v[1])) {
        // At most one axis is reported, and the point is returned as written either way.
        if (withinContentRange(key, v[0])) withinContentRange(key, v[1]);
        return {v[0].get<float>(), v[1].get<float>()};
    }
    // Each axis falls back alone: {"x": 3} keeps fallback.y.
    if (v.is_object()) return {field(v, "x", fallback.x), field(v, "y", fallback.y)};
    FieldProblems::report(key, "[x, y] or {\"x\", \"y\"}", v);
    return fallback;
}

Color toColor(const nlohmann::json& v, Color fallback, const char* key) {
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        bool numbers = true;
        // A component beyond the content limit is reported inside this loop; the shape report at
        // the end is then ignored, as only the first is kept.
        for (const auto& c : v)
            numbers = numbers && c.is_number() && fitsIn<float>(c) && withinContentRange(key, c);
        if (numbers)
            return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                    v.size() == 4 ? v[3].get<float>() : 1.0f};
    }
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#';
        for (std::size_t i = 1; hex && i < s.size(); ++i)
            hex = std::isxdigit(static_cast<unsigned char>(s[i])) != 0;
        if (hex) {
            auto byte = [&](std::size_t at) {
                return static_cast<float>(std::strtol(s.substr(at, 2).c_str(), nullptr, 16)) /
                       255.0f;
            };
            // "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
            return {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
        }
    }
    FieldProblems::report(key, "[r, g, b(, a)] or \"#rrggbb(aa)\"", v);
    return fallback;
}

}  // namespace engine
