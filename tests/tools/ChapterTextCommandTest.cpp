#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "story/ChapterFiles.h"

#include "tools/ToolRun.h"

namespace {

using namespace tooltest;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Every chapter the asset folder holds now, whatever the story's writers added or renamed.
std::vector<std::string> ShippedChapters() {
    std::vector<std::string> chapters;
    for (const auto& entry : fs::directory_iterator(SOURCE / "assets")) {
        const fs::path path = entry.path();
        if (path.extension() == ".json" && path.filename() != "Strings.json")
            chapters.push_back(game::ChapterFiles::IdOf(path.stem().string()));
    }
    return chapters;
}

// A copy of the shipped asset folder's content files.
void CopyContent(const fs::path& to) {
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(SOURCE / "assets")) {
        if (entry.path().extension() == ".json")
            fs::copy_file(entry.path(), to / entry.path().filename());
    }
}

TEST(ChapterTextCommand, EveryShippedChapterAndTheTableSurviveDecompileAndCompileByteForByte) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    CopyContent(assets);
    const std::vector<std::string> chapters = ShippedChapters();
    ASSERT_FALSE(chapters.empty());
    std::string files;
    for (const std::string& chapter : chapters) {
        const fs::path text = dir.path / game::ChapterFiles::FileName(chapter, ".chapter");
        const ToolRun run =
            RunTool("decompile " + chapter + " --assets " + Quote(assets) + " -o " + Quote(text));
        ASSERT_EQ(run.exitCode, 0) << chapter << ": " << run.out;
        EXPECT_EQ(run.out, "") << chapter << ": the shipped file is laid out as compile writes it";
        files += " " + Quote(text);
    }
    const ToolRun compile = RunTool("compile" + files + " --assets " + Quote(assets));
    ASSERT_EQ(compile.exitCode, 0) << compile.out;
    EXPECT_EQ(compile.out.find("new ids written"), std::string::npos) << compile.out;
    for (const auto& entry : fs::directory_iterator(assets)) {
        EXPECT_TRUE(ReadAll(entry.path()) == ReadAll(SOURCE / "assets" / entry.path().filename()))
            << entry.path().filename() << " changed in the round trip";
    }
}

// A test chapter written from scratch, in place of the developer panel's first one, compiles
// into the real story's folder, passes the checks and plays; the ids it was given are written
// into it, so a second compile changes nothing.
TEST(ChapterTextCommand, AChapterWrittenFromScratchCompilesChecksAndPlays) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    CopyContent(assets);
    fs::remove(assets / "Test01.SimpleMessages.json");
    const fs::path text = dir.path / "Test01.SimpleMessages.chapter";
    fs::copy_file(SOURCE / "tests" / "fixtures" / "text" / "Test01.SimpleMessages.chapter", text);
    ToolRun run = RunTool("compile " + Quote(text) + " --assets " + Quote(assets));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string stamped = ReadAll(text);
    EXPECT_TRUE(
        std::regex_search(stamped, std::regex("\nCharacter #7 \\^\\d+ puzzle CODE \\^\\d+\n")))
        << stamped;
    const std::string json = ReadAll(assets / "Test01.SimpleMessages.json");
    const std::string table = ReadAll(assets / "Strings.json");

    run = RunTool("lint --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("lint: 0 errors, 0 warnings"), std::string::npos) << run.out;
    run = RunTool("explore --from Test01.SimpleMessages --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("endings reached: 2"), std::string::npos) << run.out;
    run = RunTool(
        "play --chapter Test01.SimpleMessages --choices 1,1 --waits skip --lang EN "
        "--assets " +
        Quote(assets));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    for (const char* line : {"> Ask the night porter. Politely.", "[minigame M.CODE won]",
                             "[wait 30 s]", "[ending SUCCESS 11]"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    run = RunTool("play --chapter Test01.SimpleMessages --choices 2 --assets " + Quote(assets));
    EXPECT_NE(run.out.find("[ending FAIL 6]"), std::string::npos) << run.out;

    run = RunTool("compile " + Quote(text) + " --assets " + Quote(assets));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(ReadAll(text), stamped);
    EXPECT_TRUE(ReadAll(assets / "Test01.SimpleMessages.json") == json);
    EXPECT_TRUE(ReadAll(assets / "Strings.json") == table);
}

TEST(ChapterTextCommand, AnErrorInAnyFileWritesNothing) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    CopyContent(assets);
    const fs::path good = dir.path / "Test07.Music.chapter";
    ASSERT_EQ(
        RunTool("decompile Test07.Music --assets " + Quote(assets) + " -o " + Quote(good)).exitCode,
        0);
    const fs::path bad = dir.path / "Test03.Minigame.chapter";
    WriteAll(bad, "chapter \"T\"\nSYSTEM\n  ru: а\n  en: a\n  -> nowhere\n");
    std::string goodText = ReadAll(good);
    goodText += "\nSYSTEM\n  ru: ещё\n  en: more\n";  // needs new ids, which are not written in
    WriteAll(good, goodText);
    const std::string table = ReadAll(assets / "Strings.json");

    const ToolRun run =
        RunTool("compile " + Quote(good) + " " + Quote(bad) + " --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.out.find("Test03.Minigame.chapter:5:6: error: no label \"nowhere\""),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("compile: nothing written"), std::string::npos) << run.out;
    EXPECT_TRUE(ReadAll(assets / "Strings.json") == table);
    EXPECT_TRUE(ReadAll(assets / "Test07.Music.json") ==
                ReadAll(SOURCE / "assets" / "Test07.Music.json"));
    EXPECT_EQ(ReadAll(good), goodText);
}

// Before an edit is committed, saves-check names the saves it would cut short and says where
// the resume would take them back to.
TEST(ChapterTextCommand, SavesCheckNamesTheSavesAnEditCutsShort) {
    TempDir dir;
    const fs::path assets = dir.path / "assets";
    const fs::path data = dir.path / "data";
    CopyContent(assets);
    ToolRun run =
        RunTool("play --part main --choices 1 --exit-after-bubbles 8 --lang EN --assets " +
                Quote(assets) + " --data-dir " + Quote(data));
    ASSERT_NE(run.out.find("[stopped: left the chat]"), std::string::npos) << run.out;
    run = RunTool("saves-check " + Quote(data) + " --assets " + Quote(assets));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // The chapter's second node taken out of its text (a label above it names the next one).
    const fs::path text = dir.path / "Chapter1.chapter";
    ASSERT_EQ(
        RunTool("decompile Chapter1 --assets " + Quote(assets) + " -o " + Quote(text)).exitCode, 0);
    std::string chapter = ReadAll(text);
    std::size_t header = chapter.find("\n\n");
    header = chapter.find("\n\n", header + 2) + 2;
    if (chapter.compare(header, 2, "= ") == 0)
        header = chapter.find('\n', header) + 1;
    const std::size_t end = chapter.find("\n\n", header) + 2;
    chapter.erase(header, end - header);
    WriteAll(text, chapter);
    run = RunTool("compile " + Quote(text) + " --assets " + Quote(assets));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    run = RunTool("saves-check " + Quote(data) + " --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_NE(run.out.find("Quest: the edit cuts this save short: resuming keeps 1 of the "),
              std::string::npos)
        << run.out;
}

}  // namespace
