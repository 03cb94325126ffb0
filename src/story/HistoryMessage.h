#pragma once

#include "save/QuestSave.h"

namespace game {

struct Node;

// A played node paired with its saved record. `Node` is none when the script no longer has the
// record's node ID.
struct HistoryMessage {
    MessageState State;
    const game::Node* Node = nullptr;
};

}  // namespace game
