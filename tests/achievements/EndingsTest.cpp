/*
 * Checks the two ending catalogues, one per story line, against expected numbers written out by
 * hand. A small helper builds a chapter state from an id and a list of found node numbers, and the
 * tests pass that state to the per-chapter queries. One further test walks the catalogue tables
 * themselves and compares their chapter ids with the story chapter lists. Because the expected
 * numbers are literals, adding or removing an ending means updating them here too.
 */
#include <gtest/gtest.h>

#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "achievements/StoryChapters.h"
#include "save/GameStatusSave.h"

namespace {

using game::BonusPartEndings;
using game::ChapterFiguresState;
using game::MainPartEndings;

ChapterFiguresState Figures(std::string chapter, std::vector<int> found = {}) {
    ChapterFiguresState state;
    state.VideID = std::move(chapter);
    state.FoundEndings = std::move(found);
    return state;
}

TEST(EndingsTest, CatalogueTotals) {
    const MainPartEndings main;
    EXPECT_EQ(main.GetTotalBadEndings(), 23);
    EXPECT_EQ(main.GetTotalGoodEndings(), 3);
    EXPECT_EQ(main.GetTotalEndingsCount(), 26);
    const BonusPartEndings bonus;
    EXPECT_EQ(bonus.GetTotalBadEndings(), 17);
    EXPECT_EQ(bonus.GetTotalGoodEndings(), 4);
    EXPECT_EQ(bonus.GetTotalEndingsCount(), 21);
}

// The rows of each table add up to the catalogue totals: 26 for the main line and 21 for the bonus
// line. An ending moved to another chapter therefore fails here even though the overall total
// still matches.
TEST(EndingsTest, PerChapterTotalsOverBothLines) {
    struct Case {
        const char* chapter;
        int total;
    };
    // The last two rows must give zero: one id belongs to the other story line, and "chapter1"
    // differs from a real id only in case, so ids are matched case-sensitively.
    const Case mainCases[] = {
        {"Chapter1", 6},       {"Chapter2.Part1", 1},   {"Chapter2.Part2", 2},
        {"Chapter2.Part3", 0}, {"Chapter3.Part1", 2},   {"Chapter3.Part2", 0},
        {"Chapter4.Part1", 3}, {"Chapter4.Part2", 0},   {"Chapter5.Part1", 3},
        {"Chapter5.Part2", 6}, {"GoodKarmaChapter", 1}, {"BadKarmaChapter", 1},
        {"EndNoMoney", 1},     {"DLC_01", 0},           {"chapter1", 0},
    };
    const MainPartEndings main;
    for (const Case& c : mainCases) {
        const auto figures = Figures(c.chapter);
        EXPECT_EQ(main.GetTotalEndingsCountForChapter(&figures), c.total) << c.chapter;
        EXPECT_EQ(main.HasEndingForChapter(c.chapter), c.total > 0) << c.chapter;
    }
    const Case bonusCases[] = {
        {"DLC_01", 1},          {"DLC_02", 3},           {"DLC_03", 3},
        {"DLC_04", 10},         {"DLC_EndBlondyDie", 1}, {"DLC_EndBlondyOk2", 1},
        {"DLC_EndBlondyOk", 1}, {"DLC_BadKarma", 1},     {"Chapter1", 0},
    };
    const BonusPartEndings bonus;
    for (const Case& c : bonusCases) {
        const auto figures = Figures(c.chapter);
        EXPECT_EQ(bonus.GetTotalEndingsCountForChapter(&figures), c.total) << c.chapter;
        EXPECT_EQ(bonus.HasEndingForChapter(c.chapter), c.total > 0) << c.chapter;
    }
}

// Only one direction is checked. A story chapter without endings, such as Chapter2.Part3, is
// allowed, but a catalogue id missing from the story list fails.
TEST(EndingsTest, EveryCatalogueChapterIsAStoryChapter) {
    auto check = [](const game::Endings& endings, const std::vector<std::string>& ids) {
        for (const auto* table : {&endings.BadEndings(), &endings.GoodEndings()}) {
            for (const auto& [chapter, nodes] : *table) {
                EXPECT_NE(std::find(ids.begin(), ids.end(), chapter), ids.end()) << chapter;
            }
        }
    };
    check(MainPartEndings(), game::StoryChapters::MainPart());
    check(BonusPartEndings(), game::StoryChapters::BonusPart());
}

TEST(EndingsTest, FoundCountsOnlyListedEndingsOfThatChapter) {
    struct Case {
        ChapterFiguresState figures;
        int found;
    };
    const MainPartEndings main;
    // In the first row 39 and 52 are endings of Chapter1 and 999 is not, so two are counted.
    const Case cases[] = {
        {Figures("Chapter1", {39, 52, 999}), 2},
        {Figures("Chapter1", {}), 0},
        {Figures("Chapter1", {39, 41, 68, 71, 62, 52}), 6},
        {Figures("Chapter2.Part3", {1, 2}), 0},
        {Figures("GoodKarmaChapter", {78}), 1},
        // Node 78 is an ending of EndNoMoney, not of this chapter.
        {Figures("Chapter5.Part2", {78}), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(main.GetFoundEndingsCountForChapter(&c.figures), c.found) << c.figures.VideID;
    }
}

// A null state is valid input and counts as zero, so callers may pass the result of a failed
// lookup.
TEST(EndingsTest, AbsentChapterCountsNothing) {
    const MainPartEndings main;
    EXPECT_EQ(main.GetTotalEndingsCountForChapter(nullptr), 0);
    EXPECT_EQ(main.GetFoundEndingsCountForChapter(nullptr), 0);
}

}  // namespace
