#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ProcessState.h"
#include "app/GameApplication.h"
#include "cheats/Cheats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/sdl/SdlHeadless.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quest/ChatTranscript.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/Music.h"
#include "quest/Quest.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"

namespace scenetest {

namespace fs = std::filesystem;

inline const fs::path SOURCE = CHATQUEST_SOURCE_DIR;
inline const fs::path FIXTURES = SOURCE / "tests" / "fixtures" / "quest";

// What the chat says for a player who cannot see it, while the test listens.
struct Heard : engine::Announcer::IListener {
    Heard() { engine::Announcer::SetListener(this); }
    ~Heard() override { engine::Announcer::SetListener(nullptr); }
    Heard(const Heard&) = delete;
    Heard& operator=(const Heard&) = delete;
    void Said(const std::string& text) override { said.push_back(text); }
    void ActionsChanged(const std::vector<engine::Announcer::Action>&) override {}
    std::vector<std::string> said;
};

// One bubble as the player saw it come in.
struct Bubble {
    double time = 0.0;  // game seconds since the chat was launched
    std::string line;   // "Speaker: text", "> reply" or "* system line"
};

// The chat as a player meets it: the real "Quest" scene on the fixture chapters
// (tests/fixtures/quest, with the game's fonts and sounds), driven by the scripted player on a
// virtual clock, in a fresh data folder. Relaunch() is a new process on the same data folder.
class QuestSceneTest : public ::testing::Test {
protected:
    static constexpr const char* Q = "Canvas/Quest";

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "chatquest-scene-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        assets = dir / "assets";
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(FIXTURES)) {
            if (entry.path().extension() == ".json") {
                fs::copy_file(entry.path(), assets / entry.path().filename());
            }
        }
        for (const char* folder : {"fonts", "sounds", "music", "images"}) {
            fs::create_directory_symlink(SOURCE / "assets" / folder, assets / folder);
        }
        savedAssets = engine::Files::AssetsDir();
        savedData = engine::Files::DataDir();
        engine::Files::SetAssetsDir(assets);
        engine::Files::SetDataDir(dir / "data");
        engine::Files::CreateDirectories(dir / "data");
        engine::Log::SetStderrEnabled(false);
        engine::Device::SetSystemLanguage("en");
        engine::Device::SetNowForTests(clock);
        FreshProcess();
        // The rate prompt has its own test; elsewhere it would hold every wait, in every process.
        engine::Preferences::SetInt("rma-show", 0);
        engine::Preferences::Flush();
    }

    void TearDown() override {
        testsupport::ResetProcessState();
        engine::Device::SetNowForTests(std::nullopt);
        engine::Log::SetStderrEnabled(true);
        engine::Files::SetAssetsDir(savedAssets);
        engine::Files::SetDataDir(savedData);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    // Everything in memory forgotten, the files kept: the next launch is a new process.
    void FreshProcess() {
        testsupport::ResetProcessState();
        engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
        game::RegisterScenes();
        bubbles.clear();
        attached = {};
    }

    // Opens the chat as `chatquest --scene Quest` does and lets it start. With a chapter, a
    // fresh run of it; `karma` overrides the karma it starts with.
    void Launch(const std::string& chapter, bool bonus = false,
                std::optional<int> karma = std::nullopt) {
        game::StoryLaunch launch;
        launch.partGiven = true;
        launch.bonus = bonus;
        launch.chapter = chapter;
        ASSERT_TRUE(game::LaunchScene(game::QuestScene::NAME, launch));
        if (karma && game::GameApplication::ChapterToStartFrom) {
            game::GameApplication::ChapterToStartFrom->Karma = *karma;
        }
        launchTime = engine::Time::time();
        player.Frames(1);  // the scene loads at the end of this frame
        Attach();
        player.Frames(1);  // and starts in this one
        // A resumed chat is rebuilt at the start: that is Chat(), not bubbles that came in.
        bubbles.clear();
    }

    // A new process on the same data folder, back into the part played last.
    void Relaunch(bool bonus = false) {
        FreshProcess();
        Launch("", bonus);
    }

    // Records every bubble appended at the bottom of the chat of the current scene.
    void Attach() {
        game::Quest* q = quest();
        ASSERT_NE(q, nullptr);
        if (attached.Get() == q->gameObject()) {
            return;
        }
        attached = q->gameObject()->Handle();
        game::MessageList* list = q->GetMessagesList();
        ASSERT_NE(list, nullptr);
        list->Subscribe(list->OnBubbleAdded, [this](const game::ChatRow& row,
                                                    game::MessageList::Placement placement) {
            if (placement == game::MessageList::Placement::Bottom) {
                bubbles.push_back({engine::Time::fixedTime() - launchTime, LineOf(row)});
            }
        });
    }

    static std::string LineOf(const game::ChatRow& row) { return game::ChatTranscript::Line(row); }

    game::Quest* quest() const {
        engine::GameObject* object = engine::GameObject::FindInScene(Q);
        return object ? object->GetComponent<game::Quest>() : nullptr;
    }
    game::MessageList* list() const { return quest() ? quest()->GetMessagesList() : nullptr; }
    game::DialogueUI* dialogue() const {
        engine::GameObject* object =
            engine::GameObject::FindInScene(std::string(Q) + "/YesNoDialogueUI");
        return object ? object->GetComponent<game::DialogueUI>() : nullptr;
    }
    game::Mode mode() const { return quest()->GetMode(); }
    double Now() const { return engine::Time::time() - launchTime; }

    // Every live bubble shows its row: its sample's look, its text, at its place.
    static void ExpectBubblesShowTheirRows(const game::MessageList& l) {
        // In the rows' order, last among the container's children.
        const std::vector<game::MessageUI*> live = l.Bubbles();
        const auto& children = l.Container()->gameObject()->children();
        ASSERT_LE(live.size(), children.size());
        for (std::size_t i = 0; i < live.size(); ++i) {
            EXPECT_EQ(children[children.size() - live.size() + i], live[i]->gameObject());
        }
        for (const game::ChatRow& row : l.Rows()) {
            game::MessageUI* bubble = row.bubble;
            if (!bubble)
                continue;
            EXPECT_TRUE(bubble->gameObject()->activeInHierarchy()) << row.text;
            EXPECT_EQ(bubble->gameObject()->name, row.Name());
            EXPECT_EQ(bubble->GetText(), row.text);
            EXPECT_EQ(bubble->TextComponent()->GetText(), row.text);
            EXPECT_FLOAT_EQ(bubble->Rect()->anchoredPosition().y, row.top) << row.text;
            EXPECT_NEAR(bubble->Height(), row.height, 0.01f) << row.text;
        }
    }

    // The whole chat, top to bottom, as lines of the story (a chapter's title is none).
    std::vector<std::string> Chat() const {
        std::vector<std::string> lines;
        if (game::MessageList* l = list()) {
            ExpectBubblesShowTheirRows(*l);
            for (const game::ChatRow& row : l->Rows()) {
                if (game::ChatTranscript::IsStoryLine(row))
                    lines.push_back(LineOf(row));
            }
        }
        return lines;
    }
    // Every row of the chat, the chat's own titles too, by the name of its sample.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        if (game::MessageList* l = list()) {
            for (const game::ChatRow& row : l->Rows()) {
                rows.push_back(row.Name() + ": " + row.text);
            }
        }
        return rows;
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const Bubble& b : bubbles) {
            lines.push_back(b.line);
        }
        return lines;
    }

    // Plays on until the chat holds `count` live bubbles, at most `limit` game seconds.
    void AdvanceUntilBubbles(std::size_t count, double limit = 120.0) {
        const double end = Now() + limit;
        while (bubbles.size() < count && Now() < end) {
            player.Frames(1);
        }
    }
    template <class F>
    void AdvanceUntil(F&& done, double limit = 120.0) {
        const double end = Now() + limit;
        while (!done() && Now() < end) {
            player.Frames(1);
        }
    }
    void AdvanceUntilMode(game::Mode wanted, double limit = 120.0) {
        AdvanceUntil([&] { return mode() == wanted; }, limit);
    }

    // Clicks once the yes/no window has finished swinging in.
    void Answer(bool yes) {
        AdvanceUntil(
            [&] {
                auto* animator = dialogue()->GetComponent<game::DialogueAnimator>();
                return dialogue()->IsShown.value && !animator->IsAnimating.value;
            },
            5.0);
        ASSERT_TRUE(dialogue()->IsShown.value);
        ASSERT_TRUE(player.Click(std::string(Q) + (yes ? "/YesNoDialogueUI/Window/Buttons/Confirm"
                                                       : "/YesNoDialogueUI/Window/Buttons/Reject")))
            << player.lastError();
        // Leaving the chat replaces the scene (and the window) with the menu.
        AdvanceUntil([&] { return !dialogue() || !dialogue()->IsShown.value; }, 5.0);
    }

    void Click(const std::string& below) {
        ASSERT_TRUE(player.Click(std::string(Q) + "/" + below)) << player.lastError();
    }

    // Leaves through the exit confirmation, which writes the progress save.
    void ExitThroughConfirmation() {
        Click("TopPanel/ExitButton");
        Answer(true);
        player.Frames(2);
    }

    void SkipWait() {
        Click("WaitingPanel/SkipButton");
        Answer(true);
        player.Frames(1);
    }

    std::string Countdown() { return player.TextOf(std::string(Q) + "/WaitingPanel/Text"); }

    // A puzzle node: its start panel tapped, the puzzle on screen; the answer bubble comes after
    // `answerAfter` once it is won or skipped.
    void StartPuzzle() {
        AdvanceUntilMode(game::Mode::WaitMinigame);
        ASSERT_EQ(mode(), game::Mode::WaitMinigame);
        Click("StartMinigamePanel/StartButton");
        AdvanceUntilMode(game::Mode::Minigame, 5.0);
        ASSERT_EQ(mode(), game::Mode::Minigame);
        answerAfter = bubbles.size();
    }
    // The answer as the player's bubble once the fades are over.
    void ExpectAnswer(const std::string& line) {
        AdvanceUntil([&] { return bubbles.size() > answerAfter; }, 10.0);
        ASSERT_GT(bubbles.size(), answerAfter);
        EXPECT_EQ(bubbles[answerAfter].line, line);
    }
    std::size_t answerAfter = 0;

    // The application goes to the background for `seconds` of wall-clock time.
    void PauseFor(std::chrono::seconds seconds) {
        engine::Runtime::Instance().SetPaused(true);
        clock += seconds;
        engine::Device::SetNowForTests(clock);
        engine::Runtime::Instance().SetPaused(false);
    }

    // Screenshots for a human to look at, when CHATQUEST_SHOTS names a folder.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("CHATQUEST_SHOTS")) {
            fs::create_directories(folder);
            EXPECT_TRUE(player.Screenshot(fs::path(folder) / (name + ".png")))
                << player.lastError();
        }
    }

    fs::path dir;
    fs::path assets;
    fs::path savedAssets;
    fs::path savedData;
    std::chrono::system_clock::time_point clock =
        std::chrono::system_clock::time_point(std::chrono::hours(24 * 365 * 56));
    // The game's fonts by absolute path (the asset folder is a fixture copy), images and the
    // screenshot writer: bubbles are measured with the real font.
    bool fontsInstalled = (engine::sdl::InstallHeadlessServices(SOURCE / "assets" / "fonts"), true);
    // At a display's frame rate, not the fixed step: most frames then have one fixed step or
    // none, as on a player's screen.
    static engine::ScriptedPlayer::Options AtHz(double hz) {
        engine::ScriptedPlayer::Options options;
        options.frameSeconds = 1.0 / hz;
        return options;
    }
    engine::ScriptedPlayer player{AtHz(60)};
    std::vector<Bubble> bubbles;
    double launchTime = 0.0;
    engine::ObjectHandle attached;
};

}  // namespace scenetest
