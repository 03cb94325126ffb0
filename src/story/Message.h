#pragma once

#include <cstdint>
#include <string>

namespace game {

struct Node;

// One text of a node with its successor.
struct Message {
    // As stored in the script: plain text or a string reference, not resolved.
    std::string Text;
    // The successor node, or none (-1, or an ID the chapter lacks).
    const Node* Next = nullptr;
    // The successor's ID as written ("Next"), kept for the story tools.
    std::int32_t NextID = -1;
};

}  // namespace game
