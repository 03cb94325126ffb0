#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "story/NodeKind.h"

// The words and small forms that reading and printing a chapter's text share.
namespace game::chapter_text {

// The target of a link that leads nowhere.
constexpr std::int32_t NONE = -1;

std::optional<std::int32_t> ParseInt(std::string_view text);

// "^123": a reference to string 123, written as the game reads it back.
std::optional<std::int32_t> StringRef(std::string_view text);
std::string Ref(std::int32_t id);

bool IsLabelName(std::string_view name);

// A token that must be quoted to read back as itself.
bool NeedsQuotes(std::string_view token);

// A JSON-style quoted text starting at `begin`; `end` is set past its closing quote.
std::optional<std::string> Unquote(std::string_view line, std::size_t begin, std::size_t& end);

// Keyword names of the tags, in both directions.
struct TagKeyword {
    TagWord tag;
    const char* word;
};
constexpr TagKeyword FLAG_TAGS[] = {
    {TagWord::KeyPoint, "key-point"},
    {TagWord::DoNotPrint, "do-not-print"},
    {TagWord::KarmaCheck, "karma-check"},
};
constexpr TagKeyword VALUE_TAGS[] = {
    {TagWord::Wait, "wait"},
    {TagWord::Music, "music"},
    {TagWord::Karma, "karma"},
};

}  // namespace game::chapter_text
