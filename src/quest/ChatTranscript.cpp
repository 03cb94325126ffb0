#include "quest/ChatTranscript.h"

#include "quest/ChatRow.h"

namespace game {

std::string ChatTranscript::Line(const ChatRow& row, Speaker speaker) {
    const std::string& sample = row.Name();
    if (sample == "Response")
        return "> " + row.text;
    // An ending's card carries the ending's line, as a system line does.
    if (sample == "SystemMessage" || sample == "EndingCard")
        return "* " + row.text;
    if (speaker == Speaker::DisplayName) {
        if (const std::string name = row.SpeakerName(); !name.empty())
            return name + ": " + row.text;
    }
    // The heroine's two samples both speak as the story's "Character".
    const bool character = sample == "Magpie" || sample == "Operator";
    return (character ? std::string("Character") : sample) + ": " + row.text;
}

bool ChatTranscript::IsStoryLine(const ChatRow& row) {
    return row.Name() != "ChapterTitle";
}

}  // namespace game
