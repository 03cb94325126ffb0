#include <fstream>

#include "engine/core/SceneManager.h"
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

}  // namespace
}  // namespace scenetest
