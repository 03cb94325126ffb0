#include "common/NumericExtensions.h"

#include "engine/platform/Device.h"

namespace game::ExtensionMethods {

bool RollTheDice(float chance) {
    // The device's one generator, seeded once: a new clock-seeded generator at every call would
    // repeat the same draw for calls within one clock tick, and tests can seed this one.
    // 24 random bits scaled into [0, 1) are exact in a float and never reach 1.
    const float draw = static_cast<float>(engine::Device::Random()() >> 8) * (1.0f / 16777216.0f);
    return draw < chance;
}

}  // namespace game::ExtensionMethods
