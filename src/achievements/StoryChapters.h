#pragma once

#include <string>
#include <vector>

namespace game {

// The chapter ids of both story lines. The chapter scripts decide which follows which; these
// lists only say which ids exist and where each line starts.
class StoryChapters {
public:
    static constexpr const char* MAIN_FIRST = "Chapter1";
    static constexpr const char* BONUS_FIRST = "DLC_01";

    // In story order, the final chapters last.
    static const std::vector<std::string>& MainPart();
    static const std::vector<std::string>& BonusPart();
    // The string of a chapter's title ("Chapter 1. Arrival"); 0 for a chapter without one.
    static int TitleId(const std::string& chapter);
};

}  // namespace game
