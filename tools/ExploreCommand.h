#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "StoryExplorer.h"

namespace tools {

// `chatquest-story explore`: every path of the story line(s), checked against the endings
// catalogue and the achievements, as text or JSON; or, with --trace, the chat one list of
// replies gives, in the lines `play` prints.
struct ExploreOptions {
    std::filesystem::path assets = "assets";
    std::vector<StoryPart> parts{StoryPart::Main, StoryPart::Bonus};
    bool partGiven = false;
    std::string language = "EN";
    bool json = false;
    std::string from;  // empty: each part's first chapter
    std::optional<std::vector<int>> trace;
};

class ExploreCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story explore [--assets DIR] [--part main|bonus|all] [--lang RU|EN]\n"
        "                               [--json] [--from CHAPTER] [--trace 1,2,...]\n";

    static bool Parse(std::span<char*> args, ExploreOptions& options, std::string& error);
    // Prints the report; 0 when every catalogued ending and milestone is reached and nothing is
    // broken, 1 otherwise, 2 when the content cannot be read.
    static int Run(const ExploreOptions& options, std::ostream& out, std::ostream& err);
    static int Main(std::span<char*> args);

    static void PrintText(const Exploration& result, std::ostream& out);
    static std::string ToJson(const std::vector<Exploration>& results);
};

}  // namespace tools
