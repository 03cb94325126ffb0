#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Exploration.h"
#include "StoryContent.h"

namespace tools {

// Walks every path of a story line with the game's own cursor and rules, memoising on the
// chapter, the node, the karma and what a failure would rewind to.
class StoryExplorer {
public:
    StoryExplorer(StoryContent& content, StoryPart part);
    ~StoryExplorer();

    // From `fromChapter` (the part's first chapter when empty) at karma 0. With a chapter given,
    // only the chapters reached are checked against the catalogue.
    Exploration Explore(const std::string& fromChapter = {});

    // The chat that these replies give from `fromChapter` (empty: the part's start), waits waited
    // out, in the lines `play` prints. Stops where the replies run out, at an ending, or where the
    // story stops; `error` says why it stopped early.
    std::vector<std::string> Trace(const std::string& fromChapter, const std::vector<int>& choices,
                                   std::string& error);

    static std::string FirstChapter(StoryPart part);
    static const std::vector<std::string>& PartChapters(StoryPart part);

private:
    class Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace tools
