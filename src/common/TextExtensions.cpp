#include "common/TextExtensions.h"

#include <charconv>

namespace game::ExtensionMethods {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

}  // namespace

std::string ToUpperAscii(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return result;
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::optional<std::int32_t> ParseInt32(std::string_view text) {
    // from_chars takes a minus but not a plus.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (text.empty() || text.front() < '0' || text.front() > '9')
            return std::nullopt;
    }
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

std::string FormatPlaceholders(std::string pattern, std::initializer_list<std::string> arguments) {
    std::size_t index = 0;
    for (const std::string& argument : arguments) {
        const std::string mark = "{" + std::to_string(index++) + "}";
        for (std::size_t at = pattern.find(mark); at != std::string::npos;
             at = pattern.find(mark, at + argument.size())) {
            pattern.replace(at, mark.size(), argument);
        }
    }
    return pattern;
}

}  // namespace game::ExtensionMethods
