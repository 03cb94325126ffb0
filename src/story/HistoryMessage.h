#pragma once

#include <string>

#include "save/QuestSave.h"

namespace game {

struct Node;

// A played node paired with its saved record. `Node` is none when the script no longer has the
// record's node ID.
struct HistoryMessage {
    MessageState State;
    const game::Node* Node = nullptr;
    // Set, with no node, on the mark where a chapter's history begins: its id.
    std::string ChapterStart;
};

}  // namespace game
