#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "story/Message.h"

namespace game {

class StringsProject;

// One beat of a chapter script. Texts are kept as stored and resolved through the string table
// in its current language at every read, so a language switch shows in whatever is read next.
struct Node {
    std::int32_t ID = 0;
    bool IsPlayer = false;
    bool IsEnd = false;
    std::string Type;
    std::string Extra;
    std::string Tag;
    std::vector<Message> Messages;

    std::string LocalizedTag(const StringsProject& strings) const;
    std::string LocalizedExtra(const StringsProject& strings) const;

    // A player node: its first two texts, resolved, as they are. Any other node: its first text,
    // resolved, split at "<br>", each piece trimmed, empty pieces dropped (may be empty).
    std::vector<std::string> GetPhrases(const StringsProject& strings) const;
};

}  // namespace game
