#include "achievements/StoryChapters.h"

#include <utility>

namespace game {

const std::vector<std::string>& StoryChapters::MainPart() {
    static const std::vector<std::string> ids = {
        "Chapter1",         "Chapter2.Part1",  "Chapter2.Part2", "Chapter2.Part3", "Chapter3.Part1",
        "Chapter3.Part2",   "Chapter4.Part1",  "Chapter4.Part2", "Chapter5.Part1", "Chapter5.Part2",
        "GoodKarmaChapter", "BadKarmaChapter", "EndNoMoney"};
    return ids;
}

const std::vector<std::string>& StoryChapters::BonusPart() {
    static const std::vector<std::string> ids = {
        "DLC_01",           "DLC_02",           "DLC_03",          "DLC_04",
        "DLC_EndBlondyDie", "DLC_EndBlondyOk2", "DLC_EndBlondyOk", "DLC_BadKarma"};
    return ids;
}

int StoryChapters::TitleId(const std::string& chapter) {
    // The finals of each line share one title.
    static const std::pair<const char*, int> titles[] = {
        {"Chapter1", 3700},         {"Chapter2.Part1", 3701},   {"Chapter2.Part2", 3702},
        {"Chapter2.Part3", 3703},   {"Chapter3.Part1", 3704},   {"Chapter3.Part2", 3705},
        {"Chapter4.Part1", 3706},   {"Chapter4.Part2", 3707},   {"Chapter5.Part1", 3708},
        {"Chapter5.Part2", 3709},   {"GoodKarmaChapter", 3710}, {"BadKarmaChapter", 3710},
        {"EndNoMoney", 3710},       {"DLC_01", 3720},           {"DLC_02", 3721},
        {"DLC_03", 3722},           {"DLC_04", 3723},           {"DLC_EndBlondyDie", 3724},
        {"DLC_EndBlondyOk2", 3724}, {"DLC_EndBlondyOk", 3724},  {"DLC_BadKarma", 3724}};
    for (const auto& [id, title] : titles) {
        if (chapter == id)
            return title;
    }
    return 0;
}

}  // namespace game
