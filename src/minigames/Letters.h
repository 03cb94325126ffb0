#pragma once

#include <string>
#include <string_view>

namespace game::Letters {

// The puzzles work on UTF-16 characters (every letter they show is in the Basic Multilingual
// Plane); the texts of the game are UTF-8.
std::u16string FromUtf8(std::string_view text);
std::string ToUtf8(char16_t letter);
std::string ToUtf8(std::u16string_view text);
// Upper case for the Latin and Cyrillic letters; every other character as it is.
char16_t ToUpper(char16_t letter);
std::u16string ToUpper(std::u16string_view text);

}  // namespace game::Letters
