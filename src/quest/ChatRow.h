#pragma once

#include <string>

#include "engine/core/Math.h"

namespace game {

class MessageUI;

// One row of the chat as the player reads it. The row is the record the chat keeps for every
// line; a live bubble shows it only while it is near the view (MessageList), so nothing that
// reads the chat needs a bubble object.
struct ChatRow {
    // The look: the speaker's sample (its name, its header with the speaker's name).
    const MessageUI* sample = nullptr;
    std::string text;
    // An ending's card: the kind above its line, in the colour of a good or a bad ending, and
    // the count of endings found under it (none when empty).
    std::string kind;
    std::string count;
    bool good = false;
    // Measured once on the sample: the label's size, and the row's height.
    engine::Vec2 labelSize;
    float height = 0.0f;
    // The row's top edge, from the top of the list (downwards negative).
    float top = 0.0f;
    // The bubble showing it, while there is one.
    MessageUI* bubble = nullptr;

    // The name of the row's sample: "Magpie", "Response", "SystemMessage", "ChapterTitle"...
    const std::string& Name() const;
    // The name the bubble's header shows; empty for rows without one (the contact's own).
    std::string SpeakerName() const;
};

}  // namespace game
