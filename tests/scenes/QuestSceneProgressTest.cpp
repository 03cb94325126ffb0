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
    ASSERT_TRUE(dialogue()->IsShown);
    EXPECT_EQ(WindowCaption(), "Progress cannot be loaded");
    EXPECT_NE(WindowMessage().find(SaveFile().string()), std::string::npos) << WindowMessage();
    CloseWindow();

    // The story plays on, in memory; the file keeps its bytes, at every save.
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    ExitThroughConfirmation();
    EXPECT_EQ(Bytes(SaveFile()), before);
    EXPECT_FALSE(dialogue()->IsShown) << "told once";
}

TEST_F(QuestSceneProgress, AFailedSaveKeepsTheOldFileAndIsToldOncePerKind) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    engine::Files::FailForTests(engine::FileStep::OpenForWrite, ENOSPC, -1, SaveFile());
    AdvanceUntilMode(game::Mode::Choice);
    const std::string before = Bytes(SaveFile());
    Click("ButtonsPanel/FirstChoiceButton");  // the choice is saved
    AdvanceUntil([&] { return dialogue()->IsShown.value; }, 5);
    ASSERT_TRUE(dialogue()->IsShown);
    EXPECT_EQ(WindowCaption(), "Progress not saved");
    EXPECT_NE(WindowMessage().find("No space left on device"), std::string::npos)
        << WindowMessage();
    CloseWindow();
    EXPECT_EQ(Bytes(SaveFile()), before);

    // The same failure again says nothing more.
    AdvanceUntilMode(game::Mode::Waiting);
    player.PressKey(engine::Key::S);
    player.Advance(1.0);
    EXPECT_FALSE(dialogue()->IsShown);
}

}  // namespace
}  // namespace scenetest
