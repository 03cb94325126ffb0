#pragma once

#include <span>
#include <string>

#include "achievements/Achievement.h"

namespace game {

// A node of a chapter; matched exactly, the chapter id case-sensitively.
struct StoryPoint {
    const char* Chapter;
    int Node;
};

// An achievement revealed and completed by reaching fixed story nodes. The reveal test comes
// first, so one node may do both.
class MilestoneAchievement : public Achievement {
public:
    void OnBlock(const std::string& chapterName, int id) override;

    // Public so the story tools check the content against the same tables the game uses.
    virtual std::span<const StoryPoint> RevealPoints() const = 0;
    virtual std::span<const StoryPoint> CompletePoints() const = 0;
};

}  // namespace game
