#include "StoryGraph.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <map>
#include <queue>
#include <set>
#include <tuple>

namespace tools {

namespace {

using Adjacency = std::vector<std::vector<int>>;

// The playthrough edges leaving each vertex, by index.
Adjacency OutEdges(std::size_t count, const std::vector<Edge>& edges) {
    Adjacency out(count);
    for (std::size_t i = 0; i < edges.size(); ++i) {
        if (!edges[i].retry)
            out[static_cast<std::size_t>(edges[i].from)].push_back(static_cast<int>(i));
    }
    return out;
}

std::vector<bool> Reachable(const Adjacency& out, const std::vector<Edge>& edges, int start) {
    std::vector<bool> reach(out.size(), false);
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
    return reach;
}

// The least sum of `weight` from the start to each vertex: it holds behind loops too.
template <class Weight>
std::vector<std::int64_t> Shortest(const Adjacency& out, const std::vector<Edge>& edges, int start,
                                   Weight weight) {
    std::vector<std::int64_t> best(out.size(), std::numeric_limits<std::int64_t>::max());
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
}

// Path counts and the longest waits and most minigames, in topological order from the start;
// `done` marks the vertices reached that way (those on or behind a loop are not).
void LongestAndCounts(const Adjacency& out, const std::vector<Edge>& edges,
                      const std::vector<bool>& reach, int start, std::vector<PathStats>& at,
                      std::vector<bool>& done) {
    const std::size_t count = out.size();
    std::vector<int> indegree(count, 0);
    for (std::size_t v = 0; v < count; ++v) {
        if (!reach[v])
            continue;
        for (int e : out[v])
            ++indegree[static_cast<std::size_t>(edges[static_cast<std::size_t>(e)].to)];
    }
    std::vector<bool> seeded(count, false);
    at[static_cast<std::size_t>(start)].paths = 1;
    seeded[static_cast<std::size_t>(start)] = true;
    std::deque<int> ready;
    if (indegree[static_cast<std::size_t>(start)] == 0)
        ready.push_back(start);
    while (!ready.empty()) {
        const int v = ready.front();
        ready.pop_front();
        done[static_cast<std::size_t>(v)] = true;
        const PathStats here = at[static_cast<std::size_t>(v)];
        for (int e : out[static_cast<std::size_t>(v)]) {
            const Edge& edge = edges[static_cast<std::size_t>(e)];
            PathStats& there = at[static_cast<std::size_t>(edge.to)];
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
}

// Adds one exit's figures to a total over several: counts add up, the extremes widen.
void Merge(PathStats& total, const PathStats& s, bool& any) {
    total.bounded = total.bounded && s.bounded;
    total.paths += s.paths;
    total.minWait = any ? std::min(total.minWait, s.minWait) : s.minWait;
    total.maxWait = any ? std::max(total.maxWait, s.maxWait) : s.maxWait;
    total.minGames = any ? std::min(total.minGames, s.minGames) : s.minGames;
    total.maxGames = any ? std::max(total.maxGames, s.maxGames) : s.maxGames;
    any = true;
}

// The first state, or -1 when the exploration has none (it ended before it began).
int StartVertex(const StoryGraph& graph) {
    return graph.vertices.empty() || graph.vertices.front().ending >= 0 ? -1 : 0;
}

}  // namespace

std::vector<PathStats> PathFigures(std::size_t count, const std::vector<Edge>& edges, int start) {
    std::vector<PathStats> at(count, PathStats{});
    const Adjacency out = OutEdges(count, edges);
    if (start < 0 || static_cast<std::size_t>(start) >= count)
        return at;
    const std::vector<bool> reach = Reachable(out, edges, start);
    const auto minWait = Shortest(out, edges, start, [](const Edge& e) { return e.wait; });
    const auto minGames =
        Shortest(out, edges, start, [](const Edge& e) { return std::int64_t(e.games); });
    std::vector<bool> done(count, false);
    LongestAndCounts(out, edges, reach, start, at, done);
    for (std::size_t v = 0; v < count; ++v) {
        if (!reach[v])
            continue;
        PathStats& s = at[v];
        s.minWait = minWait[v];
        s.minGames = static_cast<int>(minGames[v]);
        if (!done[v]) {
            s.bounded = false;  // on a loop, or behind one
            s.paths = std::numeric_limits<double>::infinity();
        }
    }
    return at;
}

void AddEndingFigures(const StoryGraph& graph, Exploration& out) {
    const std::vector<PathStats> figures =
        PathFigures(graph.vertices.size(), graph.edges, StartVertex(graph));
    out.total.paths = 0;
    bool anyEnding = false;
    for (std::size_t v = 0; v < graph.vertices.size(); ++v) {
        if (graph.vertices[v].ending < 0)
            continue;
        Exploration::Ending& ending =
            out.endings[static_cast<std::size_t>(graph.vertices[v].ending)];
        ending.stats = figures[v];
        Merge(out.total, ending.stats, anyEnding);
    }
}

void AddExampleWays(const StoryGraph& graph, Exploration& out) {
    if (StartVertex(graph) < 0)
        return;
    const std::vector<Vertex>& vertices = graph.vertices;
    const std::vector<Edge>& edges = graph.edges;
    std::vector<int> via(vertices.size(), -2);
    via[0] = -1;
    const Adjacency outEdges = OutEdges(vertices.size(), edges);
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
            const Edge& edge = edges[static_cast<std::size_t>(via[static_cast<std::size_t>(at)])];
            if (edge.choice)
                ending.example.push_back(edge.choice);
            at = edge.from;
        }
        std::reverse(ending.example.begin(), ending.example.end());
    }
}

PathStats ChapterRoutes(const StoryGraph& graph, int chapter, std::int32_t start,
                        const std::vector<std::string>& chapterIds) {
    std::map<std::string, int> ids;
    auto idOf = [&ids](const std::string& name) {
        return ids.try_emplace(name, static_cast<int>(ids.size())).first->second;
    };
    const int startId = idOf("node " + std::to_string(start));
    std::set<std::tuple<int, int, int, std::int64_t, int>> projected;
    for (const Edge& edge : graph.edges) {
        const Vertex& source = graph.vertices[static_cast<std::size_t>(edge.from)];
        if (edge.retry || source.ending >= 0 || source.key.chapter != chapter)
            continue;
        const Vertex& to = graph.vertices[static_cast<std::size_t>(edge.to)];
        std::string target;
        if (to.ending >= 0)
            target = "ending " + std::to_string(to.key.node);
        else if (to.key.chapter != chapter)
            target = "chapter " + chapterIds[static_cast<std::size_t>(to.key.chapter)];
        else
            target = "node " + std::to_string(to.key.node);
        projected.emplace(idOf("node " + std::to_string(source.key.node)), idOf(target),
                          edge.choice, edge.wait, edge.games);
    }
    std::vector<Edge> local;
    for (const auto& [a, b, choice, wait, games] : projected)
        local.push_back({a, b, choice, wait, games, false});
    const std::vector<PathStats> routes = PathFigures(ids.size(), local, startId);
    PathStats total;
    bool any = false;
    for (const auto& [name, id] : ids) {
        if (!name.starts_with("node "))
            Merge(total, routes[static_cast<std::size_t>(id)], any);
    }
    return total;
}

}  // namespace tools
