#pragma once

#include <optional>
#include <string_view>

#include "save/QuestSave.h"

namespace game {

class StringsProject;

// The speaker a system line says has left the chat ("Gena Kuzin left the chat"), if it says so.
// The story calls people by their real names where their bubbles show a nickname, so each
// speaker is known by the bubble's name and by the other names the string table lists for them.
std::optional<NpcType> WhoLeftTheChat(std::string_view line, const StringsProject& strings);

}  // namespace game
