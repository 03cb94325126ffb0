#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "story/Dialogue.h"

namespace game {

class StringsProject;

// The cursor that walks a chapter bubble by bubble. Phrases are produced once per node entry,
// in the string table's language at that moment.
class NodeTraveller {
public:
    const game::Dialogue& Dialogue;
    // None once the script has run out.
    const Node* Current = nullptr;
    // A non-player node: the current bubble. A player node: the reply the quest chose. -1 when
    // there is no current node.
    std::int32_t MessageIndex = -1;
    std::optional<std::vector<std::string>> MessagesForChat;

    // Starts at the dialogue's start node. Both must outlive the cursor.
    NodeTraveller(const game::Dialogue& dialogue, const StringsProject& strings);

    // The current bubble, or the empty text.
    std::string MessageForChat() const;

    void SetNode(std::int32_t id);
    // The next bubble of this node, or the successor (of the chosen reply on a player node).
    // Returns Current; at the end of the script it stays none.
    const Node* Next();
    // Current and the non-player nodes after it, up to the next player node or the end. A cycle
    // stops at the first node seen twice.
    std::vector<const Node*> PeekNextNPCMessages() const;

private:
    void Enter(const Node* node);

    const StringsProject& strings;
};

}  // namespace game
