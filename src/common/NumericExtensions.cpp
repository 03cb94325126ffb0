#include "common/NumericExtensions.h"

#include <chrono>
#include <random>

namespace game::ExtensionMethods {

namespace {

// One generator seeded once from the clock and the system's entropy. A new clock-seeded
// generator at every call would repeat the same draw for calls within one clock tick.
std::mt19937& Dice() {
    static std::mt19937 generator = [] {
        std::random_device entropy;
        const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
        std::seed_seq seed{entropy(), static_cast<unsigned>(now), static_cast<unsigned>(now >> 32)};
        return std::mt19937(seed);
    }();
    return generator;
}

}  // namespace

bool RollTheDice(float chance) {
    // 24 random bits scaled into [0, 1): exact in a float and never 1, which the standard float
    // distribution can return through rounding.
    const float draw = static_cast<float>(Dice()() >> 8) * (1.0f / 16777216.0f);
    return draw < chance;
}

}  // namespace game::ExtensionMethods
