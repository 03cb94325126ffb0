#include <fstream>

#include "engine/core/SceneManager.h"
#include "scenes/ErrorScene.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// Story content that cannot be read ends on the error screen, naming the file and the place.
TEST_F(QuestSceneTest, ABrokenChapterOpensTheErrorScreenNamingTheFault) {
    {
        std::ofstream broken(assets / "Broken.json");
        broken << R"({"StartID": 1, "Name": "x", "Nodes": [{"ID": "one"}]})";
    }
    game::StoryLaunch launch;
    launch.partGiven = true;
    launch.chapter = "Broken";
    ASSERT_TRUE(game::LaunchScene(game::QuestScene::NAME, launch));
    player.Frames(3);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Error");
    EXPECT_EQ(player.TextOf("Canvas/Window/Message"),
              "Broken.json: Nodes[0].ID: expected an integer");
}

TEST_F(QuestSceneTest, ABrokenStringTableAtStartUpOpensTheErrorScreen) {
    {
        std::ofstream broken(assets / "Strings.json");
        broken << R"({"Strings": {"1": {"Languages": {"RU": "x"}}}})";
    }
    FreshProcess();
    game::StoryLaunch launch;
    ASSERT_TRUE(game::LaunchScene(game::QuestScene::NAME, launch));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Error");
    player.Frames(1);
    EXPECT_EQ(player.TextOf("Canvas/Window/Message"),
              "Strings.json: Strings.1.Languages.EN: missing");
}

TEST(ErrorSceneText, LongWordsAndLongMessagesAreClippedForTheCard) {
    const std::string id(5000, 'A');
    const std::string clipped = game::ErrorScene::ClipForScreen("ending of " + id + ".json bad");
    EXPECT_EQ(clipped, "ending of " + std::string(60, 'A') + "\u2026 bad");
    const std::string cyrillic = game::ErrorScene::ClipForScreen(std::string(2000, ' ') + "ё");
    EXPECT_EQ(cyrillic, std::string(420, ' ') + "\u2026") << "whole characters, then a mark";
    EXPECT_EQ(game::ErrorScene::ClipForScreen("Chapter1.json: Nodes[12].Tag: expected a text"),
              "Chapter1.json: Nodes[12].Tag: expected a text");
}

}  // namespace
}  // namespace scenetest
