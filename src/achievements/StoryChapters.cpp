/*
 * Holds the chapter ids of each story line in a function-local static, built on the first call and
 * shared by later ones. Callers get a const reference to that one list, not a copy of their own.
 */
#include "achievements/StoryChapters.h"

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

}  // namespace game
