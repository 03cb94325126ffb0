#include <cerrno>
#include <fstream>
#include <sstream>

#include "engine/platform/Files.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// The player's progress on disk when a file cannot be read or written.
class QuestSceneProgress : public QuestSceneTest {
protected:
    fs::path SaveFile() const { return dir / "data" / "Saves" / "Quest"; }
    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    std::string WindowCaption() {
        return player.TextOf(std::string(Q) + "/YesNoDialogueUI/Window/Header");
    }
    std::string WindowMessage() {
        return player.TextOf(std::string(Q) + "/YesNoDialogueUI/Window/Message");
    }
    void CloseWindow() {
        AdvanceUntil(
            [&] { return !dialogue()->GetComponent<game::DialogueAnimator>()->IsAnimating.value; },
            5);
        Click("YesNoDialogueUI/Window/Buttons/Close");
        AdvanceUntil([&] { return !dialogue()->IsShown.value; }, 5);
    }
};

TEST_F(QuestSceneProgress, ASaveThatCannotBeReadIsLeftAsItIsAndThePlayerIsToldOnce) {
    Launch("Resume");
    AdvanceUntilBubbles(2);
    ExitThroughConfirmation();
    const std::string before = Bytes(SaveFile());
    ASSERT_FALSE(before.empty());

    FreshProcess();
    engine::Files::FailForTests(engine::FileStep::OpenForRead, EIO, -1, SaveFile());
    Launch("Resume");  // a fresh run asked for, which would write a new save
    AdvanceUntil([&] { return dialogue()->IsShown.value; }, 5);
    ASSERT_TRUE(dialogue()->IsShown.value);
    EXPECT_EQ(WindowCaption(), "Progress cannot be loaded");
    EXPECT_NE(WindowMessage().find(SaveFile().string()), std::string::npos) << WindowMessage();
    CloseWindow();

    // The story plays on, in memory; the file keeps its bytes, at every save.
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    ExitThroughConfirmation();
    EXPECT_EQ(Bytes(SaveFile()), before);
    EXPECT_FALSE(game::PlayerNotices::Take().has_value()) << "told once";
}

TEST_F(QuestSceneProgress, AFailedSaveKeepsTheOldFileAndIsToldOncePerKind) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    engine::Files::FailForTests(engine::FileStep::OpenForWrite, ENOSPC, -1, SaveFile());
    AdvanceUntilMode(game::Mode::Choice);
    const std::string before = Bytes(SaveFile());
    Click("ButtonsPanel/FirstChoiceButton");  // the choice is saved
    AdvanceUntil([&] { return dialogue()->IsShown.value; }, 5);
    ASSERT_TRUE(dialogue()->IsShown.value);
    EXPECT_EQ(WindowCaption(), "Progress not saved");
    EXPECT_NE(WindowMessage().find("No space left on device"), std::string::npos)
        << WindowMessage();
    CloseWindow();
    EXPECT_EQ(Bytes(SaveFile()), before);

    // The same failure again says nothing more.
    AdvanceUntilMode(game::Mode::Waiting);
    player.PressKey(engine::Key::S);
    player.Advance(1.0);
    EXPECT_FALSE(dialogue()->IsShown.value);
}

TEST_F(QuestSceneProgress, TemporaryFilesOfKilledWritesAreRemovedAtStart) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    ExitThroughConfirmation();
    const fs::path stale = SaveFile().parent_path() / ".Quest.tmp-Ab12Cd";
    std::ofstream(stale) << "half a save";
    Relaunch();
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(SaveFile()));
}

TEST_F(QuestSceneProgress, AChapterThatIsNotThereResetsNothing) {
    Launch("Resume");
    AdvanceUntilBubbles(2);
    ExitThroughConfirmation();
    const std::string before = Bytes(SaveFile());

    FreshProcess();
    game::StoryLaunch typo;
    typo.chapter = "resume";
    std::string error;
    EXPECT_FALSE(game::LaunchScene(game::QuestScene::NAME, typo, &error));
    EXPECT_NE(error.find("resume.json: no such file"), std::string::npos) << error;
    EXPECT_EQ(Bytes(SaveFile()), before);

    Relaunch();
    ASSERT_FALSE(Chat().empty());
    EXPECT_EQ(Chat().front(), "Character: One.") << "the saved story comes back";
}

TEST_F(QuestSceneProgress, ASaveNamingAChapterTheGameDoesNotHaveIsKeptAsideAndTheLineStartsAfresh) {
    fs::copy_file(FIXTURES / "Landing.json", assets / "Chapter1.json");
    Launch("Resume");
    AdvanceUntilBubbles(2);
    ExitThroughConfirmation();
    const std::string before = Bytes(SaveFile());
    fs::remove(assets / "Resume.json");

    Relaunch();
    AdvanceUntil([&] { return dialogue()->IsShown.value; }, 5);
    ASSERT_TRUE(dialogue()->IsShown.value);
    EXPECT_EQ(WindowCaption(), "Progress cannot be loaded");
    CloseWindow();
    AdvanceUntilBubbles(1);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"Character: Landed."}));
    std::string kept;
    for (const auto& entry : fs::directory_iterator(SaveFile().parent_path())) {
        if (entry.path().filename().string().starts_with("Quest.damaged-"))
            kept = Bytes(entry.path());
    }
    EXPECT_EQ(kept, before);

    // The next start is not the same dead end: it resumes the fresh line.
    ExitThroughConfirmation();
    Relaunch();
    EXPECT_FALSE(dialogue()->IsShown.value);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: Landed."}));
}

}  // namespace
}  // namespace scenetest
