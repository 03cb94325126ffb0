#pragma once

#include <filesystem>
#include <ostream>
#include <span>
#include <string>

#include "StoryExplorer.h"

namespace tools {

// `chatquest-story graph`: one chapter's map as a Graphviz graph, drawn by `dot` into SVG or PNG.
struct GraphOptions {
    std::filesystem::path assets = "assets";
    std::string chapter;
    std::string language = "EN";
    std::string format = "svg";  // dot, svg or png
    std::filesystem::path out;   // empty: stdout for dot, else "<chapter>.<format>"
};

class GraphCommand {
public:
    static constexpr const char* USAGE =
        "usage: chatquest-story graph CHAPTER [--assets DIR] [--lang RU|EN]\n"
        "                             [--format dot|svg|png] [--out FILE]\n";

    static bool Parse(std::span<char*> args, GraphOptions& options, std::string& error);
    static int Run(const GraphOptions& options, std::ostream& out, std::ostream& err);
    static int Main(std::span<char*> args);

    // The chapter's graph in the dot language; `explored` marks what no path reaches.
    static std::string ToDot(const std::string& chapterId, const game::Dialogue& dialogue,
                             const game::StringsProject& strings, const Exploration& explored,
                             StoryPart part);
};

}  // namespace tools
