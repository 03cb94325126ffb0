/*
 * Converts colours between float channels and hex text. FromHex wraps ParseHex and replaces a
 * failed parse with a logged error and a fallback colour, so a caller that has to tell bad text
 * apart uses ParseHex.
 */
#include "engine/core/Math.h"

#include <cstdio>

#include "engine/platform/Log.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

int ToByte(float channel) {
    // Clamping first keeps out-of-range channels within 0..255, two hex digits; 0.5 gives 127.5,
    // which rounds to 128.
    return static_cast<int>(std::lround(Clamp01(channel) * 255.0f));
}

}  // namespace

std::optional<Color> Color::ParseHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') {
        hex.remove_prefix(1);
    }
    if (hex.size() != 6 && hex.size() != 8) {
        return std::nullopt;
    }
    // Alpha starts at 1, so six digits give an opaque colour.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]);
        int lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        // "80" is 8 * 16 + 0 = 128, about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color Color::FromHex(std::string_view hex) {
    if (auto parsed = ParseHex(hex)) {
        return *parsed;
    }
    Log::Error("Bad colour \"" + std::string(hex) + "\"");
    return Color{1.0f, 0.0f, 1.0f, 1.0f};
}

std::string Color::ToHex() const {
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", ToByte(r), ToByte(g), ToByte(b),
                  ToByte(a));
    return buffer;
}

}  // namespace engine
