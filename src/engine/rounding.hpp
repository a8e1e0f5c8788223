#pragma once

#include <cmath>
#include <limits>

namespace engine {

namespace detail {

// Nearest integer with halves to even, computed without relying on the FPU rounding mode.
// `v - trunc(v)` is exact, so a half is only ever a true half.
inline double roundHalfToEven(double v) {
    if (std::fabs(v - std::trunc(v)) != 0.5) return std::round(v);
    return 2.0 * std::round(v * 0.5);
}

// Converts an integral double, saturating at the type's ends; NaN gives 0. An absurd value in
// a balance table then shows as a clamp instead of undefined behaviour.
template <class Int>
Int saturatingCast(double integral) {
    constexpr double lowest = static_cast<double>(std::numeric_limits<Int>::min());  // exact
    if (std::isnan(integral)) return 0;
    if (integral <= lowest) return std::numeric_limits<Int>::min();
    if (integral >= -lowest) return std::numeric_limits<Int>::max();
    return static_cast<Int>(integral);
}

}  // namespace detail

// Banker's rounding: 0.5 -> 0, 1.5 -> 2, 2.5 -> 2, -0.5 -> 0, -1.5 -> -2. Out-of-range values
// saturate, NaN gives 0.
inline int roundToInt(double v) {
    return detail::saturatingCast<int>(detail::roundHalfToEven(v));
}
inline int roundToInt(float v) {
    return roundToInt(static_cast<double>(v));
}

inline long long roundToLong(double v) {
    return detail::saturatingCast<long long>(detail::roundHalfToEven(v));
}

inline int floorToInt(double v) {
    return detail::saturatingCast<int>(std::floor(v));
}
inline int floorToInt(float v) {
    return floorToInt(static_cast<double>(v));
}

inline int ceilToInt(double v) {
    return detail::saturatingCast<int>(std::ceil(v));
}
inline int ceilToInt(float v) {
    return ceilToInt(static_cast<double>(v));
}

}  // namespace engine
