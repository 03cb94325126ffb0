#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// Helpers on texts of the story and of saves. ASCII only: tags, types and numbers are ASCII.
namespace game::ExtensionMethods {

std::string ToUpperAscii(std::string_view text);

// Without the white space (space, tab, line breaks) at both ends.
std::string_view TrimBlanks(std::string_view text);

// A whole 32-bit decimal number with an optional sign ("12", "-7", "+3"); nothing around it.
std::optional<std::int32_t> ParseInt32(std::string_view text);

// `pattern` with "{0}", "{1}"... replaced by the arguments in order, as the string table writes
// its placeholders.
std::string FormatPlaceholders(std::string pattern, std::initializer_list<std::string> arguments);

}  // namespace game::ExtensionMethods
