#pragma once

#include <compare>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace tools {

enum class StoryPart { Main, Bonus };

// Counts of paths overflow 64 bits on a whole story; a double keeps the magnitude.
struct PathStats {
    bool bounded = true;  // false: a loop lies on the way, so longest and counts are unbounded
    double paths = 0;
    std::int64_t minWait = 0, maxWait = 0;  // seconds
    int minGames = 0, maxGames = 0;
};

// Everything one exploration of a story line found.
struct Exploration {
    struct Finding {
        std::string chapter;
        std::int32_t node = -1;  // -1: the chapter as a whole
        std::string message;
    };
    struct Ending {
        std::string chapter;
        std::int32_t node = 0;
        bool success = false;
        bool catalogued = false;
        std::set<std::int32_t> karma;  // karma values with which it is reached
        PathStats stats;
        // Replies (1 or 2) of one shortest way there from the start, failures not retried.
        std::vector<int> example;
        bool exampleFound = false;
        // Key points a failure here rewinds to; -1 when it restarts the chapter.
        std::set<std::int32_t> rewindsTo;
    };
    struct KarmaCheck {
        std::string chapter;
        std::int32_t node = 0;
        bool atEnding = false;  // an ending's karma check, else a bonus player node
        // Karma seen there, each with where it leads (a chapter id or "node N").
        std::map<std::int32_t, std::string> branches;
        std::set<std::string> Sides() const;
    };
    struct Minigame {
        std::string tag;
        std::int32_t node = 0;
        auto operator<=>(const Minigame&) const = default;
    };
    struct Chapter {
        std::string id;
        bool inScope = false;  // a chapter of the story line, checked against the catalogue
        bool reached = false;
        std::size_t nodeCount = 0;
        std::set<std::int32_t> reachedNodes;
        std::vector<std::int32_t> unreachable;  // file order
        std::set<std::int32_t> entryKarma;
        std::set<Minigame> minigames;
        std::set<std::string> continuesTo;  // chapters its endings lead to
        // Per node, the lowest and highest karma the cursor has on it.
        std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> karmaAt;
        PathStats routes;  // distinct routes from the chapter's start to its exits
    };

    StoryPart part = StoryPart::Main;
    std::string language;
    std::string start;
    std::vector<Chapter> chapters;          // scope chapters in story order, then others as reached
    std::vector<Ending> endings;            // reached, in the order first found
    std::vector<Finding> unreachedEndings;  // catalogued, in scope, never reached
    struct MilestoneResult {
        std::string achievement;
        bool reveals = false;
        std::string chapter;
        std::vector<int> nodes;
        bool reached = false;
    };
    std::vector<MilestoneResult> milestones;
    std::vector<KarmaCheck> karmaChecks;
    std::vector<Finding> errors;    // dead ends, loops, broken chapters, unbounded karma
    std::vector<Finding> warnings;  // one-sided karma checks, karma kept by a restart, ...
    PathStats total;                // from the start to every SUCCESS or FAIL ending
    std::size_t states = 0;

    // Exit 1 material: a catalogued ending or a milestone unreached, or any error.
    bool Passed() const;
    const Chapter* FindChapter(const std::string& id) const;
};

// "1h 02m 05s" style, for reports.
std::string FormatSeconds(std::int64_t seconds);
// An exact whole number while it fits, else "~1.2e+21".
std::string FormatCount(double count);

}  // namespace tools
