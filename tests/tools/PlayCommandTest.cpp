#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "CaseName.h"
#include "PlayCommand.h"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = CHATQUEST_SOURCE_DIR;
const fs::path TOOL = fs::path(CHATQUEST_BINARY_DIR) / "chatquest-story";

struct PlayRun {
    std::vector<std::string> lines;
    // Stays -1 when the command could not be started or did not exit normally, so it cannot be
    // mistaken for a real exit code.
    int exitCode = -1;
};

// Runs the real tool on the game's assets, as a writer would, under the test's locale unless
// `locale` gives other variables ("LANG=... LANGUAGE=...").
// The tool's own errors (on stderr) are kept only when asked for.
PlayRun Play(const std::string& arguments, const fs::path& assets = SOURCE / "assets",
             bool withErrors = false, const std::string& locale = "") {
    const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + locale + " '" +
                                TOOL.string() + "' play --assets '" + assets.string() + "' " +
                                arguments + (withErrors ? " 2>&1" : " 2>/dev/null");
    PlayRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    std::string out;
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream stream(out);
    for (std::string line; std::getline(stream, line);) run.lines.push_back(line);
    return run;
}

// The chat's bubbles only: "[...]" lines are events, not the story.
std::vector<std::string> Bubbles(const std::vector<std::string>& lines) {
    std::vector<std::string> bubbles;
    for (const std::string& line : lines) {
        if (!line.starts_with("["))
            bubbles.push_back(line);
    }
    return bubbles;
}

class PlayCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chatquest-play-test-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's own writable
        // buffer. The path is usable only after it succeeds.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        data = pattern;
    }
    void TearDown() override {
        // With an error code, remove_all reports failures without throwing, so a failed cleanup
        // does not fail the test.
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
    fs::path data;
};

// Takes the first option at the first choice and the second option at the second.
const char* kStory = "--chapter Test01.SimpleMessages --choices 1,2 --lang EN";

TEST_F(PlayCommandTest, PrintsTheStoryLineByLineToItsEnding) {
    const PlayRun run = Play(kStory);
    ASSERT_EQ(run.exitCode, 0);
    const std::vector<std::string> expected = {
        "[chapter Test01.SimpleMessages]",
        "Character: Testing, testing. This is a plain message.",
        "Character: First bubble.",
        "Character: Second bubble.",
        "Character: Third, after a blank piece.",
        "* System line: Magpie sent a photo",
        "Cripple: The Cripple here. I speak slowly and write at length, to test how a wide bubble "
        "wraps its lines.",
        "Plumpy: Plumpy... here...",
        "Dictophone: 12 October. Dictophone recording.",
        "Blonde: The Blonde smiles.",
        "Biker: Biker. Short.",
        "Somebody: Somebody is watching you.",
        "[choice 1]",
        "Character: Karma minus two: this line is Magpie's.",
        "* Magpie is offline",
        "[wait 65 s]",
        "Character: I'm back after the wait.",
        "[choice 2]",
        "> Towards success",
        "Character: Nearly the end.",
        "* Success. Test passed.",
        "[ending SUCCESS 18]",
    };
    EXPECT_EQ(run.lines, expected);
}

TEST_F(PlayCommandTest, PrintsTheSameStoryTwiceAcrossAResume) {
    const std::string folder = " --data-dir '" + data.string() + "'";
    // The uninterrupted run is the reference that the resumed one is compared with.
    const PlayRun whole = Play(std::string(kStory));
    const PlayRun first = Play(std::string(kStory) + folder + " --exit-after-bubbles 5");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(Bubbles(first.lines).size(), 5u);

    // The second run takes the part played last and its saved progress.
    const PlayRun second = Play("--choices 1,2 --lang EN" + folder);
    // The fifth bubble is the system line, which comes before either choice, so the second run is
    // given both answers again.
    ASSERT_EQ(second.exitCode, 0);
    ASSERT_FALSE(second.lines.empty());
    EXPECT_EQ(second.lines.front(), "[resumed]");
    // The resumed run prints the earlier bubbles too, so its list equals the whole story and not
    // just the remainder.
    EXPECT_EQ(Bubbles(second.lines), Bubbles(whole.lines));
}

TEST_F(PlayCommandTest, AResumeDuringAWaitPrintsTheWaitOnceAfterTheHistory) {
    const std::string folder = " --data-dir '" + data.string() + "'";
    // The thirteenth bubble announces the wait; the player leaves during it.
    const PlayRun first = Play(std::string(kStory) + folder + " --exit-after-bubbles 13");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_GE(first.lines.size(), 2u);
    EXPECT_EQ(first.lines[first.lines.size() - 2], "[wait 65 s]");
    EXPECT_EQ(first.lines.back(), "[stopped: left the chat]");

    const PlayRun second = Play("--choices 2 --lang EN" + folder);
    ASSERT_EQ(second.exitCode, 0);
    const std::vector<std::string> expected = {
        "[resumed]",
        "Character: Testing, testing. This is a plain message.",
        "Character: First bubble.",
        "Character: Second bubble.",
        "Character: Third, after a blank piece.",
        "* System line: Magpie sent a photo",
        "Cripple: The Cripple here. I speak slowly and write at length, to test how a wide bubble "
        "wraps its lines.",
        "Plumpy: Plumpy... here...",
        "Dictophone: 12 October. Dictophone recording.",
        "Blonde: The Blonde smiles.",
        "Biker: Biker. Short.",
        "Somebody: Somebody is watching you.",
        "Character: Karma minus two: this line is Magpie's.",
        "* Magpie is offline",
        "[live]",
        "[wait 65 s]",
        "Character: I'm back after the wait.",
        "[choice 2]",
        "> Towards success",
        "Character: Nearly the end.",
        "* Success. Test passed.",
        "[ending SUCCESS 18]",
    };
    EXPECT_EQ(second.lines, expected);
}

TEST_F(PlayCommandTest, SaysWhyItStoppedBeforeTheStoryDid) {
    struct Case {
        const char* arguments;
        const char* last;
    };
    const Case cases[] = {
        {"--chapter Test01.SimpleMessages --lang EN", "[stopped: no more choices]"},
        {"--chapter Test01.SimpleMessages --lang EN --choices 1,2 --max-seconds 5",
         "[stopped: time limit]"},
        {"--chapter Test01.SimpleMessages --lang EN --exit-after-bubbles 2",
         "[stopped: left the chat]"},
    };
    for (const Case& c : cases) {
        const PlayRun run = Play(c.arguments);
        ASSERT_FALSE(run.lines.empty()) << c.arguments;
        EXPECT_EQ(run.lines.back(), c.last) << c.arguments;
        EXPECT_EQ(std::count_if(run.lines.begin(), run.lines.end(),
                                [](const std::string& l) { return l.starts_with("[stopped"); }),
                  1)
            << c.arguments;
    }
}

TEST(PlayUsage, NamesTheDefaultTimeLimitItStopsAt) {
    const std::string usage = tools::PlayCommand::USAGE;
    const std::string limit = std::to_string(static_cast<long>(tools::PlayOptions{}.maxSeconds));
    EXPECT_NE(usage.find("default " + limit), std::string::npos) << usage;
    EXPECT_NE(usage.find("[stopped: time limit]"), std::string::npos) << usage;
}

TEST_F(PlayCommandTest, NamesPrintsTheSpeakersAsThePlayerReadsThem) {
    struct Case {
        const char* lang;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"EN",
         {"Magpie: Testing, testing. This is a plain message.",
          "* System line: Magpie sent a photo", "Plumpy: Plumpy... here...",
          "The Biker: Biker. Short."}},
        {"RU", {"Сорока: ", "Хромой: ", "Пухлый: "}},
    };
    for (const Case& c : cases) {
        const PlayRun run = Play(std::string("--chapter Test01.SimpleMessages --choices 1,2 ") +
                                 "--names --lang " + c.lang);
        ASSERT_EQ(run.exitCode, 0);
        for (const std::string& wanted : c.lines) {
            EXPECT_TRUE(std::any_of(run.lines.begin(), run.lines.end(),
                                    [&](const std::string& l) { return l.starts_with(wanted); }))
                << c.lang << ": no line starts with " << wanted;
        }
        EXPECT_TRUE(std::none_of(run.lines.begin(), run.lines.end(), [](const std::string& l) {
            return l.starts_with("Character:") || l.starts_with("Cripple:");
        })) << c.lang;
    }
}

TEST_F(PlayCommandTest, ASaveThatCannotBeWrittenIsPrintedAndFailsTheRun) {
    // A file where the saves' folder should be: no save can be written, even as root.
    { std::ofstream(data / "Saves") << "in the way"; }
    const PlayRun run = Play(std::string(kStory) + " --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_FALSE(run.lines.empty());
    std::vector<std::string> failures;
    for (const std::string& line : run.lines) {
        if (line.starts_with("[save failed: "))
            failures.push_back(line);
    }
    EXPECT_EQ(failures, std::vector<std::string>{"[save failed: Not a directory]"})
        << "each reason once";
    EXPECT_EQ(run.lines.front(), "[save failed: Not a directory]") << "the launch's own saves";
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                        "[notice] Progress not saved: The game could not save your progress. The "
                        "last saved copy is kept. The reason: Not a directory"),
              run.lines.end())
        << "what the player is told";
    EXPECT_EQ(run.lines.back(), "[ending SUCCESS 18]") << "the story still plays to its end";
}

// A save the game cannot use as it is leaves a copy beside the new one, and play prints the
// notice the player reads, naming that copy.
struct SetAsideCase {
    const char* name;
    const char* save;
    const char* notice;  // up to the copy's path
};

class PlaySetAside : public PlayCommandTest, public ::testing::WithParamInterface<SetAsideCase> {};

TEST_P(PlaySetAside, LeavesACopyAndPrintsTheNotice) {
    fs::create_directories(data / "Saves");
    { std::ofstream(data / "Saves" / "Quest") << GetParam().save; }
    const PlayRun run =
        Play("--choices 1 --lang EN --exit-after-bubbles 3 --data-dir '" + data.string() + "'");
    EXPECT_EQ(run.exitCode, 0);
    std::vector<fs::path> kept;
    for (const auto& entry : fs::directory_iterator(data / "Saves")) {
        if (entry.path().filename().string().starts_with("Quest.damaged-"))
            kept.push_back(entry.path());
    }
    ASSERT_EQ(kept.size(), 1u);
    std::ifstream copy(kept[0]);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), GetParam().save);
    EXPECT_TRUE(fs::exists(data / "Saves" / "Quest")) << "the new one";
    const std::string notice = std::string(GetParam().notice) + " " + kept[0].string();
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), notice), run.lines.end()) << notice;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlaySetAside,
    ::testing::Values(
        SetAsideCase{"Damaged", "{\"Chapters\": [",
                     "[notice] Save set aside: The file that holds your progress is damaged and "
                     "cannot be read. It is kept beside the new one as a copy, and this part of "
                     "your progress starts afresh. The copy:"},
        SetAsideCase{
            "FromAnEditedStory",
            R"({"ActiveChapter": {"VideId": "Chapter1", "Messages": [{"Type": 2, "ID": 1}]},)"
            R"( "ActiveRecord": {"Type": 0, "NPC": 1, "ID": 987654}})",
            "[notice] The story has changed: The story has changed since your last save: "
            "the lines that no longer fit it were dropped, and you go on from the last "
            "one that does. The save as it was is kept beside the new one. The copy:"}),
    testing_names::ByName());

// The built puzzles are played through taps, in both languages; the answers come back the same
// in a resumed chat.
struct MinigamesCase {
    const char* name;
    const char* mode;
    const char* lang;
    std::vector<std::string> word;   // the lines of the first puzzle
    std::vector<std::string> grid;   // the letter grid's lines
    std::vector<std::string> chess;  // the chess puzzle's lines
    std::vector<std::string> stars;  // the constellation's lines
    std::vector<std::string>
        photo;  // the torn photo's: a wrong try is a piece dropped off its place
};

class PlayMinigames : public PlayCommandTest,
                      public ::testing::WithParamInterface<MinigamesCase> {};

TEST_P(PlayMinigames, PlaysEachBuiltPuzzleAsAsked) {
    const MinigamesCase& c = GetParam();
    const std::string folder = " --data-dir '" + data.string() + "'";
    const PlayRun run = Play(std::string("--chapter Test03.Minigame --choices 1 --lang ") + c.lang +
                             " --minigames " + c.mode + folder);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3 + c.word.size());
    EXPECT_EQ(
        std::vector<std::string>(run.lines.begin() + 2, run.lines.begin() + 2 + c.word.size()),
        c.word);
    // The later puzzles, played as asked too.
    for (const std::vector<std::string>* lines : {&c.grid, &c.chess, &c.stars, &c.photo}) {
        EXPECT_NE(std::search(run.lines.begin(), run.lines.end(), lines->begin(), lines->end()),
                  run.lines.end())
            << lines->front();
    }
    EXPECT_EQ(run.lines.back(), "[ending SUCCESS 908]");

    // A resume shows the answers that were posted.
    const PlayRun again = Play(std::string("--lang ") + c.lang + folder);
    EXPECT_NE(std::find(again.lines.begin(), again.lines.end(), c.word.back()), again.lines.end());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, PlayMinigames,
    ::testing::Values(
        MinigamesCase{"Solve",
                      "solve",
                      "EN",
                      {"[minigame M.WORD]", "[minigame M.WORD won]", "> MAGPIE."},
                      {"[minigame M.SHERLOCK]", "[minigame M.SHERLOCK won]", "> CLOCK."},
                      {"[minigame M.CHESS]", "[minigame M.CHESS won]", "> D6E7."},
                      {"[minigame M.CONSTELLATION]", "[minigame M.CONSTELLATION won]",
                       "> The Swan is flying to the lighthouse."},
                      {"[minigame M.PHOTO]", "[minigame M.PHOTO won]", "> It's the Zarya."}},
        MinigamesCase{"SkipRu",
                      "skip",
                      "RU",
                      {"[minigame M.WORD]", "[minigame M.WORD skipped]", "> СОРОКА."},
                      {"[minigame M.SHERLOCK]", "[minigame M.SHERLOCK skipped]", "> ЧАСЫ."},
                      {"[minigame M.CHESS]", "[minigame M.CHESS skipped]", "> D6E7."},
                      {"[minigame M.CONSTELLATION]", "[minigame M.CONSTELLATION skipped]",
                       "> Лебедь летит к маяку."},
                      {"[minigame M.PHOTO]", "[minigame M.PHOTO skipped]", "> Это «Заря»."}},
        MinigamesCase{
            "WrongFirst",
            "wrong-first",
            "EN",
            {"[minigame M.WORD]", "[minigame M.WORD wrong]", "[minigame M.WORD won]", "> MAGPIE."},
            {"[minigame M.SHERLOCK]", "[minigame M.SHERLOCK wrong]", "[minigame M.SHERLOCK won]",
             "> CLOCK."},
            {"[minigame M.CHESS]", "[minigame M.CHESS wrong]", "[minigame M.CHESS won]", "> D6E7."},
            {"[minigame M.CONSTELLATION]", "[minigame M.CONSTELLATION wrong]",
             "[minigame M.CONSTELLATION won]", "> The Swan is flying to the lighthouse."},
            {"[minigame M.PHOTO]", "[minigame M.PHOTO wrong]", "[minigame M.PHOTO won]",
             "> It's the Zarya."}},
        MinigamesCase{
            "WrongFirstRu",
            "wrong-first",
            "RU",
            {"[minigame M.WORD]", "[minigame M.WORD wrong]", "[minigame M.WORD won]", "> СОРОКА."},
            {"[minigame M.SHERLOCK]", "[minigame M.SHERLOCK wrong]", "[minigame M.SHERLOCK won]",
             "> ЧАСЫ."},
            {"[minigame M.CHESS]", "[minigame M.CHESS wrong]", "[minigame M.CHESS won]", "> D6E7."},
            {"[minigame M.CONSTELLATION]", "[minigame M.CONSTELLATION wrong]",
             "[minigame M.CONSTELLATION won]", "> Лебедь летит к маяку."},
            {"[minigame M.PHOTO]", "[minigame M.PHOTO wrong]", "[minigame M.PHOTO won]",
             "> Это «Заря»."}}),
    testing_names::ByName());

// Typed on the keyboard, in either language: the word, the picture's word and the code are won
// by typing alone (a typed answer that did not take would be skipped).
class PlayByKeys : public PlayCommandTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayByKeys, SolvesTheWordAndCodePuzzlesByTyping) {
    const std::string folder = " --data-dir '" + data.string() + "'";
    const PlayRun run = Play(std::string("--chapter Test03.Minigame --choices 1 --lang ") +
                             GetParam() + " --minigames keys" + folder);
    ASSERT_EQ(run.exitCode, 0);
    for (const char* tag : {"M.WORD", "M.PIC.Lighthouse", "M.CODE"}) {
        const std::string won = std::string("[minigame ") + tag + " won]";
        EXPECT_NE(std::find(run.lines.begin(), run.lines.end(), won), run.lines.end()) << won;
    }
    EXPECT_EQ(run.lines.back(), "[ending SUCCESS 908]");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, PlayByKeys, ::testing::Values("EN", "RU"),
                         [](const auto& lang) { return std::string(lang.param); });

TEST_F(PlayCommandTest, TimestampsShowTheTypingDelays) {
    const PlayRun run = Play(
        "--chapter Test01.SimpleMessages --choices 1 --lang EN --timestamps "
        "--speed 2 --max-seconds 12");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    // "[t] text": the first bubble after the fade and the 1.5 s start delay, the second after
    // the first's 42 characters (2.1 s) at double speed.
    const double first = std::stod(run.lines[1].substr(1));
    const double second = std::stod(run.lines[2].substr(1));
    EXPECT_NEAR(first, 2.5, 0.1);
    EXPECT_NEAR(second - first, 1.05, 0.03);
}

TEST_F(PlayCommandTest, ABrokenChapterFailsNamingTheFault) {
    const fs::path assets = data / "assets";
    fs::create_directories(assets);
    for (const char* name : {"Strings.json", "fonts", "sounds", "music"}) {
        fs::create_symlink(SOURCE / "assets" / name, assets / name);
    }
    std::ofstream(assets / "Broken.json")
        << R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": "one"}]})";
    const PlayRun run =
        Play("--data-dir '" + (data / "save").string() + "' --chapter Broken", assets, true);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(std::find(run.lines.begin(), run.lines.end(),
                        "play: Broken.json: Nodes[0].ID: expected an integer"),
              run.lines.end());
}

TEST_F(PlayCommandTest, FollowsTheDeviceLanguageUnlessToldOne) {
    const std::string chapter = "--chapter Test01.SimpleMessages --choices 1,2";
    const std::vector<std::string> russian = Bubbles(Play(chapter + " --lang RU").lines);
    const std::vector<std::string> english = Bubbles(Play(chapter + " --lang EN").lines);
    ASSERT_FALSE(russian.empty());
    ASSERT_NE(russian, english);
    const struct {
        const char* locale;
        const char* arguments;
        const std::vector<std::string>* expected;
    } cases[] = {
        {"LANG=ru_RU.UTF-8 LANGUAGE=", "", &russian},
        {"LANG=C.UTF-8 LANGUAGE=uk_UA:en", "", &russian},
        {"LANG=C.UTF-8 LANGUAGE=", "", &english},
        {"LANG=ru_RU.UTF-8 LANGUAGE=", " --lang EN", &english},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + c.arguments);
        EXPECT_EQ(Bubbles(Play(chapter + c.arguments, SOURCE / "assets", false, c.locale).lines),
                  *c.expected);
    }
}

TEST(PlayDeviceLocale, ReadsLangThenLanguageAsTheBackendDoes) {
    const struct {
        const char* lang;
        const char* language;
        const char* expected;
    } cases[] = {
        {"ru_RU.UTF-8", nullptr, "ru_RU"},
        {"be_BY@latin", nullptr, "be_BY"},
        {"C.UTF-8", nullptr, ""},
        {"C", "uk:en", "uk"},
        {"en_US.UTF-8", "ru", "en_US"},
        {nullptr, "ru_RU", "ru_RU"},
        {"", "", ""},
        {"C:ru", nullptr, "ru"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang ? c.lang : "(unset)") + " / " +
                     (c.language ? c.language : "(unset)"));
        EXPECT_EQ(tools::PlayCommand::DeviceLocale(c.lang, c.language), c.expected);
    }
}

// Exit code 2 marks refused arguments, as distinct from 1 for a chapter that fails to load.
TEST_F(PlayCommandTest, RefusesArgumentsItDoesNotKnow) {
    EXPECT_EQ(Play("--choices 1,3").exitCode, 2);
    EXPECT_EQ(Play("--waits sometimes").exitCode, 2);
    EXPECT_EQ(Play("--chapter ../Strings").exitCode, 2);
}

}  // namespace
