#include "StoryExplorer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <limits>
#include <queue>
#include <tuple>
#include <unordered_map>

#include "achievements/AchievementsSetup.h"
#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "achievements/StoryChapters.h"
#include "common/TextExtensions.h"
#include "engine/platform/Files.h"
#include "minigames/MinigameRegistry.h"
#include "quest/PumpStep.h"
#include "quest/Quest.h"
#include "story/ContentError.h"
#include "story/ContentJson.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/NodeKind.h"
#include "story/NodeTraveller.h"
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

struct StateKey {
    int chapter = 0;
    std::int32_t node = 0;
    std::int32_t karma = 0;
    // The key point a failure rewinds to; -1: a failure restarts the chapter.
    std::int32_t rewindTo = -1;
    // Nothing recorded in the chapter yet: a key point chosen now is its first record.
    bool fresh = true;
    // Reached by restarting the chapter after a failure; such a state does not restart again.
    bool retried = false;
    bool operator==(const StateKey&) const = default;
};

struct StateHash {
    std::size_t operator()(const StateKey& k) const {
        std::size_t h = std::hash<int>()(k.chapter);
        for (std::int64_t part :
             {std::int64_t(k.node), std::int64_t(k.karma), std::int64_t(k.rewindTo),
              std::int64_t(k.fresh | (k.retried << 1))})
            h = h * 1000003u ^ std::hash<std::int64_t>()(part);
        return h;
    }
};

struct Vertex {
    StateKey key;
    int ending = -1;  // index into the endings: an ending's sink, not a state
};

struct Edge {
    int from = 0, to = 0;
    int choice = 0;  // 1 or 2 for a reply, 0 otherwise
    std::int64_t wait = 0;
    int games = 0;
    bool retry = false;  // restarting after a failure: not part of a playthrough
};

// Where a walk from one state stops.
struct Segment {
    enum class Kind { Choice, Ending, NextChapter, DeadEnd, Loop, Broken, Unbounded };
    Kind kind = Kind::DeadEnd;
    const Node* node = nullptr;
    bool success = false;
    int nextChapter = -1;
    std::int32_t karma = 0;
    std::int32_t rewindTo = -1;
    bool fresh = true;
    std::int64_t wait = 0;
    int games = 0;
    std::string why;
};

// Path figures over the playthrough edges: exact on the acyclic part, unbounded behind a loop.
struct Figures {
    std::vector<PathStats> at;
};

Figures Compute(std::size_t count, const std::vector<Edge>& edges, int start) {
    Figures f;
    f.at.assign(count, PathStats{});
    std::vector<std::vector<int>> out(count);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].retry)
            out[static_cast<std::size_t>(edges[i].from)].push_back(static_cast<int>(i));
    }
    if (start < 0 || static_cast<std::size_t>(start) >= count)
        return f;
    std::vector<bool> reach(count, false);
    std::vector<int> stack{start};
    reach[static_cast<std::size_t>(start)] = true;
    while (!stack.empty()) {
        const int v = stack.back();
        stack.pop_back();
        for (int e : out[static_cast<std::size_t>(v)]) {
            const auto to = static_cast<std::size_t>(edges[static_cast<std::size_t>(e)].to);
            if (!reach[to]) {
                reach[to] = true;
                stack.push_back(static_cast<int>(to));
            }
        }
    }
    // Shortest waits and fewest minigames hold behind loops too.
    auto dijkstra = [&](auto weight) {
        std::vector<std::int64_t> best(count, std::numeric_limits<std::int64_t>::max());
        using Item = std::pair<std::int64_t, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        best[static_cast<std::size_t>(start)] = 0;
        queue.push({0, start});
        while (!queue.empty()) {
            auto [d, v] = queue.top();
            queue.pop();
            if (d != best[static_cast<std::size_t>(v)])
                continue;
            for (int e : out[static_cast<std::size_t>(v)]) {
                const Edge& edge = edges[static_cast<std::size_t>(e)];
                const std::int64_t next = d + weight(edge);
                if (next < best[static_cast<std::size_t>(edge.to)]) {
                    best[static_cast<std::size_t>(edge.to)] = next;
                    queue.push({next, edge.to});
                }
            }
        }
        return best;
    };
    const auto minWait = dijkstra([](const Edge& e) { return e.wait; });
    const auto minGames = dijkstra([](const Edge& e) { return std::int64_t(e.games); });

    std::vector<int> indegree(count, 0);
    for (std::size_t v = 0; v < count; ++v) {
        if (!reach[v])
            continue;
        for (int e : out[v])
            ++indegree[static_cast<std::size_t>(edges[static_cast<std::size_t>(e)].to)];
    }
    std::vector<bool> done(count, false);
    std::vector<bool> seeded(count, false);
    f.at[static_cast<std::size_t>(start)].paths = 1;
    seeded[static_cast<std::size_t>(start)] = true;
    std::deque<int> ready;
    if (indegree[static_cast<std::size_t>(start)] == 0)
        ready.push_back(start);
    while (!ready.empty()) {
        const int v = ready.front();
        ready.pop_front();
        done[static_cast<std::size_t>(v)] = true;
        const PathStats here = f.at[static_cast<std::size_t>(v)];
        for (int e : out[static_cast<std::size_t>(v)]) {
            const Edge& edge = edges[static_cast<std::size_t>(e)];
            PathStats& there = f.at[static_cast<std::size_t>(edge.to)];
            const std::int64_t w = here.maxWait + edge.wait;
            const int g = here.maxGames + edge.games;
            if (!seeded[static_cast<std::size_t>(edge.to)]) {
                seeded[static_cast<std::size_t>(edge.to)] = true;
                there.maxWait = w;
                there.maxGames = g;
            } else {
                there.maxWait = std::max(there.maxWait, w);
                there.maxGames = std::max(there.maxGames, g);
            }
            there.paths += here.paths;
            if (--indegree[static_cast<std::size_t>(edge.to)] == 0)
                ready.push_back(edge.to);
        }
    }
    for (std::size_t v = 0; v < count; ++v) {
        if (!reach[v])
            continue;
        PathStats& s = f.at[v];
        s.minWait = minWait[v];
        s.minGames = static_cast<int>(minGames[v]);
        if (!done[v]) {
            s.bounded = false;  // on a loop, or behind one
            s.paths = std::numeric_limits<double>::infinity();
        }
    }
    return f;
}

}  // namespace

// =============================================================================================
// Content
// =============================================================================================

StoryContent::StoryContent(std::filesystem::path folder, const std::string& language)
    : assets(std::move(folder)) {
    const std::optional<std::string> text =
        engine::Files::ReadText(assets / game::StringsProject::FILE_NAME);
    if (!text) {
        throw game::ContentError(std::string(game::StringsProject::FILE_NAME) +
                                 ": the file cannot be read");
    }
    strings = game::StringsProject::Parse(*text);
    // No preference store is open in the tools: the choice stays in memory.
    strings->SetCurrentLanguage(language);
}

StoryContent::~StoryContent() = default;

const Dialogue* StoryContent::Chapter(const std::string& id, std::string* error) {
    if (auto it = chapters.find(id); it != chapters.end())
        return it->second.get();
    if (auto it = failures.find(id); it != failures.end()) {
        if (error)
            *error = it->second;
        return nullptr;
    }
    try {
        // The game's loader refuses ids that are paths before it opens anything.
        engine::Files::SetAssetsDir(assets);
        std::unique_ptr<Dialogue> dialogue = Dialogue::Load(id);
        const Dialogue* loaded = dialogue.get();
        chapters.emplace(id, std::move(dialogue));
        return loaded;
    } catch (const game::ContentError& failure) {
        failures.emplace(id, failure.what());
        if (error)
            *error = failure.what();
        return nullptr;
    }
}

// =============================================================================================
// Results
// =============================================================================================

std::set<std::string> Exploration::KarmaCheck::Sides() const {
    std::set<std::string> sides;
    for (const auto& [karma, branch] : branches) sides.insert(branch);
    return sides;
}

bool Exploration::Passed() const {
    if (!errors.empty() || !unreachedEndings.empty())
        return false;
    return std::all_of(milestones.begin(), milestones.end(),
                       [](const MilestoneResult& m) { return m.reached; });
}

const Exploration::Chapter* Exploration::FindChapter(const std::string& id) const {
    for (const Chapter& chapter : chapters) {
        if (chapter.id == id)
            return &chapter;
    }
    return nullptr;
}

std::string FormatSeconds(std::int64_t seconds) {
    char text[64];
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    else if (m > 0)
        std::snprintf(text, sizeof text, "%lldm %02llds", static_cast<long long>(m),
                      static_cast<long long>(s));
    else
        std::snprintf(text, sizeof text, "%llds", static_cast<long long>(s));
    return text;
}

std::string FormatCount(double count) {
    if (std::isinf(count))
        return "unbounded";
    char text[64];
    if (count < 9e15)
        std::snprintf(text, sizeof text, "%.0f", count);
    else
        std::snprintf(text, sizeof text, "~%.2g", count);
    return text;
}

// =============================================================================================
// The walk
// =============================================================================================

class StoryExplorer::Impl {
public:
    Impl(StoryContent& c, StoryPart p) : content(c), part(p) {}

    StoryContent& content;
    StoryPart part;
    // Only its settings are read: the karma thresholds and the karma chapters.
    const game::Quest quest;

    std::vector<std::string> chapterIds;
    std::vector<const Dialogue*> dialogues;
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
    int ChapterIndexOf(const std::string& id, std::string* error) {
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

    // The result's entry of a loaded chapter, made when first needed.
    Exploration::Chapter& ChapterResult(int chapter) {
        const std::string& id = chapterIds[static_cast<std::size_t>(chapter)];
        for (Exploration::Chapter& c : result->chapters) {
            if (c.id == id) {
                c.nodeCount = dialogues[static_cast<std::size_t>(chapter)]->Nodes.size();
                return c;
            }
        }
        result->chapters.push_back({});
        result->chapters.back().id = id;
        result->chapters.back().nodeCount =
            dialogues[static_cast<std::size_t>(chapter)]->Nodes.size();
        return result->chapters.back();
    }

    void Line(const std::string& line) {
        if (trace)
            trace->push_back(line);
    }

    // The quest reports a node to the achievements (`OnBlock`).
    void Report(const std::string& chapter, std::int32_t node) {
        if (result)
            reported.emplace(chapter, node);
    }

    void Entered(int chapter, const Node& node, std::int32_t karma) {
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

    void KarmaChecked(int chapter, std::int32_t node, bool atEnding, std::int32_t karma,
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

    void Finding(std::vector<Exploration::Finding>& list, int chapter, std::int32_t node,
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

    static std::string LeadsNowhere(const Node& from, std::int32_t nextId, const std::string& how) {
        return "node " + std::to_string(from.ID) + how +
               (nextId == -1
                    ? " leads nowhere (Next is -1)"
                    : " leads to node " + std::to_string(nextId) + ", which does not exist");
    }

    // One walk of the pump: the cursor, the segment it makes, and how the cursor left the last
    // node (what a dead end reports).
    struct Walk {
        int chapter = 0;
        std::string chapterId;
        game::NodeTraveller cursor;
        Segment seg;
        std::string leaving;

        // Moves past a non-player node the way the pump does.
        void Next(const Node& node, const std::string& how) {
            const std::int32_t nextId = node.Messages.empty() ? -1 : node.Messages.front().NextID;
            leaving = LeadsNowhere(node, nextId, how);
            cursor.Next();
        }
    };

    // Plays from `startNode` of `chapter` by the quest's own step rules until the player has to
    // choose or the chapter ends.
    Segment Run(int chapter, std::int32_t startNode, std::int32_t karma, std::int32_t rewindTo,
                bool fresh) {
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
                seg.why = "the story loops through node " + std::to_string(node->ID) +
                          " without a choice";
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

    game::PumpRules PumpRules() const { return quest.Rules(Bonus()); }

    // Acts on one step of the pump; false when the segment ends with it.
    bool Play(Walk& walk, const Node& node, const game::PumpStep& step) {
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

    // A bonus part's karma check is no choice: the cursor jumps, nothing recorded or reported.
    void PlayKarmaCheck(Walk& walk, const Node& node, const game::PumpStep& step) {
        const std::string text = "text " + std::to_string(step.pick + 1);
        KarmaChecked(walk.chapter, node.ID, false, walk.seg.karma,
                     text + " (node " + std::to_string(step.targetNode) + ")");
        walk.leaving = LeadsNowhere(node, step.targetNode, " (karma check, " + text + ")");
        walk.cursor.SetNode(step.targetNode);
    }

    // ProccessEnding: the game ends there, or the next chapter begins.
    void PlayEnding(Walk& walk, const Node& node, const game::PumpStep& step) {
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

    // A wait shows its first phrase, is reported when it begins, and the cursor moves on
    // without a report when it is over. A wait node with several phrases is waited once per
    // phrase, as the cursor stays on it.
    void PlayWait(Walk& walk, const Node& node, const game::PumpStep& step) {
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        Line("* " + (phrases.empty() ? std::string() : phrases.front()));
        Line("[wait " + std::to_string(step.seconds) + " s]");
        Report(walk.chapterId, node.ID);
        walk.seg.wait += step.seconds;
        walk.seg.fresh = false;
        walk.Next(node, "");
    }

    // A minigame is played (counted as passed), its answer posted as the reply; the cursor
    // left the node when the puzzle started.
    void PlayMinigame(Walk& walk, const Node& node, const game::PumpStep& step) {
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

    // ProccessMessages: one bubble; the node reached after it is reported (NextBlock).
    void PlayBubble(Walk& walk, const Node& node, const game::PumpStep& step) {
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

    // ApplyPlayerChoice: the reply is recorded (a key point remembered), echoed unless the node
    // says "DO_NOT_PRINT", and the cursor follows it; the node reached is reported. Returns the
    // node reached, or nothing with `why`.
    std::optional<std::int32_t> Choose(int chapter, const Node& node, int index, std::string& why) {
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

    static bool KeyPoint(const Node& node, const game::StringsProject& strings) {
        return game::NodeKind::Of(node, strings).keyPoint;
    }

    std::vector<Exploration::Finding> unused;

    std::int32_t StartOf(int chapter) const {
        const Dialogue* d = dialogues[static_cast<std::size_t>(chapter)];
        return d->Start ? d->Start->ID : -1;
    }

    Exploration Explore(const std::string& from);
    std::vector<std::string> Trace(const std::string& from, const std::vector<int>& choices,
                                   std::string& error);
};

std::vector<std::string> StoryExplorer::Impl::Trace(const std::string& from,
                                                    const std::vector<int>& choices,
                                                    std::string& error) {
    std::vector<std::string> lines;
    trace = &lines;
    result = nullptr;
    const std::string first = from.empty() ? FirstChapter(part) : from;
    int chapter = ChapterIndexOf(first, &error);
    if (chapter < 0) {
        trace = nullptr;
        return lines;
    }
    Line("[chapter " + first + "]");
    std::int32_t node = StartOf(chapter), karma = 0, rewindTo = -1;
    bool fresh = true;
    std::size_t nextChoice = 0;
    while (true) {
        Segment seg = Run(chapter, node, karma, rewindTo, fresh);
        karma = seg.karma;
        rewindTo = seg.rewindTo;
        if (seg.kind == Segment::Kind::Choice) {
            if (nextChoice >= choices.size())
                break;
            const int index = choices[nextChoice++] - 1;
            if (KeyPoint(*seg.node, Strings()))
                rewindTo = seg.fresh ? -1 : seg.node->ID;
            std::optional<std::int32_t> reached = Choose(chapter, *seg.node, index, error);
            if (!reached)
                break;
            node = *reached;
            fresh = false;
            continue;
        }
        if (seg.kind == Segment::Kind::NextChapter) {
            chapter = seg.nextChapter;
            node = StartOf(chapter);
            rewindTo = -1;
            fresh = true;
            continue;
        }
        if (seg.kind != Segment::Kind::Ending)
            error = seg.why;
        break;
    }
    trace = nullptr;
    return lines;
}

Exploration StoryExplorer::Impl::Explore(const std::string& from) {
    Exploration out;
    result = &out;
    reported.clear();
    karmaCheckIndex.clear();
    out.part = part;
    out.language = Strings().GetCurrentLanguage();
    out.start = from.empty() ? FirstChapter(part) : from;
    const bool wholePart = from.empty();
    const std::vector<std::string>& partChapters = PartChapters(part);
    auto inPart = [&](const std::string& id) {
        return std::find(partChapters.begin(), partChapters.end(), id) != partChapters.end();
    };
    for (const std::string& id : partChapters) {
        out.chapters.push_back({});
        out.chapters.back().id = id;
        out.chapters.back().inScope = wholePart;
    }

    std::string error;
    const int first = ChapterIndexOf(out.start, &error);
    if (first < 0) {
        out.errors.push_back({out.start, -1, error});
        result = nullptr;
        return out;
    }

    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
    std::unordered_map<StateKey, int, StateHash> known;
    std::map<std::pair<int, std::int32_t>, int> endingVertex;
    std::deque<int> queue;
    auto intern = [&](const StateKey& key) {
        auto [it, inserted] = known.try_emplace(key, static_cast<int>(vertices.size()));
        if (inserted) {
            vertices.push_back({key, -1});
            queue.push_back(it->second);
        }
        return it->second;
    };
    auto endingOf = [&](int chapter, const Node& node, bool success) {
        auto [it, inserted] =
            endingVertex.try_emplace({chapter, node.ID}, static_cast<int>(vertices.size()));
        if (inserted) {
            vertices.push_back({StateKey{chapter, node.ID, 0, -1, false, false},
                                static_cast<int>(out.endings.size())});
            Exploration::Ending ending;
            ending.chapter = chapterIds[static_cast<std::size_t>(chapter)];
            ending.node = node.ID;
            ending.success = success;
            out.endings.push_back(ending);
        }
        return it->second;
    };

    if (StartOf(first) < 0) {
        out.errors.push_back({out.start, -1, "the chapter has no start node"});
    } else {
        intern(StateKey{first, StartOf(first), 0, -1, true, false});
    }
    ChapterResult(first).entryKarma.insert(0);

    while (!queue.empty()) {
        const int v = queue.front();
        queue.pop_front();
        const StateKey key = vertices[static_cast<std::size_t>(v)].key;
        const Segment seg = Run(key.chapter, key.node, key.karma, key.rewindTo, key.fresh);
        switch (seg.kind) {
            case Segment::Kind::Choice: {
                // Recording the key point's choice is what a later failure rewinds to; as the
                // chapter's first record it rewinds to nothing, and the chapter restarts.
                std::int32_t rewindTo = seg.rewindTo;
                if (KeyPoint(*seg.node, Strings()))
                    rewindTo = seg.fresh ? -1 : seg.node->ID;
                for (int index = 0; index < 2; ++index) {
                    std::string why;
                    const std::optional<std::int32_t> reached =
                        Choose(key.chapter, *seg.node, index, why);
                    if (!reached) {
                        Finding(out.errors, key.chapter, seg.node->ID, "dead end: " + why);
                        continue;
                    }
                    const int child = intern(
                        StateKey{key.chapter, *reached, seg.karma, rewindTo, false, key.retried});
                    edges.push_back({v, child, index + 1, seg.wait, seg.games, false});
                }
                break;
            }
            case Segment::Kind::Ending: {
                const int sink = endingOf(key.chapter, *seg.node, seg.success);
                Exploration::Ending& ending = out.endings[static_cast<std::size_t>(
                    vertices[static_cast<std::size_t>(sink)].ending)];
                ending.karma.insert(seg.karma);
                edges.push_back({v, sink, 0, seg.wait, seg.games, false});
                if (!seg.success) {
                    // The restart button rewinds the journal to before the last key-point
                    // choice: the game resumes there with that moment's karma, a state this
                    // path already holds. Without one the chapter starts over, karma kept.
                    ending.rewindsTo.insert(seg.rewindTo);
                    if (seg.rewindTo < 0 && !key.retried && StartOf(key.chapter) >= 0) {
                        const int restart = intern(
                            StateKey{key.chapter, StartOf(key.chapter), seg.karma, -1, true, true});
                        edges.push_back({v, restart, 0, 0, 0, true});
                    }
                }
                break;
            }
            case Segment::Kind::NextChapter: {
                const int next = seg.nextChapter;
                ChapterResult(key.chapter)
                    .continuesTo.insert(chapterIds[static_cast<std::size_t>(next)]);
                ChapterResult(next).entryKarma.insert(seg.karma);
                if (StartOf(next) < 0) {
                    Finding(out.errors, next, -1, "the chapter has no start node");
                    break;
                }
                const int child = intern(StateKey{next, StartOf(next), seg.karma, -1, true, false});
                edges.push_back({v, child, 0, seg.wait, seg.games, false});
                break;
            }
            case Segment::Kind::DeadEnd:
                Finding(out.errors, key.chapter, seg.node ? seg.node->ID : -1,
                        "dead end: " + seg.why);
                break;
            case Segment::Kind::Loop:
            case Segment::Kind::Unbounded:
            case Segment::Kind::Broken:
                Finding(out.errors, key.chapter, seg.node ? seg.node->ID : -1, seg.why);
                break;
        }
    }
    out.states = vertices.size();

    // ---- Path figures ----
    const int startVertex = vertices.empty() || vertices.front().ending >= 0 ? -1 : 0;
    const Figures figures = Compute(vertices.size(), edges, startVertex);
    out.total.paths = 0;
    bool anyEnding = false;
    for (std::size_t v = 0; v < vertices.size(); ++v) {
        if (vertices[v].ending < 0)
            continue;
        Exploration::Ending& ending = out.endings[static_cast<std::size_t>(vertices[v].ending)];
        ending.stats = figures.at[v];
        PathStats& t = out.total;
        const PathStats& s = ending.stats;
        t.bounded = t.bounded && s.bounded;
        t.paths += s.paths;
        t.minWait = anyEnding ? std::min(t.minWait, s.minWait) : s.minWait;
        t.maxWait = anyEnding ? std::max(t.maxWait, s.maxWait) : s.maxWait;
        t.minGames = anyEnding ? std::min(t.minGames, s.minGames) : s.minGames;
        t.maxGames = anyEnding ? std::max(t.maxGames, s.maxGames) : s.maxGames;
        anyEnding = true;
    }
    // One shortest way to each ending, in replies.
    if (startVertex >= 0) {
        std::vector<int> via(vertices.size(), -2);
        via[0] = -1;
        std::vector<std::vector<int>> outEdges(vertices.size());
        for (std::size_t i = 0; i < edges.size(); ++i) {
            if (!edges[i].retry)
                outEdges[static_cast<std::size_t>(edges[i].from)].push_back(static_cast<int>(i));
        }
        std::deque<int> bfs{0};
        while (!bfs.empty()) {
            const int v = bfs.front();
            bfs.pop_front();
            for (int e : outEdges[static_cast<std::size_t>(v)]) {
                const int to = edges[static_cast<std::size_t>(e)].to;
                if (via[static_cast<std::size_t>(to)] == -2) {
                    via[static_cast<std::size_t>(to)] = e;
                    bfs.push_back(to);
                }
            }
        }
        for (std::size_t v = 0; v < vertices.size(); ++v) {
            if (vertices[v].ending < 0 || via[v] == -2)
                continue;
            Exploration::Ending& ending = out.endings[static_cast<std::size_t>(vertices[v].ending)];
            ending.exampleFound = true;
            for (int at = static_cast<int>(v); via[static_cast<std::size_t>(at)] >= 0;) {
                const Edge& edge =
                    edges[static_cast<std::size_t>(via[static_cast<std::size_t>(at)])];
                if (edge.choice)
                    ending.example.push_back(edge.choice);
                at = edge.from;
            }
            std::reverse(ending.example.begin(), ending.example.end());
        }
    }
    // Routes through each chapter: the playthrough edges seen as node to node, karma set aside.
    for (std::size_t c = 0; c < chapterIds.size(); ++c) {
        std::map<std::string, int> ids;
        auto idOf = [&ids](const std::string& name) {
            return ids.try_emplace(name, static_cast<int>(ids.size())).first->second;
        };
        const std::int32_t start = StartOf(static_cast<int>(c));
        if (start < 0)
            continue;
        const int startId = idOf("node " + std::to_string(start));
        std::set<std::tuple<int, int, int, std::int64_t, int>> projected;
        for (const Edge& edge : edges) {
            const Vertex& source = vertices[static_cast<std::size_t>(edge.from)];
            if (edge.retry || source.ending >= 0 || source.key.chapter != static_cast<int>(c))
                continue;
            const Vertex& to = vertices[static_cast<std::size_t>(edge.to)];
            std::string target;
            if (to.ending >= 0)
                target = "ending " + std::to_string(to.key.node);
            else if (to.key.chapter != static_cast<int>(c))
                target = "chapter " + chapterIds[static_cast<std::size_t>(to.key.chapter)];
            else
                target = "node " + std::to_string(to.key.node);
            projected.emplace(idOf("node " + std::to_string(source.key.node)), idOf(target),
                              edge.choice, edge.wait, edge.games);
        }
        std::vector<Edge> local;
        for (const auto& [a, b, choice, wait, games] : projected)
            local.push_back({a, b, choice, wait, games, false});
        const Figures routes = Compute(ids.size(), local, startId);
        PathStats total;
        bool any = false;
        for (const auto& [name, id] : ids) {
            if (name.starts_with("node "))
                continue;
            const PathStats& s = routes.at[static_cast<std::size_t>(id)];
            total.bounded = total.bounded && s.bounded;
            total.paths += s.paths;
            total.minWait = any ? std::min(total.minWait, s.minWait) : s.minWait;
            total.maxWait = any ? std::max(total.maxWait, s.maxWait) : s.maxWait;
            total.minGames = any ? std::min(total.minGames, s.minGames) : s.minGames;
            total.maxGames = any ? std::max(total.maxGames, s.maxGames) : s.maxGames;
            any = true;
        }
        ChapterResult(static_cast<int>(c)).routes = total;
    }

    // ---- The catalogue, the milestones, what no path reaches ----
    std::unique_ptr<game::Endings> catalogue;
    if (part == StoryPart::Main)
        catalogue = std::make_unique<game::MainPartEndings>();
    else
        catalogue = std::make_unique<game::BonusPartEndings>();
    for (Exploration::Chapter& chapter : out.chapters) {
        if (!wholePart && chapter.reached && inPart(chapter.id))
            chapter.inScope = true;
    }
    auto listed = [](const game::Endings::Table& table, const std::string& id, std::int32_t node) {
        auto it = table.find(id);
        return it != table.end() &&
               std::find(it->second.begin(), it->second.end(), node) != it->second.end();
    };
    for (Exploration::Ending& ending : out.endings) {
        ending.catalogued =
            listed(ending.success ? catalogue->GoodEndings() : catalogue->BadEndings(),
                   ending.chapter, ending.node);
        const Exploration::Chapter* chapter = out.FindChapter(ending.chapter);
        if (chapter && chapter->inScope && !ending.catalogued) {
            out.errors.push_back({ending.chapter, ending.node,
                                  std::string("a ") + (ending.success ? "SUCCESS" : "FAIL") +
                                      " ending that the endings catalogue does not list"});
        }
    }
    for (const Exploration::Chapter& chapter : out.chapters) {
        if (!chapter.inScope)
            continue;
        if (!chapter.reached) {
            std::string why;
            if (content.Chapter(chapter.id, &why))
                out.errors.push_back({chapter.id, -1, "no path reaches the chapter"});
            else
                out.errors.push_back({chapter.id, -1, "the chapter cannot be loaded: " + why});
        }
        for (const auto& [table, good] : {std::pair{&catalogue->BadEndings(), false},
                                          std::pair{&catalogue->GoodEndings(), true}}) {
            const bool success = good;  // a structured binding is not captured everywhere
            auto it = table->find(chapter.id);
            if (it == table->end())
                continue;
            for (int node : it->second) {
                const bool found =
                    std::any_of(out.endings.begin(), out.endings.end(), [&](const auto& e) {
                        return e.chapter == chapter.id && e.node == node && e.success == success;
                    });
                if (!found) {
                    out.unreachedEndings.push_back({chapter.id, node,
                                                    std::string("no path reaches the catalogued ") +
                                                        (success ? "SUCCESS" : "FAIL") +
                                                        " ending"});
                }
            }
        }
    }
    for (const game::AchievementsSetup::Milestone& m : game::AchievementsSetup::Milestones()) {
        const Exploration::Chapter* chapter = out.FindChapter(m.Chapter);
        if (!chapter || !chapter->inScope)
            continue;
        const bool hit = std::any_of(m.Nodes.begin(), m.Nodes.end(), [&](int node) {
            return reported.contains({m.Chapter, node});
        });
        out.milestones.push_back({m.Achievement, m.Reveals, m.Chapter, m.Nodes, hit});
    }
    for (Exploration::Chapter& chapter : out.chapters) {
        const Dialogue* dialogue = chapter.reached ? content.Chapter(chapter.id) : nullptr;
        if (!dialogue)
            continue;
        std::set<std::int32_t> listedIds;
        for (const Node& node : dialogue->Nodes) {
            if (listedIds.insert(node.ID).second && !chapter.reachedNodes.contains(node.ID))
                chapter.unreachable.push_back(node.ID);
        }
    }
    for (const Exploration::KarmaCheck& check : out.karmaChecks) {
        if (check.Sides().size() == 1) {
            out.warnings.push_back({check.chapter, check.node,
                                    "only one side of the karma check is reachable: karma " +
                                        std::to_string(check.branches.begin()->first) + " to " +
                                        std::to_string(check.branches.rbegin()->first) +
                                        " always leads to " + check.branches.begin()->second});
        }
    }
    for (const Exploration::Ending& ending : out.endings) {
        if (ending.rewindsTo.contains(-1)) {
            out.warnings.push_back(
                {ending.chapter, ending.node,
                 "a failure here restarts the chapter (no key point before it), keeping the "
                 "karma of the failed attempt"});
        }
    }
    result = nullptr;
    return out;
}

// =============================================================================================

StoryExplorer::StoryExplorer(StoryContent& content, StoryPart part)
    : impl(std::make_unique<Impl>(content, part)) {}

StoryExplorer::~StoryExplorer() = default;

Exploration StoryExplorer::Explore(const std::string& fromChapter) {
    return impl->Explore(fromChapter);
}

std::vector<std::string> StoryExplorer::Trace(const std::string& fromChapter,
                                              const std::vector<int>& choices, std::string& error) {
    return impl->Trace(fromChapter, choices, error);
}

std::string StoryExplorer::FirstChapter(StoryPart part) {
    return part == StoryPart::Main ? game::StoryChapters::MAIN_FIRST
                                   : game::StoryChapters::BONUS_FIRST;
}

const std::vector<std::string>& StoryExplorer::PartChapters(StoryPart part) {
    return part == StoryPart::Main ? game::StoryChapters::MainPart()
                                   : game::StoryChapters::BonusPart();
}

}  // namespace tools
