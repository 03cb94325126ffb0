#include "StoryWalker.h"

#include <algorithm>
#include <cstdlib>

#include "minigames/MinigameRegistry.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/NodeKind.h"
#include "story/StringsProject.h"

namespace tools {

using game::Dialogue;
using game::Node;

namespace {

// Karma beyond this only comes from a loop that changes it on every pass.
constexpr std::int32_t KARMA_LIMIT = 10000;

// The quest's speaker, named as `play` names the bubble's sample.
std::string SpeakerName(game::NpcType speaker) {
    switch (speaker) {
        case game::NpcType::Dictophone:
            return "Dictophone";
        case game::NpcType::Cripple:
            return "Cripple";
        case game::NpcType::Plumpy:
            return "Plumpy";
        case game::NpcType::Blonde:
            return "Blonde";
        case game::NpcType::Biker:
            return "Biker";
        case game::NpcType::Somebody:
            return "Somebody";
        case game::NpcType::Character:
        case game::NpcType::NonNPC:
            break;
    }
    return "Character";
}

}  // namespace

int StoryWalker::ChapterIndexOf(const std::string& id, std::string* error) {
    if (auto it = chapterIndex.find(id); it != chapterIndex.end())
        return it->second;
    const Dialogue* dialogue = content.Chapter(id, error);
    if (!dialogue)
        return -1;
    const int index = static_cast<int>(chapterIds.size());
    chapterIds.push_back(id);
    dialogues.push_back(dialogue);
    chapterIndex.emplace(id, index);
    return index;
}

Exploration::Chapter& StoryWalker::ChapterResult(int chapter) {
    const std::string& id = chapterIds[static_cast<std::size_t>(chapter)];
    for (Exploration::Chapter& c : result->chapters) {
        if (c.id == id) {
            c.nodeCount = dialogues[static_cast<std::size_t>(chapter)]->Nodes.size();
            return c;
        }
    }
    result->chapters.push_back({});
    result->chapters.back().id = id;
    result->chapters.back().nodeCount = dialogues[static_cast<std::size_t>(chapter)]->Nodes.size();
    return result->chapters.back();
}

void StoryWalker::Line(const std::string& line) {
    if (trace)
        trace->push_back(line);
}

void StoryWalker::Report(const std::string& chapter, std::int32_t node) {
    if (result)
        reported.emplace(chapter, node);
}

void StoryWalker::Entered(int chapter, const Node& node, std::int32_t karma) {
    if (!result)
        return;
    Exploration::Chapter& c = ChapterResult(chapter);
    c.reached = true;
    c.reachedNodes.insert(node.ID);
    auto [it, inserted] = c.karmaAt.try_emplace(node.ID, karma, karma);
    if (!inserted) {
        it->second.first = std::min(it->second.first, karma);
        it->second.second = std::max(it->second.second, karma);
    }
}

void StoryWalker::KarmaChecked(int chapter, std::int32_t node, bool atEnding, std::int32_t karma,
                               const std::string& branch) {
    if (!result)
        return;
    const auto key = std::make_tuple(chapter, node, atEnding);
    auto it = karmaCheckIndex.find(key);
    if (it == karmaCheckIndex.end()) {
        it = karmaCheckIndex.emplace(key, result->karmaChecks.size()).first;
        result->karmaChecks.push_back(
            {chapterIds[static_cast<std::size_t>(chapter)], node, atEnding, {}});
    }
    result->karmaChecks[it->second].branches[karma] = branch;
}

void StoryWalker::Finding(std::vector<Exploration::Finding>& list, int chapter, std::int32_t node,
                          const std::string& message) {
    if (!result)
        return;
    const std::string& id = chapterIds[static_cast<std::size_t>(chapter)];
    for (const Exploration::Finding& f : list) {
        if (f.chapter == id && f.node == node && f.message == message)
            return;
    }
    list.push_back({id, node, message});
}

std::string StoryWalker::LeadsNowhere(const Node& from, std::int32_t nextId,
                                      const std::string& how) {
    return "node " + std::to_string(from.ID) + how +
           (nextId == -1 ? " leads nowhere (Next is -1)"
                         : " leads to node " + std::to_string(nextId) + ", which does not exist");
}

Segment StoryWalker::Run(int chapter, std::int32_t startNode, std::int32_t karma,
                         std::int32_t rewindTo, bool fresh) {
    Walk walk{chapter, chapterIds[static_cast<std::size_t>(chapter)],
              game::NodeTraveller(*dialogues[static_cast<std::size_t>(chapter)], Strings()),
              Segment{},
              "the chapter's start (node " + std::to_string(startNode) + ") does not exist"};
    Segment& seg = walk.seg;
    seg.karma = karma;
    seg.rewindTo = rewindTo;
    seg.fresh = fresh;
    walk.cursor.SetNode(startNode);
    std::vector<std::tuple<const Node*, std::int32_t, std::int32_t>> seen;
    while (true) {
        const Node* node = walk.cursor.Current;
        // The script ran out: the pump stands still for good.
        if (!node) {
            seg.kind = Segment::Kind::DeadEnd;
            seg.why = walk.leaving;
            return seg;
        }
        seg.node = node;
        const auto here = std::make_tuple(node, walk.cursor.MessageIndex, seg.karma);
        if (std::find(seen.begin(), seen.end(), here) != seen.end()) {
            seg.kind = Segment::Kind::Loop;
            seg.why =
                "the story loops through node " + std::to_string(node->ID) + " without a choice";
            return seg;
        }
        seen.push_back(here);
        if (std::abs(seg.karma) > KARMA_LIMIT) {
            seg.kind = Segment::Kind::Unbounded;
            seg.why =
                "karma grows without bound on a loop through node " + std::to_string(node->ID);
            return seg;
        }
        Entered(chapter, *node, seg.karma);
        const game::PumpStep step =
            game::PumpStep::At(walk.cursor, seg.karma, PumpRules(), Strings());
        if (!Play(walk, *node, step))
            return seg;
    }
}

bool StoryWalker::Play(Walk& walk, const Node& node, const game::PumpStep& step) {
    using Action = game::PumpStep::Action;
    switch (step.action) {
        case Action::KarmaCheck:
            PlayKarmaCheck(walk, node, step);
            return true;
        case Action::Choice:
            Report(walk.chapterId, node.ID);  // after ShowChoicesToPlayer
            walk.seg.kind = Segment::Kind::Choice;
            return false;
        case Action::GameEnd:
        case Action::NextChapter:
            PlayEnding(walk, node, step);
            return false;
        case Action::Wait:
            PlayWait(walk, node, step);
            return true;
        case Action::Minigame:
            PlayMinigame(walk, node, step);
            return true;
        case Action::SystemLine:
        case Action::Bubble:
            PlayBubble(walk, node, step);
            return true;
        case Action::None:
            break;
    }
    return false;
}

void StoryWalker::PlayKarmaCheck(Walk& walk, const Node& node, const game::PumpStep& step) {
    const std::string text = "text " + std::to_string(step.pick + 1);
    KarmaChecked(walk.chapter, node.ID, false, walk.seg.karma,
                 text + " (node " + std::to_string(step.targetNode) + ")");
    walk.leaving = LeadsNowhere(node, step.targetNode, " (karma check, " + text + ")");
    walk.cursor.SetNode(step.targetNode);
}

void StoryWalker::PlayEnding(Walk& walk, const Node& node, const game::PumpStep& step) {
    Segment& seg = walk.seg;
    if (step.karmaChecked)
        KarmaChecked(walk.chapter, node.ID, true, seg.karma, step.chapter);
    if (step.action == game::PumpStep::Action::GameEnd) {
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        Line("* " + (phrases.empty() ? std::string() : phrases.front()));
        Line(std::string("[ending ") + (step.success ? "SUCCESS" : "FAIL") + " " +
             std::to_string(node.ID) + "]");
        Report(walk.chapterId, node.ID);
        seg.kind = Segment::Kind::Ending;
        seg.success = step.success;
        return;
    }
    std::string error;
    const int following = ChapterIndexOf(step.chapter, &error);
    if (following < 0) {
        seg.kind = Segment::Kind::Broken;
        seg.why = "the ending at node " + std::to_string(node.ID) + " leads to chapter \"" +
                  step.chapter + "\", which cannot be played: " + error;
        return;
    }
    Line("[chapter " + step.chapter + "]");
    // Reported after the new chapter began: its id with the ending's node id.
    Report(step.chapter, node.ID);
    seg.kind = Segment::Kind::NextChapter;
    seg.nextChapter = following;
}

void StoryWalker::PlayWait(Walk& walk, const Node& node, const game::PumpStep& step) {
    const std::vector<std::string> phrases = node.GetPhrases(Strings());
    Line("* " + (phrases.empty() ? std::string() : phrases.front()));
    Line("[wait " + std::to_string(step.seconds) + " s]");
    Report(walk.chapterId, node.ID);
    walk.seg.wait += step.seconds;
    walk.seg.fresh = false;
    walk.Next(node, "");
}

void StoryWalker::PlayMinigame(Walk& walk, const Node& node, const game::PumpStep& step) {
    const std::string& tag = step.kind.tag;
    Line("[minigame " + tag + "]");
    // As play solves them: the built puzzles are won, the others still skipped.
    const bool built = game::MinigameRegistry::Names(tag);
    Line("[minigame " + tag + (built ? " won]" : " skipped]"));
    if (result)
        ChapterResult(walk.chapter).minigames.insert({tag, node.ID});
    walk.seg.games += 1;
    walk.seg.fresh = false;
    const std::int32_t nextId = node.Messages.empty() ? -1 : node.Messages.front().NextID;
    walk.leaving = LeadsNowhere(node, nextId, " (minigame)");
    game::PumpStep::LeaveMinigame(walk.cursor);
    if (walk.cursor.Current)
        Report(walk.chapterId, walk.cursor.Current->ID);
    Line("> " + node.LocalizedExtra(Strings()) + ".");
}

void StoryWalker::PlayBubble(Walk& walk, const Node& node, const game::PumpStep& step) {
    const std::string text = walk.cursor.MessageForChat();
    if (step.action == game::PumpStep::Action::SystemLine) {
        Line("* " + text);
    } else {
        Line(SpeakerName(step.speaker) + ": " + text);
        if (step.karma) {
            walk.seg.karma += *step.karma;
        } else if (step.badKarma) {
            Finding(result ? result->warnings : unused, walk.chapter, node.ID,
                    "a KARMA extra that is not a whole number changes nothing");
        }
    }
    walk.seg.fresh = false;
    walk.Next(node, "");
    if (walk.cursor.Current)
        Report(walk.chapterId, walk.cursor.Current->ID);
}

std::optional<std::int32_t> StoryWalker::Choose(int chapter, const Node& node, int index,
                                                std::string& why) {
    const std::string& chapterId = chapterIds[static_cast<std::size_t>(chapter)];
    game::NodeTraveller cursor(*dialogues[static_cast<std::size_t>(chapter)], Strings());
    cursor.SetNode(node.ID);
    Line("[choice " + std::to_string(index + 1) + "]");
    cursor.MessageIndex = index;
    if (game::NodeKind::Of(node, Strings()).print)
        Line("> " + cursor.MessageForChat());
    cursor.Next();
    if (!cursor.Current) {
        const std::int32_t nextId = node.Messages.size() > static_cast<std::size_t>(index)
                                        ? node.Messages[static_cast<std::size_t>(index)].NextID
                                        : -1;
        why = LeadsNowhere(node, nextId, " (reply " + std::to_string(index + 1) + ")");
        return std::nullopt;
    }
    Report(chapterId, cursor.Current->ID);
    return cursor.Current->ID;
}

bool StoryWalker::KeyPoint(const Node& node, const game::StringsProject& strings) {
    return game::NodeKind::Of(node, strings).keyPoint;
}

std::int32_t StoryWalker::StartOf(int chapter) const {
    const Dialogue* d = dialogues[static_cast<std::size_t>(chapter)];
    return d->Start ? d->Start->ID : -1;
}

}  // namespace tools
