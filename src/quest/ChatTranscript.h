#pragma once

#include <string>

namespace game {

struct ChatRow;

// The chat as text, one line per row: "Biker: text", "> reply" or "* system line". The story
// tool prints it and the scene tests read it, so both see the chat the same way.
class ChatTranscript {
public:
    // How a character's line names the speaker: by the story's type ("Cripple") or by the name
    // the player reads in the bubble ("Hopalong").
    enum class Speaker { Type, DisplayName };

    static std::string Line(const ChatRow& row, Speaker speaker = Speaker::Type);
    // False for the chat's own rows that are no line of the story (a chapter's title).
    static bool IsStoryLine(const ChatRow& row);
};

}  // namespace game
