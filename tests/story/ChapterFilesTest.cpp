#include "story/ChapterFiles.h"

#include <gtest/gtest.h>

#include <string>

#include "story/Dialogue.h"

namespace {

// Each chapter id names one file and that file gives the id back; an id that would take another
// chapter's file is no chapter id.
TEST(ChapterFiles, EachIdHasAFileOfItsOwnThatNamesItBack) {
    const struct {
        const char* id;
        const char* file;
    } cases[] = {
        {"Chapter1", "Chapter1.json"},
        {"Chapter2.Part1", "Chapter2.1.json"},
        {"Chapter5.Part2", "Chapter5.2.json"},
        {"DLC_01", "DLC_01.json"},
        {"Test01.SimpleMessages", "Test01.SimpleMessages.json"},
        {"Story.Party", "Story.Party.json"},
        {"Chapter2.Part", "Chapter2.Part.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::ChapterFiles::FileName(c.id), c.file) << c.id;
        const std::string file = c.file;
        EXPECT_EQ(game::ChapterFiles::IdOf(file.substr(0, file.size() - 5)), c.id) << c.file;
        EXPECT_TRUE(game::Dialogue::IsValidChapterId(c.id)) << c.id;
    }
    EXPECT_EQ(game::ChapterFiles::FileName("Chapter2.Part1", ".chapter"), "Chapter2.1.chapter");
    EXPECT_FALSE(game::Dialogue::IsValidChapterId("Chapter2.1"));
}

}  // namespace
