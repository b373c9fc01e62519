#pragma once
// How hard the solver tries to keep a constraint. Required constraints are never broken; the
// others are kept as well as the required ones allow, a stronger one before a weaker one.
namespace kit::layout::strength {

inline constexpr double required = 1001001000;
inline constexpr double strong = 1000000;
inline constexpr double medium = 1000;
inline constexpr double weak = 1;

// Layout priorities 1…1000 as strengths. 1000 is required. Below that three bands, each at least
// 500 times the one beneath, so the usual levels dominate: 750…999 strong, 250…749 medium,
// 1…249 weak. Inside a band the strength rises linearly to just under twice the band's base, so
// every priority is strictly stronger than any lower one. Out-of-range values are clamped.
double fromPriority(double priority);

} // namespace kit::layout::strength
