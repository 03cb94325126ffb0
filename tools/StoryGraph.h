#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Exploration.h"

namespace tools {

// The states an exploration reaches, the ways between them, and the path figures over them.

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

struct StoryGraph {
    std::vector<Vertex> vertices;
    std::vector<Edge> edges;
};

// Path figures from `start` over the playthrough edges (restarts left out), per vertex: exact on
// the acyclic part, unbounded behind a loop.
std::vector<PathStats> PathFigures(std::size_t count, const std::vector<Edge>& edges, int start);

// Each reached ending's figures from the first state, and the total over all of them.
void AddEndingFigures(const StoryGraph& graph, Exploration& out);
// One shortest way to each ending from the first state, in replies.
void AddExampleWays(const StoryGraph& graph, Exploration& out);
// The distinct routes through one chapter from its start node to its exits: the playthrough
// edges seen as node to node, karma set aside.
PathStats ChapterRoutes(const StoryGraph& graph, int chapter, std::int32_t start,
                        const std::vector<std::string>& chapterIds);

}  // namespace tools
