#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

#include "app/Settings.h"
#include "engine/sdl/SdlImages.h"
#include "engine/ui/Text.h"
#include "scenes/QuestSceneFixture.h"
#include "story/ChapterFiles.h"

namespace scenetest {
namespace {

// What the chat itself tells around the story's lines: who is typing, who is there, where a
// chapter begins and how an ending landed. Two chapters of the main line, so they have titles
// and a catalogued ending: Chapter1 leads into Chapter2.Part1, whose first reply fails at 136.
class QuestSceneChrome : public QuestSceneTest {
protected:
    void SetUp() override {
        QuestSceneTest::SetUp();
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 100.0f);
        Write("Chapter1", {Node(1, "Character", "Hello.", 2), Node(2, "Character", "Ready?", 3),
                           End(3, "Chapter2.Part1")});
        nlohmann::json choice = Node(3, "Character", "Go", 136);
        choice["IsPlayer"] = true;
        choice["Texts"].push_back({{"Text", "Stay"}, {"Next", 4}});
        Write("Chapter2.Part1",
              {Node(1, "CRIPPLE", "Hopalong here.", 2), Node(2, "Character", "Both of us.", 3),
               choice, Node(4, "Character", "Staying.", -1), End(136, "FAIL", "It went wrong.")});
    }
    static nlohmann::json Node(int id, const char* type, const char* text, int next) {
        return {{"ID", id},
                {"NodeType", type},
                {"Tag", ""},
                {"Extra", ""},
                {"IsEnd", false},
                {"IsPlayer", false},
                {"Texts", {{{"Text", text}, {"Next", next}}}}};
    }
    static nlohmann::json End(int id, const char* extra, const char* text = "unused") {
        nlohmann::json node = Node(id, "SYSTEM", text, -1);
        node["Extra"] = extra;
        node["IsEnd"] = true;
        return node;
    }
    void Write(const std::string& chapter, const nlohmann::json& nodes) {
        std::ofstream(assets / game::ChapterFiles::FileName(chapter)) << nlohmann::json{
            {"StartID", nodes[0]["ID"]}, {"Name", chapter}, {"Nodes", nodes}}.dump();
    }
    std::string Text(const std::string& below) {
        return player.TextOf(std::string(Q) + "/" + below);
    }
    std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(QuestSceneChrome, AChapterOpensWithItsTitleAndTheRebuiltChatIsThePlayedOne) {
    Launch("Chapter1");
    AdvanceUntilMode(game::Mode::Choice);
    player.Advance(1.0);
    const std::vector<std::string> played = Rows();
    EXPECT_EQ(played,
              (std::vector<std::string>{"ChapterTitle: Chapter 1. Arrival", "Magpie: Hello.",
                                        "Magpie: Ready?", "ChapterTitle: Chapter 2. The Dictophone",
                                        "Cripple: Hopalong here.", "Magpie: Both of us."}));
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"Character: Hello.", "Character: Ready?",
                                        "Cripple: Hopalong here.", "Character: Both of us."}))
        << "a title is the chat's, not a line of the story";
    const fs::path before = dir / "played.png";
    ASSERT_TRUE(player.Screenshot(before)) << player.lastError();
    Shot("chapter-title");
    ExitThroughConfirmation();

    Relaunch();
    AdvanceUntilMode(game::Mode::Choice, 3);
    player.Advance(1.0);
    EXPECT_EQ(Rows(), played);
    const fs::path after = dir / "rebuilt.png";
    ASSERT_TRUE(player.Screenshot(after)) << player.lastError();
    EXPECT_TRUE(Bytes(before) == Bytes(after)) << "the rebuilt chat differs from the played one";
}

TEST_F(QuestSceneChrome, TheTypingBarNamesTheSpeakerAndTheTopBarWhoIsThere) {
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 1.0f);
    Launch("Chapter2.Part1");
    player.Advance(1.2);  // the fade in
    EXPECT_EQ(Text("PrintingPanel/Label"), "Hopalong is typing");
    const auto* label =
        player.Find(std::string(Q) + "/PrintingPanel/Label")->GetComponent<engine::Text>();
    const auto* name =
        player.Find(std::string(Q) + "/Samples/Cripple/Header")->GetComponent<engine::Text>();
    EXPECT_EQ(label->color, name->color) << "in the speaker's colour";
    AdvanceUntilBubbles(1);
    player.Frames(2);
    EXPECT_EQ(Text("PrintingPanel/Label"), "Magpie is typing");
    EXPECT_FALSE(player.Find(std::string(Q) + "/TopPanel/Participants")->activeSelf())
        << "one person is no group yet";
    AdvanceUntilBubbles(2);
    player.Frames(2);
    ASSERT_TRUE(player.Find(std::string(Q) + "/TopPanel/Participants")->activeSelf());
    const std::string who = Text("TopPanel/Participants");
    EXPECT_NE(who.find(">Hopalong</color>, <color="), std::string::npos) << who;
    EXPECT_NE(who.find(">Magpie</color>"), std::string::npos) << who;
    Shot("participants");

    // A resumed chapter knows who was there.
    ExitThroughConfirmation();
    Relaunch();
    EXPECT_EQ(Text("TopPanel/Participants"), who);
}

// System lines call people by their real names, bubbles by their nicknames; in either language
// a line saying someone left takes them off the top bar, during play and on resume.
TEST_F(QuestSceneChrome, WhoLeftTheChatIsNoLongerListed) {
    for (const char* lang : {"EN", "RU"}) {
        SCOPED_TRACE(lang);
        engine::Preferences::SetString("Lang", lang);
        engine::Preferences::Flush();
        FreshProcess();
        const bool ru = std::string(lang) == "RU";
        Write("Leaving",
              {Node(1, "CRIPPLE", "Here.", 2), Node(2, "PLUMPY", "Me too.", 3),
               Node(3, "Character", "All of us.", 4),
               Node(4, "SYSTEM", ru ? "Семён Ильич покинул чат" : "Semyon Ilyich left the chat", 5),
               Node(5, "Character", "Two left.", -1)});
        Launch("Leaving");
        AdvanceUntilBubbles(3);
        player.Frames(2);
        EXPECT_NE(Text("TopPanel/Participants").find(ru ? ">Хромой<" : ">Hopalong<"),
                  std::string::npos);
        AdvanceUntilBubbles(5);
        player.Frames(2);
        ASSERT_FALSE(Lines().empty());
        const std::string who = Text("TopPanel/Participants");
        EXPECT_EQ(who.find(ru ? ">Хромой<" : ">Hopalong<"), std::string::npos) << who;
        EXPECT_NE(who.find(ru ? ">Пухлый<" : ">Plumpy<"), std::string::npos) << who;
        Shot(std::string("left-the-chat-") + lang);
        ExitThroughConfirmation();
        Relaunch();
        EXPECT_EQ(Text("TopPanel/Participants"), who) << "a resumed chapter knows who left";
    }
}

TEST_F(QuestSceneChrome, AnEndingLandsOnACardWithItsKindAndTheEndingsFound) {
    Heard heard;
    Launch("Chapter2.Part1");
    AdvanceUntilMode(game::Mode::Choice);
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    player.Advance(1.0);
    ASSERT_FALSE(Lines().empty());
    EXPECT_EQ(Lines().back(), "* It went wrong.") << "told as the ending's line, as before";
    EXPECT_EQ(Rows().back(), "EndingCard: It went wrong.");
    const std::string card = std::string(Q) + "/Chat/Messages/EndingCard";
    EXPECT_EQ(player.TextOf(card + "/Header"), "Bad ending");
    EXPECT_EQ(player.TextOf(card + "/Footer"), "Endings found: 1 of 26");
    ASSERT_FALSE(heard.said.empty());
    EXPECT_EQ(heard.said.back(), "Bad ending. It went wrong. Endings found: 1 of 26")
        << "the card is said as it reads";
    Shot("ending-card");
}

TEST_F(QuestSceneChrome, AWideWindowShowsTheChatColumnOnTheNightNotOnBlackBars) {
    Launch("Chapter1");
    AdvanceUntilBubbles(1);
    const fs::path file = dir / "wide.png";
    ASSERT_TRUE(player.Screenshot(file, 1280, 720)) << player.lastError();
    engine::sdl::SdlImages images;
    const auto image = images.Load(file.string());
    ASSERT_TRUE(image);
    // A corner of the window, far outside the column: the chat's background colour, #0F1419.
    const std::uint8_t* corner = &image->rgba[(5 * image->width + 5) * 4];
    EXPECT_EQ(corner[0], 0x0F);
    EXPECT_EQ(corner[1], 0x14);
    EXPECT_EQ(corner[2], 0x19);
}

// The same moments for a person to look at, in both languages, in a phone-shaped and a
// landscape desktop window (CHATQUEST_SHOTS); the test checks the moments are reached.
class QuestSceneChromeLook : public QuestSceneChrome,
                             public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        QuestSceneChrome::SetUp();
        // A longer first chapter, so that the chat can be scrolled back.
        nlohmann::json nodes = nlohmann::json::array();
        const char* speakers[] = {"Character", "CRIPPLE", "Character", "PLUMPY"};
        for (int id = 1; id <= 14; ++id) {
            nodes.push_back(Node(id, speakers[id % 4],
                                 id % 3 ? "A short line."
                                        : "A longer line that wraps onto a second "
                                          "line of the bubble.",
                                 id + 1));
        }
        nodes.push_back(End(15, "Chapter2.Part1"));
        Write("Chapter1", nodes);
    }
    void Shots(const std::string& name) {
        if (const char* folder = std::getenv("CHATQUEST_SHOTS")) {
            fs::create_directories(folder);
            const fs::path base = fs::path(folder) / (name + "-" + GetParam());
            EXPECT_TRUE(player.Screenshot(base.string() + "-450x800.png", 450, 800));
            EXPECT_TRUE(player.Screenshot(base.string() + "-1280x720.png", 1280, 720));
        }
    }
};

TEST_P(QuestSceneChromeLook, DrawsTheChatsOwnRowsInBothLanguages) {
    engine::Preferences::SetString("Lang", GetParam());
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 1.0f);
    Launch("Chapter1");
    player.Advance(1.6);
    Shots("typing");
    AdvanceUntil([&] { return Lines().size() >= 10; });
    player.Advance(0.5);
    list()->ScrollTo(1.0f);
    AdvanceUntilMode(game::Mode::Choice);
    player.Advance(0.5);
    EXPECT_GT(list()->UnseenCount(), 0);
    Shots("pill");
    Click("Chat/NewMessagesPill");
    player.Advance(0.5);
    player.PressKey(engine::Key::S);
    Shots("title-saved");
    Click("ButtonsPanel/FirstChoiceButton");
    AdvanceUntilMode(game::Mode::GameOver);
    player.Advance(1.0);
    Shots("ending");
    EXPECT_EQ(Rows().back(), "EndingCard: It went wrong.");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, QuestSceneChromeLook, ::testing::Values("EN", "RU"),
                         [](const auto& lang) { return std::string(lang.param); });

}  // namespace
}  // namespace scenetest
