#include "StoryExplorer.h"

#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include "ExplorationChecks.h"
#include "StoryGraph.h"
#include "StoryWalker.h"
#include "achievements/StoryChapters.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/StringsProject.h"

namespace tools {

using game::Node;

// =============================================================================================
// The search
// =============================================================================================

class StoryExplorer::Impl : public StoryWalker {
public:
    using StoryWalker::StoryWalker;

    // One exploration's graph while it grows: the states found, and those still to walk from.
    struct Search {
        explicit Search(Exploration& exploration) : out(exploration) {}

        Exploration& out;
        StoryGraph graph;
        std::unordered_map<StateKey, int, StateHash> known;
        std::map<std::pair<int, std::int32_t>, int> endingVertex;
        std::deque<int> queue;

        // The state's vertex; a new one is queued to be walked from.
        int Intern(const StateKey& key);
        // The ending's sink, one per ending node, whatever the karma.
        int EndingOf(int chapter, const std::string& chapterId, const Node& node, bool success);
    };

    Exploration Explore(const std::string& from);
    // Walks from the state of vertex `v` and adds what its segment leads to.
    void Expand(Search& search, int v);
    void FollowChoice(Search& search, int v, const StateKey& key, const Segment& seg);
    void FollowEnding(Search& search, int v, const StateKey& key, const Segment& seg);
    void FollowNextChapter(Search& search, int v, const StateKey& key, const Segment& seg);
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

int StoryExplorer::Impl::Search::Intern(const StateKey& key) {
    auto [it, inserted] = known.try_emplace(key, static_cast<int>(graph.vertices.size()));
    if (inserted) {
        graph.vertices.push_back({key, -1});
        queue.push_back(it->second);
    }
    return it->second;
}

int StoryExplorer::Impl::Search::EndingOf(int chapter, const std::string& chapterId,
                                          const Node& node, bool success) {
    auto [it, inserted] =
        endingVertex.try_emplace({chapter, node.ID}, static_cast<int>(graph.vertices.size()));
    if (inserted) {
        graph.vertices.push_back({StateKey{chapter, node.ID, 0, -1, false, false},
                                  static_cast<int>(out.endings.size())});
        Exploration::Ending ending;
        ending.chapter = chapterId;
        ending.node = node.ID;
        ending.success = success;
        out.endings.push_back(ending);
    }
    return it->second;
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

    Search search(out);
    if (StartOf(first) < 0) {
        out.errors.push_back({out.start, -1, "the chapter has no start node"});
    } else {
        search.Intern(StateKey{first, StartOf(first), 0, -1, true, false});
    }
    ChapterResult(first).entryKarma.insert(0);
    while (!search.queue.empty()) {
        const int v = search.queue.front();
        search.queue.pop_front();
        Expand(search, v);
    }
    out.states = search.graph.vertices.size();

    // ---- Path figures ----
    AddEndingFigures(search.graph, out);
    AddExampleWays(search.graph, out);
    for (std::size_t c = 0; c < chapterIds.size(); ++c) {
        const std::int32_t start = StartOf(static_cast<int>(c));
        if (start >= 0)
            ChapterResult(static_cast<int>(c)).routes =
                ChapterRoutes(search.graph, static_cast<int>(c), start, chapterIds);
    }

    // ---- The catalogue, the milestones, what no path reaches ----
    CheckExploration(out, content, reported, partChapters, wholePart);
    result = nullptr;
    return out;
}

void StoryExplorer::Impl::Expand(Search& search, int v) {
    const StateKey key = search.graph.vertices[static_cast<std::size_t>(v)].key;
    const Segment seg = Run(key.chapter, key.node, key.karma, key.rewindTo, key.fresh);
    switch (seg.kind) {
        case Segment::Kind::Choice:
            return FollowChoice(search, v, key, seg);
        case Segment::Kind::Ending:
            return FollowEnding(search, v, key, seg);
        case Segment::Kind::NextChapter:
            return FollowNextChapter(search, v, key, seg);
        case Segment::Kind::DeadEnd:
            Finding(search.out.errors, key.chapter, seg.node ? seg.node->ID : -1,
                    "dead end: " + seg.why);
            return;
        case Segment::Kind::Loop:
        case Segment::Kind::Unbounded:
        case Segment::Kind::Broken:
            Finding(search.out.errors, key.chapter, seg.node ? seg.node->ID : -1, seg.why);
            return;
    }
}

void StoryExplorer::Impl::FollowChoice(Search& search, int v, const StateKey& key,
                                       const Segment& seg) {
    // Recording the key point's choice is what a later failure rewinds to; as the chapter's
    // first record it rewinds to nothing, and the chapter restarts.
    std::int32_t rewindTo = seg.rewindTo;
    if (KeyPoint(*seg.node, Strings()))
        rewindTo = seg.fresh ? -1 : seg.node->ID;
    for (int index = 0; index < 2; ++index) {
        std::string why;
        const std::optional<std::int32_t> reached = Choose(key.chapter, *seg.node, index, why);
        if (!reached) {
            Finding(search.out.errors, key.chapter, seg.node->ID, "dead end: " + why);
            continue;
        }
        const int child =
            search.Intern(StateKey{key.chapter, *reached, seg.karma, rewindTo, false, key.retried});
        search.graph.edges.push_back({v, child, index + 1, seg.wait, seg.games, false});
    }
}

void StoryExplorer::Impl::FollowEnding(Search& search, int v, const StateKey& key,
                                       const Segment& seg) {
    const int sink = search.EndingOf(key.chapter, chapterIds[static_cast<std::size_t>(key.chapter)],
                                     *seg.node, seg.success);
    Exploration::Ending& ending = search.out.endings[static_cast<std::size_t>(
        search.graph.vertices[static_cast<std::size_t>(sink)].ending)];
    ending.karma.insert(seg.karma);
    search.graph.edges.push_back({v, sink, 0, seg.wait, seg.games, false});
    if (seg.success)
        return;
    // The restart button rewinds the journal to before the last key-point choice: the game
    // resumes there with that moment's karma, a state this path already holds. Without one the
    // chapter starts over, karma kept.
    ending.rewindsTo.insert(seg.rewindTo);
    if (seg.rewindTo < 0 && !key.retried && StartOf(key.chapter) >= 0) {
        const int restart =
            search.Intern(StateKey{key.chapter, StartOf(key.chapter), seg.karma, -1, true, true});
        search.graph.edges.push_back({v, restart, 0, 0, 0, true});
    }
}

void StoryExplorer::Impl::FollowNextChapter(Search& search, int v, const StateKey& key,
                                            const Segment& seg) {
    const int next = seg.nextChapter;
    ChapterResult(key.chapter).continuesTo.insert(chapterIds[static_cast<std::size_t>(next)]);
    ChapterResult(next).entryKarma.insert(seg.karma);
    if (StartOf(next) < 0) {
        Finding(search.out.errors, next, -1, "the chapter has no start node");
        return;
    }
    const int child = search.Intern(StateKey{next, StartOf(next), seg.karma, -1, true, false});
    search.graph.edges.push_back({v, child, 0, seg.wait, seg.games, false});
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
