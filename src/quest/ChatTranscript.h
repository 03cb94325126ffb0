#pragma once

#include <string>

namespace game {

class MessageUI;

// The chat as text, one line per bubble: "Biker: text", "> reply" or "* system line". The story
// tool prints it and the scene tests read it, so both see the chat the same way.
class ChatTranscript {
public:
    static std::string Line(const MessageUI& bubble);
};

}  // namespace game
