#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Exploration.h"
#include "StoryContent.h"
#include "quest/PumpStep.h"
#include "quest/Quest.h"
#include "story/NodeTraveller.h"

namespace game {
class Dialogue;
struct Node;
}  // namespace game

namespace tools {

// Where a walk from one state stops.
struct Segment {
    enum class Kind { Choice, Ending, NextChapter, DeadEnd, Loop, Broken, Unbounded };
    Kind kind = Kind::DeadEnd;
    const game::Node* node = nullptr;
    bool success = false;
    int nextChapter = -1;
    std::int32_t karma = 0;
    std::int32_t rewindTo = -1;
    bool fresh = true;
    std::int64_t wait = 0;
    int games = 0;
    std::string why;
};

// The story as the quest's pump plays it, one segment at a time: from a node to where the player
// has to choose or the chapter ends, by the quest's own step rules, with what the walk meets
// recorded for an exploration or printed for a trace.
class StoryWalker {
public:
    StoryWalker(StoryContent& c, StoryPart p) : content(c), part(p) {}

    StoryContent& content;
    StoryPart part;
    // Only its settings are read: the karma thresholds and the karma chapters.
    const game::Quest quest;

    std::vector<std::string> chapterIds;
    std::vector<const game::Dialogue*> dialogues;
    std::unordered_map<std::string, int> chapterIndex;

    // While exploring.
    Exploration* result = nullptr;
    std::set<std::pair<std::string, std::int32_t>> reported;
    std::map<std::tuple<int, std::int32_t, bool>, std::size_t> karmaCheckIndex;
    // While tracing.
    std::vector<std::string>* trace = nullptr;

    const game::StringsProject& Strings() const { return content.Strings(); }
    bool Bonus() const { return part == StoryPart::Bonus; }

    // -1 with `error` when the chapter cannot be loaded.
    int ChapterIndexOf(const std::string& id, std::string* error);

    // The result's entry of a loaded chapter, made when first needed.
    Exploration::Chapter& ChapterResult(int chapter);

    void Line(const std::string& line);

    // The quest reports a node to the achievements (`OnBlock`).
    void Report(const std::string& chapter, std::int32_t node);

    void Entered(int chapter, const game::Node& node, std::int32_t karma);

    void KarmaChecked(int chapter, std::int32_t node, bool atEnding, std::int32_t karma,
                      const std::string& branch);

    void Finding(std::vector<Exploration::Finding>& list, int chapter, std::int32_t node,
                 const std::string& message);

    static std::string LeadsNowhere(const game::Node& from, std::int32_t nextId,
                                    const std::string& how);

    // One walk of the pump: the cursor, the segment it makes, and how the cursor left the last
    // node (what a dead end reports).
    struct Walk {
        int chapter = 0;
        std::string chapterId;
        game::NodeTraveller cursor;
        Segment seg;
        std::string leaving;

        // Moves past a non-player node the way the pump does.
        void Next(const game::Node& node, const std::string& how) {
            const std::int32_t nextId = node.Messages.empty() ? -1 : node.Messages.front().NextID;
            leaving = LeadsNowhere(node, nextId, how);
            cursor.Next();
        }
    };

    // Plays from `startNode` of `chapter` by the quest's own step rules until the player has to
    // choose or the chapter ends.
    Segment Run(int chapter, std::int32_t startNode, std::int32_t karma, std::int32_t rewindTo,
                bool fresh);

    game::PumpRules PumpRules() const { return quest.Rules(Bonus()); }

    // Acts on one step of the pump; false when the segment ends with it.
    bool Play(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // A bonus part's karma check is no choice: the cursor jumps, nothing recorded or reported.
    void PlayKarmaCheck(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // ProccessEnding: the game ends there, or the next chapter begins.
    void PlayEnding(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // A wait shows its first phrase, is reported when it begins, and the cursor moves on
    // without a report when it is over. A wait node with several phrases is waited once per
    // phrase, as the cursor stays on it.
    void PlayWait(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // A minigame is played (counted as passed), its answer posted as the reply; the cursor
    // left the node when the puzzle started.
    void PlayMinigame(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // ProccessMessages: one bubble; the node reached after it is reported (NextBlock).
    void PlayBubble(Walk& walk, const game::Node& node, const game::PumpStep& step);

    // ApplyPlayerChoice: the reply is recorded (a key point remembered), echoed unless the node
    // says "DO_NOT_PRINT", and the cursor follows it; the node reached is reported. Returns the
    // node reached, or nothing with `why`.
    std::optional<std::int32_t> Choose(int chapter, const game::Node& node, int index,
                                       std::string& why);

    static bool KeyPoint(const game::Node& node, const game::StringsProject& strings);

    std::vector<Exploration::Finding> unused;

    std::int32_t StartOf(int chapter) const;
};

}  // namespace tools
