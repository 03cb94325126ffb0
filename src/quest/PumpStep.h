#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "save/QuestSave.h"
#include "story/NodeKind.h"

namespace game {

struct Node;
class NodeTraveller;
class StringsProject;

// The settings of the quest that decide where the story goes (Quest::Rules gives them).
struct PumpRules {
    std::int32_t KarmaThreshold = 0;
    std::int32_t KarmaBonusThreshold = 0;
    std::string GoodKarmaChapter;
    std::string BadKarmaChapter;
    // The bonus part is being played: its karma-check choices are decided by the karma.
    bool Bonus = false;

    // The chapter an ending karma check leads to.
    const std::string& ResolveKarmaCheck(std::int32_t karma) const;
};

// What the chat's pump does at the node under the cursor, given the karma: the rules of one
// step without the scene. The quest acts on it with its panels, save and clock; the story
// explorer acts on it with its own record of a path, so that what `explore` proves is what the
// game plays.
struct PumpStep {
    enum class Action {
        None,         // no node under the cursor: the script has run out
        Choice,       // offer the node's two replies
        KarmaCheck,   // bonus part: jump to `targetNode` without a choice, nothing recorded
        GameEnd,      // a SUCCESS or FAIL ending
        NextChapter,  // an ending that leads to `chapter`
        Wait,         // a real-time wait of `seconds`
        Minigame,     // stop and offer the puzzle the tag names
        SystemLine,   // a system line
        Bubble,       // a character's bubble
    };

    Action action = Action::None;
    NodeKind kind;

    // KarmaCheck: the text whose successor is taken (0 or 1) and that successor's ID (-1: none).
    std::size_t pick = 0;
    std::int32_t targetNode = -1;

    // GameEnd: which one. NextChapter: the chapter, resolved; `karmaChecked` when the karma
    // picked it (GameEnd too: a resolved chapter may itself read as an outcome).
    bool success = false;
    std::string chapter;
    bool karmaChecked = false;

    // Wait: its length in whole seconds.
    std::int32_t seconds = 0;

    // Bubble: who speaks, and the karma its first bubble adds (none when it adds nothing);
    // `badKarma` when a karma bubble's extra is not a whole number. `music` for a music tag.
    NpcType speaker = NpcType::Character;
    bool karmaBubble = false;
    std::optional<std::int32_t> karma;
    bool badKarma = false;
    bool music = false;

    static PumpStep At(const NodeTraveller& cursor, std::int32_t karma, const PumpRules& rules,
                       const StringsProject& strings);

    // The length of a wait node in seconds; 0 for a node whose tag is not a wait's.
    static std::int32_t WaitSeconds(const Node& node, const StringsProject& strings);
    // The speaker of a character's bubble by the node's type.
    static NpcType SpeakerOf(const std::string& type);
    // A puzzle starts: the cursor leaves its node at once, past its other phrases too (they
    // are never bubbles).
    static void LeaveMinigame(NodeTraveller& cursor);
};

}  // namespace game
