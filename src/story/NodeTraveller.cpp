/*
 * Walks a dialogue one bubble at a time. Enter sets the node, its phrases and the index together;
 * Next moves the index within a node and calls Enter once the phrases run out. The end is a null
 * Current, and IsEnd plays no part in the walk.
 */
#include "story/NodeTraveller.h"

#include <algorithm>

namespace game {

NodeTraveller::NodeTraveller(const game::Dialogue& dialogue, const StringsProject& table)
    : Dialogue(dialogue), strings(table) {
    Enter(dialogue.Start);
}

void NodeTraveller::Enter(const Node* node) {
    Current = node;
    if (node) {
        MessagesForChat = node->GetPhrases(strings);
        // On a player node this selects the first reply until another index is set.
        MessageIndex = 0;
    } else {
        MessagesForChat.reset();
        MessageIndex = -1;
    }
}

std::string NodeTraveller::MessageForChat() const {
    if (!MessagesForChat || MessageIndex < 0 ||
        static_cast<std::size_t>(MessageIndex) >= MessagesForChat->size()) {
        return {};
    }
    return (*MessagesForChat)[static_cast<std::size_t>(MessageIndex)];
}

void NodeTraveller::SetNode(std::int32_t id) {
    Enter(Dialogue.GetNodeById(id));
}

const Node* NodeTraveller::Next() {
    if (!Current)
        return nullptr;
    if (Current->IsPlayer) {
        // The index can be set from outside, so it is checked; an invalid one ends the walk.
        const bool valid =
            MessageIndex >= 0 && static_cast<std::size_t>(MessageIndex) < Current->Messages.size();
        Enter(valid ? Current->Messages[static_cast<std::size_t>(MessageIndex)].Next : nullptr);
        return Current;
    }
    // With three phrases the index goes 0, 1, 2 and the third call leaves the node; a node without
    // phrases is left on the first call.
    ++MessageIndex;
    if (MessagesForChat && static_cast<std::size_t>(MessageIndex) < MessagesForChat->size()) {
        return Current;
    }
    Enter(Current->Messages.empty() ? nullptr : Current->Messages.front().Next);
    return Current;
}

std::vector<const Node*> NodeTraveller::PeekNextNPCMessages() const {
    std::vector<const Node*> run;
    // Follows the same first-text link as Next, without moving the cursor.
    for (const Node* node = Current; node && !node->IsPlayer;
         node = node->Messages.empty() ? nullptr : node->Messages.front().Next) {
        if (std::find(run.begin(), run.end(), node) != run.end())
            break;
        run.push_back(node);
    }
    return run;
}

}  // namespace game
