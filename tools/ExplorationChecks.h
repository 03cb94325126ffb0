#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Exploration.h"

namespace tools {

class StoryContent;

// The nodes the quest reported to the achievements on some path, by chapter.
using ReportedNodes = std::set<std::pair<std::string, std::int32_t>>;

// What an exploration's walk found, held against the game's catalogues: the endings catalogue,
// the milestones, the chapters of the part, the nodes no path reaches, and the karma checks and
// restarts worth a warning. With `wholePart` false (a walk from a chapter given) only the
// chapters of the part that were reached are in scope.
void CheckExploration(Exploration& out, StoryContent& content, const ReportedNodes& reported,
                      const std::vector<std::string>& partChapters, bool wholePart);

}  // namespace tools
