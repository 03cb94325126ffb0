#include "quest/ChatTranscript.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "quest/MessageUI.h"

namespace game {

std::string ChatTranscript::Line(const MessageUI& bubble, Speaker speaker) {
    // A bubble is a copy of the template of its speaker's sample, named after it.
    const std::string& sample = bubble.gameObject()->name;
    if (sample == "Response")
        return "> " + bubble.GetText();
    // An ending's card carries the ending's line, as a system line does.
    if (sample == "SystemMessage" || sample == "EndingCard")
        return "* " + bubble.GetText();
    if (speaker == Speaker::DisplayName) {
        const engine::GameObject* header = bubble.gameObject()->Find("Header");
        const engine::Text* name = header ? header->GetComponent<engine::Text>() : nullptr;
        if (name && !name->GetText().empty())
            return name->GetText() + ": " + bubble.GetText();
    }
    // The heroine's two samples both speak as the story's "Character".
    const bool character = sample == "Magpie" || sample == "Operator";
    return (character ? std::string("Character") : sample) + ": " + bubble.GetText();
}

bool ChatTranscript::IsStoryLine(const MessageUI& bubble) {
    return bubble.gameObject()->name != "ChapterTitle";
}

}  // namespace game
