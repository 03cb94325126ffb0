// Karma checks through the real pump, on a quest with no chat parts at all.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "app/GameApplication.h"
#include "quest/Quest.h"
#include "quest/QuestFixture.h"
#include "story/NodeTraveller.h"

namespace {

using game::GameApplication;

std::string Node(int id, const std::string& fields, const std::string& texts) {
    return "{\"ID\": " + std::to_string(id) + ", \"NodeType\": \"\", " + fields + ", \"Texts\": [" +
           texts + "]}";
}

// The start is fixed at 1, so each chapter needs a node with that ID. They all share one name, so
// the VideId, not the name, tells which chapter is active.
std::string Chapter(const std::string& nodes) {
    return "{\"StartID\": 1, \"Name\": \"Test\", \"Nodes\": [" + nodes + "]}";
}

class QuestKarmaCheckTest : public questtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string line = R"({"Text": "Hello.", "Next": 2})";
        for (const char* name : {"GoodKarmaChapter", "BadKarmaChapter"}) {
            WriteAsset(
                std::string(name) + ".json",
                Chapter(
                    Node(1, R"("Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": false)", line)));
        }
    }

    // Starts the chat at `chapter` with `karma`, as the chapter list would, and lets it run.
    game::Quest* Play(const std::string& chapter, int karma, bool bonus) {
        MakeApplication();
        Tick();
        GameApplication::GameSave()->WasBonusChapterStarted = bonus;
        game::ChapterFiguresState picked;
        picked.VideID = chapter;
        picked.Karma = karma;
        // The start point has to be in place before the quest component is created, because the
        // quest picks it up when it starts.
        GameApplication::ChapterToStartFrom = picked;
        auto* quest = engine::GameObject::Create("Quest")->AddComponent<game::Quest>();
        Run(0.2);
        return quest;
    }
};

struct KarmaCase {
    const char* name;
    int karma;
    const char* chapter;
};

class EndingKarmaCheckTest : public QuestKarmaCheckTest,
                             public ::testing::WithParamInterface<KarmaCase> {};

TEST_P(EndingKarmaCheckTest, KarmaAboveTheThresholdLeadsToTheGoodChapter) {
    WriteAsset(
        "Final.json",
        Chapter(Node(1, R"("Tag": "", "Extra": "KARMA_CHECK", "IsEnd": true, "IsPlayer": false)",
                     R"({"Text": "The end.", "Next": -1})")));
    game::Quest* quest = Play("Final", GetParam().karma, false);
    ASSERT_TRUE(quest->GetGameSave()->ActiveChapter);
    EXPECT_EQ(quest->GetGameSave()->ActiveChapter->VideId, GetParam().chapter);
    EXPECT_EQ(quest->GetDialogue()->Name, "Test");
    EXPECT_EQ(GameApplication::GetChapterState(GetParam().chapter)->Karma, GetParam().karma);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, EndingKarmaCheckTest,
                         ::testing::Values(KarmaCase{"AtTheThreshold", -10, "BadKarmaChapter"},
                                           KarmaCase{"AboveIt", -9, "GoodKarmaChapter"}),
                         testing_names::ByName());

struct BonusCase {
    const char* name;
    bool bonus;
    int karma;
    int node;  // where the cursor stands after the check (0: the choice is offered)
};

class BonusKarmaCheckTest : public QuestKarmaCheckTest,
                            public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusKarmaCheckTest, KarmaAboveTheBonusThresholdTakesTheSecondText) {
    WriteAsset(
        "DLC_Check.json",
        Chapter(Node(1, R"("Tag": " karma_check ", "Extra": "", "IsEnd": false, "IsPlayer": true)",
                     R"({"Text": "Stay.", "Next": 2}, {"Text": "Go.", "Next": 3})") +
                "," +
                Node(2, R"("Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": false)",
                     R"({"Text": "Stayed.", "Next": -1})") +
                "," +
                Node(3, R"("Tag": "", "Extra": "", "IsEnd": false, "IsPlayer": false)",
                     R"({"Text": "Went.", "Next": -1})")));
    const BonusCase& c = GetParam();
    game::Quest* quest = Play("DLC_Check", c.karma, c.bonus);
    const game::QuestSave& save = *quest->GetGameSave();
    if (c.node == 0) {
        EXPECT_EQ(quest->GetMode(), game::Mode::Choice) << "the main part offers the replies";
        return;
    }
    ASSERT_NE(quest->GetNodeData()->Current, nullptr);
    EXPECT_EQ(quest->GetNodeData()->Current->ID, c.node);
    EXPECT_EQ(quest->GetMode(), game::Mode::Messages);
    EXPECT_FALSE(save.ActiveRecord.has_value()) << "nothing is recorded for the check";
}

INSTANTIATE_TEST_SUITE_P(Thresholds, BonusKarmaCheckTest,
                         ::testing::Values(BonusCase{"BonusAtTheThreshold", true, -7, 2},
                                           BonusCase{"BonusAboveIt", true, -6, 3},
                                           BonusCase{"MainPartOffersTheChoice", false, -6, 0}),
                         testing_names::ByName());

}  // namespace
