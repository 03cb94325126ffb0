#include "story/ChapterTextSyntax.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace game::chapter_text {

std::optional<std::int32_t> ParseInt(std::string_view text) {
    std::int32_t value = 0;
    if (text.empty()) {
        return std::nullopt;
    }
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> StringRef(std::string_view text) {
    if (text.size() < 2 || text[0] != '^') {
        return std::nullopt;
    }
    const std::optional<std::int32_t> id = ParseInt(text.substr(1));
    if (!id || "^" + std::to_string(*id) != text) {
        return std::nullopt;
    }
    return id;
}

std::string Ref(std::int32_t id) {
    return "^" + std::to_string(id);
}

bool IsLabelName(std::string_view name) {
    if (name.empty() || !(std::isalpha(static_cast<unsigned char>(name[0])) || name[0] == '_')) {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '-';
    });
}

bool NeedsQuotes(std::string_view token) {
    if (token.empty() || token[0] == '"' || token[0] == '#' || token.starts_with("//")) {
        return true;
    }
    return std::any_of(token.begin(), token.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= ' '; });
}

namespace {

// The character a backslash escape stands for; none for a bad escape. "\u" is read by the caller.
std::optional<char> Escaped(char c) {
    switch (c) {
        case '"':
            return '"';
        case '\\':
            return '\\';
        case '/':
            return '/';
        case 'b':
            return '\b';
        case 'f':
            return '\f';
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> Unquote(std::string_view line, std::size_t begin, std::size_t& end) {
    std::string out;
    for (std::size_t i = begin + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            end = i + 1;
            return out;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++i >= line.size()) {
            return std::nullopt;
        }
        if (line[i] != 'u') {
            const std::optional<char> escaped = Escaped(line[i]);
            if (!escaped) {
                return std::nullopt;
            }
            out += *escaped;
            continue;
        }
        if (i + 4 >= line.size()) {
            return std::nullopt;
        }
        unsigned code = 0;
        const auto [p, error] = std::from_chars(line.data() + i + 1, line.data() + i + 5, code, 16);
        if (error != std::errc() || p != line.data() + i + 5 || code >= 0x80) {
            return std::nullopt;  // only control characters are written escaped
        }
        out += static_cast<char>(code);
        i += 4;
    }
    return std::nullopt;
}

}  // namespace game::chapter_text
