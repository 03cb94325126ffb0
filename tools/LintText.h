#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace tools {

// How the linter reads the words of a chapter: letters of a language, picture names, numbers.

// Decodes UTF-8 into code points; nothing for malformed text.
std::optional<std::vector<char32_t>> CodePoints(std::string_view text);
// A letter of the language's alphabet ("RU": Cyrillic, else Latin), either case.
bool IsLetterOf(char32_t c, std::string_view language);
// Latin letters, digits and "_", at least one.
bool IsPictureName(std::string_view name);
// A signed whole number as the quest reads one.
bool IsInteger(std::string_view text);

}  // namespace tools
