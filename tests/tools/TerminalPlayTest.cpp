#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "ProcessState.h"
#include "TerminalPlay.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Sprite.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/Letters.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "quest/MessageList.h"
#include "quest/Quest.h"
#include "scenes/Scenes.h"
#include "story/StringsProject.h"

namespace {

namespace fs = std::filesystem;

const fs::path SOURCE = CHATQUEST_SOURCE_DIR;

// The terminal game on the game's own story, on a virtual clock: keys go in as bytes, the
// terminal's text comes out in `out`.
class TerminalPlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chatquest-terminal-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        engine::Files::SetAssetsDir(SOURCE / "assets");
        engine::Files::SetDataDir(dir);
        engine::Log::SetStderrEnabled(false);
        engine::Device::SetSystemLanguage("en");
        engine::Fonts::UseApproximateMetrics();
        engine::Sprite::UseBlankImages();
    }
    void TearDown() override {
        session.reset();
        testsupport::ResetProcessState();
        engine::Log::SetStderrEnabled(true);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // A new process on the same data folder.
    void Start(const std::string& chapter = "") {
        session.reset();
        testsupport::ResetProcessState();
        engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
        engine::Preferences::SetInt("rma-show", 0);  // the rate prompt holds every wait
        game::RegisterScenes();
        out.str("");
        options.chapter = chapter;
        options.bonus = false;
        session = std::make_unique<tools::TerminalSession>(options, out);
        ASSERT_TRUE(session->Start()) << out.str();
    }

    // Game time passes in display frames until `done` or `limit` seconds.
    bool Until(const std::function<bool()>& done, double limit = 120.0) {
        for (double t = 0; t < limit; t += 1.0 / 60) {
            if (done())
                return true;
            if (!session->Advance(1.0 / 60))
                return done();
        }
        return done();
    }
    // Until `text` is printed after the last Fresh().
    bool UntilSaid(const std::string& text, double limit = 120.0) {
        return Until([&] { return out.str().find(text, read) != std::string::npos; }, limit);
    }
    // Everything printed after the last time this was asked.
    std::string Fresh() {
        const std::string all = out.str();
        std::string fresh = all.substr(std::min(read, all.size()));
        read = all.size();
        return fresh;
    }
    game::Quest* Quest() const {
        engine::GameObject* object = engine::GameObject::FindInScene("Canvas/Quest");
        return object ? object->GetComponent<game::Quest>() : nullptr;
    }
    template <class T>
    T* Running() const {
        T* puzzle = Quest()->gameObject()->GetComponentInChildren<T>(true);
        return puzzle && puzzle->IsRunning() ? puzzle : nullptr;
    }
    // The word the running puzzle waits for, as the player types it (lower case is fine).
    std::string Keyword() const {
        std::u16string word;
        for (auto* puzzle :
             Quest()->gameObject()->GetComponentsInChildren<game::KeywordMinigame>(true))
            if (puzzle->IsRunning())
                word = puzzle->KeyWord();
        if (auto* grid = Running<game::SherlockMinigame>())
            word = grid->KeyWord();
        std::string utf8;
        for (char16_t c : word) {
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        return utf8;
    }

    fs::path dir;
    tools::TerminalOptions options;
    std::ostringstream out;
    std::size_t read = 0;
    std::unique_ptr<tools::TerminalSession> session;
};

TEST_F(TerminalPlayTest, RepliesByDigitAndLeavingWithCtrlCResumesAtTheSameLine) {
    Start();
    ASSERT_TRUE(UntilSaid("  1) ")) << out.str();
    ASSERT_TRUE(UntilSaid("  2) "));
    const std::string shown = out.str();
    // The first bubble comes after its typing delay, not with the title.
    EXPECT_NE(shown.find("Magpie: "), std::string::npos);
    const std::string reply = shown.substr(
        shown.find("  1) ") + 5, shown.find('\n', shown.find("  1) ")) - shown.find("  1) ") - 5);
    session->Keys("1");
    ASSERT_TRUE(UntilSaid("You: " + reply)) << out.str();
    // Three lines further on, the reply is no longer among the latest.
    for (int k = 0; k < 3; ++k) {
        Fresh();
        ASSERT_TRUE(UntilSaid("\nMagpie: ", 30));
    }
    for (int frame = 0; frame < 6; ++frame) session->Advance(1.0 / 60);
    std::string last = Fresh();
    last = last.substr(last.rfind("Magpie: "));
    last = last.substr(0, last.find('\n'));
    session->Keys("\x03");
    EXPECT_TRUE(Until([&] { return session->Finished(); }, 10));

    Start();
    session->Advance(1.0 / 60);
    EXPECT_NE(out.str().find(last), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("You: " + reply), std::string::npos)
        << "a resume repeats the latest lines only";
}

TEST_F(TerminalPlayTest, AWaitCountsDownOnOneLineAndIsSkippedThroughTheWindowsQuestion) {
    Start("Test01.SimpleMessages");
    // Every question on the way is answered with its first reply.
    ASSERT_TRUE(Until([&] {
        if (out.str().find("  1) ") != std::string::npos &&
            Quest()->GetMode() == game::Mode::Choice) {
            session->Keys("1");
        }
        return Quest()->GetMode() == game::Mode::Waiting;
    }));
    ASSERT_TRUE(UntilSaid("01:03", 5));
    const std::string countdown = Fresh().substr(0, std::string::npos);
    const std::string ticking = countdown.substr(countdown.find("offline \xC2\xB7 01:05"));
    EXPECT_NE(ticking.find("\r"), std::string::npos) << "the countdown rewrites its line";
    EXPECT_EQ(ticking.find('\n'), std::string::npos) << ticking;
    session->Keys("s");
    ASSERT_TRUE(UntilSaid("  2) ", 5)) << out.str();
    const std::string question = Fresh();
    EXPECT_NE(question.find("Skip the wait"), std::string::npos) << question;
    session->Keys("1");
    EXPECT_TRUE(Until([&] { return Quest()->GetMode() != game::Mode::Waiting; }, 5));
}

TEST_F(TerminalPlayTest, PlainWaitsPrintALineAMinute) {
    options.plain = true;
    Start("Test01.SimpleMessages");
    ASSERT_TRUE(Until([&] {
        if (Quest()->GetMode() == game::Mode::Choice)
            session->Keys("1");
        return Quest()->GetMode() == game::Mode::Waiting;
    }));
    ASSERT_TRUE(Until([&] { return Quest()->GetMode() != game::Mode::Waiting; }, 70));
    std::string lines = Fresh();
    lines = lines.substr(lines.find("offline \xC2\xB7"));
    // 65 s: "01:05" when it begins, then "01:00" when the last minute begins, nothing between.
    EXPECT_EQ(lines.find('\r'), std::string::npos);
    EXPECT_EQ(lines.find("01:05"), lines.find(" ") + 4) << lines;
    EXPECT_NE(lines.find("01:00"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("01:04"), std::string::npos) << lines;
    EXPECT_EQ(lines.find("00:59"), std::string::npos) << lines;
}

TEST_F(TerminalPlayTest, EveryPuzzleIsAnsweredFromTheKeyboard) {
    Start("Test03.Minigame");
    auto startPuzzle = [&] {
        ASSERT_TRUE(Until([&] { return Quest()->GetMode() == game::Mode::WaitMinigame; }))
            << out.str();
        session->Keys("1");
        ASSERT_TRUE(Until([&] { return Quest()->GetMode() == game::Mode::Minigame; }, 10));
        session->Advance(0.5);
    };
    auto answered = [&](const std::string& answer) {
        return Until([&] { return out.str().find("You: " + answer) != std::string::npos; }, 30);
    };
    // The word, the picture, the code: a wrong try is told, the right word posts the answer.
    for (int k = 0; k < 3; ++k) {
        startPuzzle();
        const std::string word = Keyword();
        ASSERT_FALSE(word.empty());
        Fresh();
        session->Keys("zz\x7fz\r");
        EXPECT_NE(Fresh().find("Wrong"), std::string::npos);
        session->Keys(k == 2 ? "1987\r" : word + "\r");
        ASSERT_TRUE(answered(word)) << out.str();
    }
    // The letter grid: the word read through the stencil.
    startPuzzle();
    const std::string hidden = Keyword();
    session->Keys("qqq\r");
    EXPECT_NE(Fresh().find("No row reads that"), std::string::npos);
    session->Keys(hidden + "\r");
    ASSERT_TRUE(answered(hidden)) << out.str();
    // Chess: a move that is not there, then the mate.
    startPuzzle();
    Fresh();
    session->Keys("D6 X9\r");
    EXPECT_NE(Fresh().find("no such move"), std::string::npos);
    session->Keys("D6 E7\r");
    ASSERT_TRUE(answered("D6E7")) << out.str();
    // The constellation and the photo: a described choice, and the skip behind its question.
    startPuzzle();
    EXPECT_NE(Fresh().find("1) Join the stars"), std::string::npos);
    session->Keys("1");
    ASSERT_TRUE(Until([&] { return Quest()->GetMode() != game::Mode::Minigame; }, 30)) << out.str();
    startPuzzle();
    EXPECT_NE(Fresh().find("2) Skip the puzzle"), std::string::npos);
    session->Keys("2");
    ASSERT_TRUE(UntilSaid("  1) Yes", 5));
    session->Keys("1");
    ASSERT_TRUE(Until([&] { return Quest()->GetMode() != game::Mode::Minigame; }, 30)) << out.str();
    EXPECT_TRUE(UntilSaid("Good ending", 60)) << out.str();
}

}  // namespace
