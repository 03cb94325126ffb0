#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "app/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/RectTransform.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// Leaving through the exit confirmation and coming back in a new process rebuilds the chat.
class QuestSceneResume : public QuestSceneTest {};

TEST_F(QuestSceneResume, MidNodeShowsTheFirstBubbleAgainAndTheNextAfterTheDelay) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: One."}));
    AdvanceUntilBubbles(1);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(bubbles[0].line, "Character: Two.");
    // After the fade from black (1 s) and the initial delay (1.5 s).
    EXPECT_NEAR(bubbles[0].time, 0.04 + 2.5, 0.05);
}

TEST_F(QuestSceneResume, ClosingTheGameMidChatKeepsEveryBubbleShown) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    // The window closes: the last the game hears of is a pause, with no confirmation.
    engine::Runtime::Instance().SetPaused(true);

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: One."}));
}

// A process killed outright (a crash, a power cut, the system) says nothing first: the journal
// written as each bubble landed still rebuilds the chat, less at most the bubble on screen.
TEST_F(QuestSceneResume, AKilledProcessLosesAtMostTheBubbleOnScreen) {
    struct KillPoint {
        const char* chapter;
        std::function<void()> play;
    };
    const KillPoint points[] = {
        {"LongChat", [this] { AdvanceUntilBubbles(7); }},
        {"Resume",
         [this] {
             AdvanceUntilMode(game::Mode::Choice);
             Click("ButtonsPanel/FirstChoiceButton");
             AdvanceUntilMode(game::Mode::Waiting);
         }},
    };
    for (const KillPoint& point : points) {
        SCOPED_TRACE(point.chapter);
        FreshProcess();
        Launch(point.chapter);
        point.play();
        const std::vector<std::string> seen = Chat();
        Relaunch();  // no pause, no exit confirmation
        const std::vector<std::string> rebuilt = Chat();
        ASSERT_GE(rebuilt.size() + 1, seen.size());
        EXPECT_EQ(rebuilt, std::vector<std::string>(seen.begin(), seen.begin() + rebuilt.size()));
    }
}

TEST_F(QuestSceneResume, MidWaitGoesOnWithTheTimeAlreadyWaited) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    player.Advance(200);
    ExitThroughConfirmation();

    Relaunch();
    AdvanceUntilMode(game::Mode::Waiting, 3);
    player.Frames(2);
    EXPECT_EQ(Chat().back(), "* Away for ten minutes.");
    // Ten minutes are 600 s; the 200 s waited before leaving still count, so 400 s remain: 06:40.
    EXPECT_EQ(Countdown(), "06:40");
}

TEST_F(QuestSceneResume, APendingChoiceIsOfferedAgainRightAfterTheFade) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    const std::vector<std::string> before = Chat();
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), before);
    AdvanceUntilMode(game::Mode::Choice, 3);
    EXPECT_EQ(mode(), game::Mode::Choice);
    // The fade alone takes 1 s. With the initial delay of 1.5 s added, the choice would come at
    // about 2.5 s.
    EXPECT_LT(Now(), 1.2);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/FirstChoiceButton/Text"), "Yes");
}

TEST_F(QuestSceneResume, TheEndScreenComesBackWithItsLineOnce) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    SkipWait();
    AdvanceUntilMode(game::Mode::GameOver);
    const std::vector<std::string> before = Chat();
    ExitThroughConfirmation();

    Relaunch();
    AdvanceUntilMode(game::Mode::GameOver, 3);
    EXPECT_EQ(mode(), game::Mode::GameOver);
    EXPECT_EQ(Chat(), before);
    // The rebuilt chat equals this list, so one occurrence here means the restored one has no
    // second copy either.
    EXPECT_EQ(std::count(before.begin(), before.end(), "* Resumed to the end."), 1);
}

TEST_F(QuestSceneResume, AFinishedChapterWithoutRecordsIsMarkedByALine) {
    Launch("Hop");
    AdvanceUntilBubbles(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Character: Landed."}));
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"* This chapter was played earlier.",
                                                "Character: Landed."}));
}

TEST_F(QuestSceneResume, TheRebuiltChatLaysOutAsThePlayedOne) {
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 100.0f);
    Launch("LongChat");
    AdvanceUntilBubbles(12);
    auto tops = [&] {
        std::vector<float> y;
        for (const game::ChatRow& row : list()->Rows()) y.push_back(row.top);
        return y;
    };
    const std::vector<float> played = tops();
    ExitThroughConfirmation();

    Relaunch();
    ASSERT_EQ(Chat().size(), played.size());
    EXPECT_EQ(tops(), played);
}

// A save made before the chapter was edited: the chat is rebuilt as far as the journal agrees
// with the chapter now, and the story goes on from the last record that still holds.
class QuestSceneResumeEdited : public QuestSceneResume {
protected:
    // Plays to the wait after "After the reply.", leaves, then edits the chapter.
    template <class Edit>
    void SaveThenEdit(Edit edit) {
        Launch("Resume");
        AdvanceUntilMode(game::Mode::Choice);
        Click("ButtonsPanel/FirstChoiceButton");
        AdvanceUntilMode(game::Mode::Waiting);
        ExitThroughConfirmation();
        savedBeforeEdit = *engine::Files::ReadText(dir / "data" / "Saves" / "Quest");
        const fs::path file = assets / "Resume.json";
        nlohmann::json chapter = nlohmann::json::parse(*engine::Files::ReadText(file));
        edit(chapter["Nodes"]);
        ASSERT_TRUE(engine::Files::WriteAtomic(file, chapter.dump()));
    }
    // The player is told, naming the save as it was, kept beside the new one; then the window
    // is closed and the story goes on.
    void ExpectToldOfTheKeptCopy() {
        AdvanceUntil([&] { return dialogue()->IsShown.value; }, 5);
        ASSERT_TRUE(dialogue()->IsShown.value);
        EXPECT_EQ(player.TextOf(std::string(Q) + "/YesNoDialogueUI/Window/Header"),
                  "The story has changed");
        const std::string message =
            player.TextOf(std::string(Q) + "/YesNoDialogueUI/Window/Message");
        const fs::path saves = dir / "data" / "Saves";
        std::vector<fs::path> kept;
        for (const auto& entry : fs::directory_iterator(saves)) {
            if (entry.path().filename().string().starts_with("Quest.damaged-"))
                kept.push_back(entry.path());
        }
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_NE(message.find(kept[0].string()), std::string::npos) << message;
        EXPECT_EQ(*engine::Files::ReadText(kept[0]), savedBeforeEdit);
        AdvanceUntil(
            [&] { return !dialogue()->GetComponent<game::DialogueAnimator>()->IsAnimating.value; },
            5);
        Click("YesNoDialogueUI/Window/Buttons/Close");
        AdvanceUntil([&] { return !dialogue()->IsShown.value; }, 5);
    }
    std::string savedBeforeEdit;

    static nlohmann::json& NodeWithId(nlohmann::json& nodes, int id) {
        for (nlohmann::json& node : nodes) {
            if (node["ID"] == id)
                return node;
        }
        throw std::runtime_error("no node " + std::to_string(id));
    }
};

TEST_F(QuestSceneResumeEdited, ANodeInPlayThatIsGoneGoesOnFromTheRecordBefore) {
    SaveThenEdit([](nlohmann::json& nodes) {
        // The wait in play is cut out: 4 now leads straight to 6.
        NodeWithId(nodes, 4)["Texts"][0]["Next"] = 6;
        nodes.erase(std::remove_if(nodes.begin(), nodes.end(),
                                   [](const nlohmann::json& n) { return n["ID"] == 5; }),
                    nodes.end());
    });
    Relaunch();
    EXPECT_EQ(Chat(),
              (std::vector<std::string>{"Character: One.", "Character: Two.", "Character: Three.",
                                        "Cripple: Four.", "> Yes", "Character: After the reply."}));
    ExpectToldOfTheKeptCopy();
    AdvanceUntilMode(game::Mode::GameOver, 30);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Character: After the wait.", "* Resumed to the end."}));
}

TEST_F(QuestSceneResumeEdited, ARecordWhoseNodeChangedKindIsWhereTheJournalStops) {
    SaveThenEdit([](nlohmann::json& nodes) {
        // "After the reply." became a second question.
        nlohmann::json& node = NodeWithId(nodes, 4);
        node["IsPlayer"] = true;
        node["Texts"] = nlohmann::json::array(
            {{{"Text", "Left"}, {"Next", 5}}, {{"Text", "Right"}, {"Next", 5}}});
    });
    Relaunch();
    ExpectToldOfTheKeptCopy();
    AdvanceUntilMode(game::Mode::Choice, 5);
    ASSERT_EQ(mode(), game::Mode::Choice) << "the reply before the edited node holds";
    EXPECT_EQ(player.TextOf(std::string(Q) + "/ButtonsPanel/FirstChoiceButton/Text"), "Left");
    EXPECT_EQ(Chat().back(), "> Yes");

    // The repaired journal was saved: a later start comes back to the same place.
    Click("ButtonsPanel/SecondChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting, 10);
    ExitThroughConfirmation();
    Relaunch();
    AdvanceUntilMode(game::Mode::Waiting, 3);
    EXPECT_EQ(Chat().back(), "* Away for ten minutes.");
    EXPECT_NE(std::find(Chat().begin(), Chat().end(), "> Right"), Chat().end());
}

TEST_F(QuestSceneResumeEdited, AWaitTaggedInLowerCaseResumesAsTheWaitItWas) {
    // The chat plays a "wait" tag as a wait; the resume reads it the same way, so the line is
    // not shown twice and the wait is not started afresh.
    SaveThenEdit([](nlohmann::json& nodes) { NodeWithId(nodes, 5)["Tag"] = "wait"; });
    Relaunch();
    AdvanceUntilMode(game::Mode::Waiting, 3);
    player.Frames(2);
    const std::vector<std::string> chat = Chat();
    EXPECT_EQ(std::count(chat.begin(), chat.end(), "* Away for ten minutes."), 1);
    EXPECT_EQ(mode(), game::Mode::Waiting);
}

TEST_F(QuestSceneResumeEdited, AFinishedChapterWhoseFileIsGoneIsMarkedByALine) {
    Launch("Hop");
    AdvanceUntilBubbles(1);
    ExitThroughConfirmation();
    fs::remove(assets / "Hop.json");

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"* This chapter was played earlier.",
                                                "Character: Landed."}));
    EXPECT_NE(engine::SceneManager::ActiveSceneName(), game::GameApplication::ERROR_SCENE);
}

}  // namespace
}  // namespace scenetest
