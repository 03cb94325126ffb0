#include "quest/ChatRow.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "quest/MessageUI.h"

namespace game {

const std::string& ChatRow::Name() const {
    static const std::string none;
    return sample ? sample->gameObject()->name : none;
}

std::string ChatRow::SpeakerName() const {
    // The samples' headers follow the language, as the bubbles copied from them do.
    const engine::GameObject* header = sample ? sample->gameObject()->Find("Header") : nullptr;
    const engine::Text* name = header ? header->GetComponent<engine::Text>() : nullptr;
    return name ? name->GetText() : std::string();
}

}  // namespace game
