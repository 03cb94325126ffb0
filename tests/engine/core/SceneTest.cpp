#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

using coretest::Recorder;
using engine::GameObject;
using engine::SceneManager;
using Journal = std::vector<std::string>;

class SceneTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneManager::Register("Menu", [this] {
            auto* r = GameObject::Create("MenuRoot")->AddComponent<Recorder>("menu", &log);
            r->recordFrames = false;
            // Assigned while the builder runs, which is early enough because Awake waits for the
            // builder to finish.
            r->onAwake = [this](Recorder& self) {
                // The application object: made once, kept across scenes.
                if (!GameObject::FindInScene("App")) {
                    GameObject* app = GameObject::Create("App");
                    app->AddComponent<Recorder>("app", &log)->recordFrames = false;
                    engine::DontDestroyOnLoad(app);
                }
                (void)self;
            };
        });
        SceneManager::Register("Quest", [this] {
            GameObject::Create("Chat")->AddComponent<Recorder>("chat", &log)->recordFrames = false;
        });
    }
    Journal log;
};

TEST_F(SceneTest, LoadHappensAtTheEndOfTheFrameAndPersistentObjectsSurvive) {
    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    GameObject* app = GameObject::FindInScene("App");
    ASSERT_NE(app, nullptr);
    EXPECT_TRUE(app->IsPersistent());
    // Gets the pending Start calls out of the way, so the journal afterwards shows only the
    // switch.
    Tick();
    log.clear();

    bool sawMenuAfterRequest = false;
    auto* trigger = GameObject::FindInScene("MenuRoot")->GetComponent<Recorder>();
    bool requested = false;
    trigger->onUpdate = [&](Recorder&) {
        if (!requested) {
            requested = true;
            // Requested in the middle of an Update, so the running component's own scene must stay
            // whole until the frame is over.
            SceneManager::LoadScene("Quest");
            sawMenuAfterRequest = GameObject::FindInScene("MenuRoot") != nullptr;
        }
    };
    Tick();
    EXPECT_TRUE(sawMenuAfterRequest) << "nothing changes before the frame ends";
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Quest");
    // The old scene is torn down completely before the new one wakes. There is no app entry, so
    // the persistent object is neither disabled nor woken again.
    EXPECT_EQ(log, (Journal{"menu.OnDisable", "menu.OnDestroy", "chat.Awake", "chat.OnEnable"}));
    EXPECT_EQ(GameObject::FindInScene("App"), app);
    // Only Chat counts: persistent objects are not listed among the scene's roots.
    EXPECT_EQ(SceneManager::RootObjects().size(), 1u);

    log.clear();
    Tick();
    EXPECT_EQ(log, (Journal{"chat.Start"}));
}

// The browser build's first screen starts before the late assets (music, pictures) are in: the
// next scene waits for them, so that nothing there finds a file missing.
TEST_F(SceneTest, ALoadWaitsForTheLateAssetsThenHappens) {
    namespace fs = std::filesystem;
    const fs::path assets = fs::temp_directory_path() /
                            ("chatquest-late-scene-" +
                             std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::remove_all(assets);
    fs::create_directories(assets / "images");
    std::ofstream(assets / "late-assets.txt") << "images/a.png\nimages/b.png\n";
    const fs::path oldAssets = engine::Files::AssetsDir();
    engine::Files::SetAssetsDir(assets);
    struct Restore {
        fs::path dir, folder;
        ~Restore() {
            engine::Files::SetAssetsDir(folder);
            fs::remove_all(dir);
        }
    } restore{assets, oldAssets};

    ASSERT_TRUE(SceneManager::LoadSceneNow("Menu")) << "the first screen does not wait";
    SceneManager::LoadScene("Quest");
    Tick();
    std::ofstream(assets / "images" / "a.png") << "a";
    Tick();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu") << "one late file is still missing";
    EXPECT_GT(engine::Runtime::Instance().SecondsUntilDue(), 0.0) << "waiting is no busy loop";
    EXPECT_TRUE(engine::Runtime::Instance().SceneWaitsForLateAssets());
    std::ofstream(assets / "images" / "b.png") << "b";
    Tick();
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Quest");
    EXPECT_FALSE(engine::Runtime::Instance().SceneWaitsForLateAssets());
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    std::vector<std::string> lines;
    engine::Log::SetObserver([&](engine::LogLevel, std::string_view l) { lines.emplace_back(l); });
    SceneManager::LoadSceneNow("Menu");
    SceneManager::LoadScene("Nowhere");
    Tick();
    // The observer writes to the local lines vector, so it has to be removed before that vector
    // goes out of scope.
    engine::Log::SetObserver(nullptr);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Menu");
    EXPECT_FALSE(SceneManager::LoadSceneNow("Nowhere"));
    ASSERT_FALSE(lines.empty());
    // Being the first line collected, it also shows that loading Menu sent nothing to the
    // observer.
    EXPECT_NE(lines[0].find("Nowhere"), std::string::npos);
}

TEST_F(SceneTest, DontDestroyOnLoadTakesRootObjectsOnly) {
    GameObject* root = GameObject::Create("Root");
    GameObject* child = GameObject::Create("Child", root);
    // Has no effect on a child, since keeping it would mean tearing it out of its parent.
    engine::DontDestroyOnLoad(child);
    EXPECT_FALSE(child->IsPersistent());
    engine::DontDestroyOnLoad(root);
    // Persistence comes from the root and covers the whole subtree.
    EXPECT_TRUE(child->IsPersistent());
    EXPECT_EQ(root->parent(), nullptr);
    SceneManager::LoadSceneNow("Quest");
    EXPECT_FALSE(root->IsDestroyed());
}

TEST_F(SceneTest, RootThatMakesItselfPersistentInAwakeDoesNotHideTheNextRoot) {
    SceneManager::Register("Start", [this] {
        auto* app = GameObject::Create("App")->AddComponent<Recorder>("app", &log);
        app->recordFrames = false;
        // This takes App off the scene's root list while that list is being woken. A plain walk by
        // index would then step over Chat, which has moved into App's place.
        app->onAwake = [](Recorder& self) { engine::DontDestroyOnLoad(self.gameObject()); };
        GameObject::Create("Chat")->AddComponent<Recorder>("chat", &log)->recordFrames = false;
    });
    ASSERT_TRUE(SceneManager::LoadSceneNow("Start"));
    EXPECT_EQ(log, (Journal{"app.Awake", "app.OnEnable", "chat.Awake", "chat.OnEnable"}));
}
