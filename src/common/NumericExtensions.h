#pragma once

#include <cmath>

// Helpers on floats.
namespace game::ExtensionMethods {

inline float Abs(float v) {
    return std::fabs(v);
}

// Below `from` gives `from`, else above `to` gives `to`; checked in that order, so a reversed
// range yields `from` for low values and `to` for the rest, never undefined behaviour.
inline float Clamp(float v, float from, float to) {
    if (v < from) {
        return from;
    }
    if (v > to) {
        return to;
    }
    return v;
}

// True with probability `chance`: a uniform draw in [0, 1) below `chance`. 0 (or less, or NaN)
// never, 1 (or more) always.
bool RollTheDice(float chance);

}  // namespace game::ExtensionMethods
