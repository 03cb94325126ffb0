#include <fstream>
#include <sstream>

#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "scenes/EditorReload.h"
#include "scenes/QuestSceneFixture.h"
#include "story/ChapterScript.h"
#include "story/ChapterText.h"
#include "story/StringTable.h"

namespace scenetest {
namespace {

// The chat in the editor, with the asset folder edited under it as a writer would.
class EditorReloadTest : public QuestSceneTest {
protected:
    void SetUp() override {
        QuestSceneTest::SetUp();
        engine::Device::SetEditor(true);
    }
    void TearDown() override {
        engine::Device::SetEditor(false);
        QuestSceneTest::TearDown();
    }

    std::string Read(const std::string& name) const {
        std::ifstream in(assets / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(assets / name, std::ios::binary) << text;
    }
    static std::string Replaced(std::string text, const std::string& from, const std::string& to) {
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
        return text;
    }
    // The chapter's text as `decompile` writes it.
    std::string TextOf(const std::string& chapter) const {
        return game::ChapterText::Print(
            game::ChapterScript::Parse(Read(chapter + ".json"), chapter + ".json"),
            game::StringTable::Parse(Read("Strings.json"), "Strings.json"));
    }

    engine::GameObject* Panel() const {
        return engine::GameObject::FindInScene(std::string(Q) + "/" + game::EditorReload::PANEL);
    }
    std::string PanelText() {
        return player.TextOf(std::string(Q) + "/" + game::EditorReload::PANEL + "/Message");
    }

    // Lets the watcher see the change; true when the chat was rebuilt from the save.
    bool Reloaded() {
        const auto before = quest()->gameObject()->Handle();
        player.Advance(1.0);
        const bool reloaded = before.Get() == nullptr;
        if (reloaded)
            Attach();
        bubbles.clear();
        return reloaded;
    }
};

TEST_F(EditorReloadTest, AChangedChapterReloadsTheChatWithinASecondAtItsNode) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    ASSERT_EQ(Lines(), (std::vector<std::string>{"Character: One."}));
    Write("Resume.json", Replaced(Read("Resume.json"), "\"Four.\"", "\"Four, edited.\""));

    ASSERT_TRUE(Reloaded());
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: One."}));
    AdvanceUntilMode(game::Mode::Choice);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().front(), "Character: Two.");
    EXPECT_EQ(Lines().back().substr(Lines().back().find(": ")), ": Four, edited.");
    EXPECT_FALSE(Panel()->activeSelf());
}

// An edit that takes away a node already played: the reload resumes as any resume after a
// story edit does, from the last record that still holds.
TEST_F(EditorReloadTest, RecordsAnEditNoLongerHoldsAreDroppedAsInAnyResume) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    ASSERT_EQ(Chat().back().substr(Chat().back().find(": ")), ": Four.");
    // Node 2 ("Four.") goes; node 1 leads straight to the choice.
    std::string json = Read("Resume.json");
    json = Replaced(json, "\"Next\": 2", "\"Next\": 3");
    const std::size_t node2 = json.find("\"ID\": 2");
    ASSERT_NE(node2, std::string::npos);
    const std::size_t begin = json.rfind('{', node2);
    const std::size_t end = json.find("\"ID\": 3");
    json.erase(begin, json.rfind('{', end) - begin);
    Write("Resume.json", json);

    ASSERT_TRUE(Reloaded()) << PanelText();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: One.", "Character: Two.",
                                                "Character: Three."}));
    // Told, as after any resume that drops records, and the window closed.
    AdvanceUntil([&] { return dialogue()->IsShown.value; }, 3);
    ASSERT_TRUE(dialogue()->IsShown.value);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/YesNoDialogueUI/Window/Header"),
              "The story has changed");
    AdvanceUntil(
        [&] { return !dialogue()->GetComponent<game::DialogueAnimator>()->IsAnimating.value; }, 5);
    Click("YesNoDialogueUI/Window/Buttons/Close");
    AdvanceUntilMode(game::Mode::Choice, 5);
    EXPECT_EQ(mode(), game::Mode::Choice);
}

TEST_F(EditorReloadTest, AChangedTextIsCompiledInMemoryAndPlayed) {
    Launch("Resume");
    AdvanceUntilMode(game::Mode::Choice);
    const std::string json = Read("Resume.json");
    Write("Resume.chapter",
          Replaced(TextOf("Resume"), "text \"After the reply.\"",
                   "ru: После ответа, из текста.\n  en: After the reply, from the text."));

    ASSERT_TRUE(Reloaded()) << PanelText();
    AdvanceUntilMode(game::Mode::Choice, 3);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::Waiting);
    EXPECT_NE(
        std::find(Lines().begin(), Lines().end(), "Character: After the reply, from the text."),
        Lines().end())
        << ::testing::PrintToString(Lines());
    EXPECT_EQ(Read("Resume.json"), json) << "the game compiles in memory, it writes no content";
}

TEST_F(EditorReloadTest, AChangeThatDoesNotLoadIsShownAndTheChatGoesOn) {
    Launch("Resume");
    AdvanceUntilBubbles(1);
    const std::string json = Read("Resume.json");
    const std::string text = TextOf("Resume");
    Write("Resume.json", "{\"StartID\": 1, \"Name\": ");

    EXPECT_FALSE(Reloaded());
    ASSERT_TRUE(Panel()->activeInHierarchy());
    EXPECT_NE(PanelText().find("Resume.json"), std::string::npos) << PanelText();
    AdvanceUntilBubbles(2);
    EXPECT_EQ(Lines().front(), "Character: Two.") << "the chat plays on as it was";
    Shot("editor-reload-error");

    Write("Resume.json", json);
    EXPECT_TRUE(Reloaded());
    Write("Resume.chapter", Replaced(text, "-> n4", "-> n44"));
    EXPECT_FALSE(Reloaded());
    EXPECT_NE(PanelText().find("Resume.chapter:"), std::string::npos) << PanelText();
    EXPECT_NE(PanelText().find(": error: no label \"n44\" (did you mean \"n4\"?)"),
              std::string::npos)
        << PanelText();
}

}  // namespace
}  // namespace scenetest
