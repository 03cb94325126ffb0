#include "LintText.h"

#include <algorithm>

#include "common/TextExtensions.h"

namespace tools {

std::optional<std::vector<char32_t>> CodePoints(std::string_view text) {
    std::vector<char32_t> result;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = lead < 0x80           ? 0
                    : (lead >> 5) == 0x6  ? 1
                    : (lead >> 4) == 0xE  ? 2
                    : (lead >> 3) == 0x1E ? 3
                                          : -1;
        if (extra < 0 ||
            i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            if (extra != 0)
                return std::nullopt;
        }
        char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<std::size_t>(k) >= text.size())
                return std::nullopt;
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            cp = (cp << 6) | (next & 0x3F);
        }
        result.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

bool IsLetterOf(char32_t c, std::string_view language) {
    if (language == "RU")
        return (c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451;
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsPictureName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '_';
    });
}

bool IsInteger(std::string_view text) {
    return game::ExtensionMethods::ParseInt32(text).has_value();
}

}  // namespace tools
