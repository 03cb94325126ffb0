#include "cheats/Cheats.h"

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "cheats/IQuestControls.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "scenes/CheatsPanel.h"
#include "story/Dialogue.h"

namespace {

using game::Cheats;

// ---------------------------------------------------------------------------------------------
// Developer mode
// ---------------------------------------------------------------------------------------------

class CheatsModeTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Cheats::ResetForTests();
    }
    void TearDown() override {
        Cheats::ResetForTests();
        engine::Device::SetEditor(false);
        PlatformTest::TearDown();
    }
};

TEST_F(CheatsModeTest, TheMarkerCountsAsFileOrFolderAndIsLookedAtOnce) {
    struct Case {
        const char* name;
        bool file;
        bool folder;
        bool enabled;
    };
    for (const Case& c : {Case{"file", true, false, true}, Case{"folder", false, true, true},
                          Case{"none", false, false, false}}) {
        SCOPED_TRACE(c.name);
        Cheats::ResetForTests();
        const auto marker = dir / ".cheats";
        std::filesystem::remove_all(marker);
        if (c.file)
            std::ofstream(marker) << "";
        if (c.folder)
            std::filesystem::create_directory(marker);
        EXPECT_EQ(Cheats::IsEnabled(), c.enabled);
        // Decided for the process: the marker's coming or going changes nothing now.
        std::filesystem::remove_all(marker);
        if (!c.enabled)
            std::filesystem::create_directory(marker);
        EXPECT_EQ(Cheats::IsEnabled(), c.enabled);
    }
}

TEST_F(CheatsModeTest, TheDeveloperCodeAndTheEditorSwitchItOn) {
    EXPECT_FALSE(Cheats::IsEnabled());
    Cheats::EnableCheats();
    EXPECT_TRUE(Cheats::IsEnabled());
    Cheats::ResetForTests();
    EXPECT_FALSE(Cheats::IsEnabled());

    Cheats::ResetForTests();
    engine::Device::SetEditor(true);
    EXPECT_TRUE(Cheats::IsEnabled());
}

// ---------------------------------------------------------------------------------------------
// The panel, over a chat that records the jumps asked of it
// ---------------------------------------------------------------------------------------------

class RecordingQuest : public game::IQuestControls {
public:
    void MoveToNode(std::int32_t id) override { moves.push_back(id); }
    void MoveToNextMessage() override { ++nextMessages; }
    void ApplySettings(const game::Settings&) override { ++settingsApplied; }
    const game::Dialogue* GetDialogue() const override { return dialogue.get(); }
    game::NodeTraveller* GetNodeData() const override { return nullptr; }
    game::QuestSave* GetGameSave() const override { return nullptr; }

    std::unique_ptr<game::Dialogue> dialogue;
    std::vector<std::int32_t> moves;
    int nextMessages = 0;
    int settingsApplied = 0;
};

// A node per entry: tag, extra, end.
struct FakeNode {
    int id;
    const char* tag;
    const char* extra;
    bool end;
};

std::unique_ptr<game::Dialogue> Chapter(const std::vector<FakeNode>& nodes) {
    std::string json =
        R"({"StartID": )" + std::to_string(nodes.front().id) + R"(, "Name": "Fake", "Nodes": [)";
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const FakeNode& n = nodes[i];
        const int next = i + 1 < nodes.size() ? nodes[i + 1].id : -1;
        json += std::string(i ? "," : "") + R"({"ID": )" + std::to_string(n.id) +
                R"(, "NodeType": "Character", "Tag": ")" + n.tag + R"(", "Extra": ")" + n.extra +
                R"(", "IsEnd": )" + (n.end ? "true" : "false") +
                R"(, "IsPlayer": false, "Texts": [{"Text": "line", "Next": )" +
                std::to_string(n.end ? -1 : next) + "}]}";
    }
    return game::Dialogue::Parse(json + "]}", "Fake.json");
}

class CheatsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* quest = engine::GameObject::Create("Quest", canvas);
        quest->AddComponent<engine::RectTransform>()->Stretch();
        panel = game::scenekit::MakeCheatsPanel(quest, &chat);
        engine::Runtime::Instance().Tick(0.02);  // the panel starts and hides itself
    }
    void TearDown() override { engine::Runtime::ResetForTests(); }

    void Open(const std::vector<FakeNode>& nodes) {
        chat.dialogue = Chapter(nodes);
        panel->ShowCheats();
    }
    bool Shown(const char* path) const {
        engine::GameObject* object = path ? panel->gameObject()->Find(path) : panel->gameObject();
        return object && object->activeSelf();
    }
    engine::Dropdown* Puzzles() const {
        return panel->gameObject()->Find("Minigames")->GetComponent<engine::Dropdown>();
    }

    RecordingQuest chat;
    Cheats* panel = nullptr;
};

TEST_F(CheatsPanelTest, StartsHiddenAndHandsTheChatItsSettings) {
    EXPECT_FALSE(Shown(nullptr));
    EXPECT_EQ(chat.settingsApplied, 1);
    Open({{1, "", "", false}, {2, "", "Chapter2", true}});
    EXPECT_TRUE(Shown(nullptr));
    auto* chapters = panel->gameObject()->Find("LoadChapterList")->GetComponent<engine::Dropdown>();
    ASSERT_EQ(chapters->options.size(), 24u);
    EXPECT_EQ(chapters->options.front(), "DLC_01");
    EXPECT_EQ(chapters->options.back(), "Test07.Music");
}

TEST_F(CheatsPanelTest, AChapterWithoutPuzzlesFindsNoneAndKeepsOfferingTheSearch) {
    Open({{1, "", "", false}, {2, "KARMA", "-1", false}, {3, "", "SUCCESS", true}});
    EXPECT_TRUE(Shown("GetMinigames"));
    panel->ExtractMinigames();
    EXPECT_TRUE(panel->Minigames().empty());
    EXPECT_TRUE(Shown("GetMinigames"));
    EXPECT_FALSE(Shown("Minigames"));
    EXPECT_FALSE(Shown("RunMinigame"));
}

TEST_F(CheatsPanelTest, PuzzlesAreListedInScriptOrderAndRunByTheirNode) {
    Open({{1, "", "", false},
          {12, "M.WORD", "KEY", false},
          {5, "MUSIC", "CALM", false},
          {40, "M.CODE", "1987", false},
          {41, "", "FAIL", true}});
    panel->ExtractMinigames();
    EXPECT_EQ(panel->Minigames(), (std::vector<std::int32_t>{12, 40}));
    EXPECT_EQ(Puzzles()->options, (std::vector<std::string>{"M.WORD(KEY)", "M.CODE(1987)"}));
    EXPECT_FALSE(Shown("GetMinigames"));
    EXPECT_TRUE(Shown("Minigames"));
    EXPECT_TRUE(Shown("RunMinigame"));

    Puzzles()->SetValue(1);
    panel->RunMinigame();
    EXPECT_EQ(chat.moves, std::vector<std::int32_t>{40});
    EXPECT_FALSE(Shown(nullptr));
    // Opened again, the list starts empty.
    panel->ShowCheats();
    EXPECT_TRUE(panel->Minigames().empty());
    EXPECT_TRUE(Shown("GetMinigames"));
}

TEST_F(CheatsPanelTest, CompletingJumpsToEveryContinuationAndLeavesFinalsAlone) {
    Open({{1, "", "", false},
          {7, "", "Chapter2.Part1", true},
          {8, "", "Success", true},
          {9, "", " fail ", true},
          {10, "", "KARMA_CHECK", true}});
    panel->CompleteChapter();
    EXPECT_EQ(chat.moves, (std::vector<std::int32_t>{7, 10}));
    EXPECT_FALSE(Shown(nullptr));

    chat.moves.clear();
    Open({{1, "", "", false}, {2, "", "SUCCESS", true}, {3, "", "fail", true}});
    panel->CompleteChapter();
    EXPECT_TRUE(chat.moves.empty());
    EXPECT_TRUE(Shown(nullptr));
}

TEST_F(CheatsPanelTest, ANodeJumpTakesOnlyAWholeNumber) {
    Open({{1, "", "", false}, {2, "", "SUCCESS", true}});
    auto* field = panel->gameObject()->Find("Node")->GetComponent<engine::InputField>();
    field->SetText("12a");
    panel->LoadNode();
    EXPECT_TRUE(chat.moves.empty());
    EXPECT_TRUE(Shown(nullptr));
    field->SetText("42");
    panel->LoadNode();
    EXPECT_EQ(chat.moves, std::vector<std::int32_t>{42});
    EXPECT_FALSE(Shown(nullptr));

    panel->ShowCheats();
    panel->SkipWaiting();
    EXPECT_EQ(chat.nextMessages, 1);
    EXPECT_FALSE(Shown(nullptr));
}

TEST(CheatsKarma, AReplyAddsTheKarmaLinesOnItsWayToTheNextChoice) {
    const char* json = R"({"StartID": 1, "Name": "Karma", "Nodes": [
      {"ID": 1, "NodeType": "Player", "Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": true,
       "Texts": [{"Text": "a", "Next": 2}, {"Text": "b", "Next": 4}]},
      {"ID": 2, "NodeType": "Character", "Tag": "KARMA", "Extra": "-2", "IsEnd": false,
       "IsPlayer": false, "Texts": [{"Text": "x", "Next": 3}]},
      {"ID": 3, "NodeType": "Character", "Tag": "karma", "Extra": "-3", "IsEnd": false,
       "IsPlayer": false, "Texts": [{"Text": "y", "Next": 5}]},
      {"ID": 4, "NodeType": "Character", "Tag": "", "Extra": "", "IsEnd": false,
       "IsPlayer": false, "Texts": [{"Text": "z", "Next": 4}]},
      {"ID": 5, "NodeType": "Player", "Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": true,
       "Texts": [{"Text": "c", "Next": 6}, {"Text": "d", "Next": 6}]},
      {"ID": 6, "NodeType": "Character", "Tag": "KARMA", "Extra": "5", "IsEnd": true,
       "IsPlayer": false, "Texts": [{"Text": "w", "Next": -1}]}]})";
    const auto dialogue = game::Dialogue::Parse(json, "Karma.json");
    const game::StringsProject strings;
    const game::Node& choice = *dialogue->GetNodeById(1);
    EXPECT_EQ(Cheats::KarmaOfReply(choice, 0, strings), -5);  // stops at the next choice
    EXPECT_EQ(Cheats::KarmaOfReply(choice, 1, strings), 0);   // a loop ends the walk
    EXPECT_EQ(Cheats::KarmaOfReply(choice, 2, strings), 0);   // no such reply
}

}  // namespace
