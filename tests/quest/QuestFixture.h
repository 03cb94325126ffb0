#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ProcessState.h"
#include "app/GameApplication.h"
#include "cheats/Cheats.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "quest/Music.h"
#include "services/GameAnalytics.h"
#include "services/IAnalyticsSink.h"

namespace questtest {

// Every analytics event, by name, in order.
class RecordingSink : public game::IAnalyticsSink {
public:
    // The list is borrowed, not owned, and must outlive every event sent through the sink.
    explicit RecordingSink(std::vector<std::string>* events) : log(events) {}
    void Send(const std::string& name, const game::AnalyticsParameters&) override {
        log->push_back(name);
    }
    // Switching the sink off has no effect: whatever reaches Send is still recorded.
    void SetEnabled(bool) override {}

private:
    std::vector<std::string>* log;
};

// A fresh asset folder (with a small string table), a fresh data folder, an empty world and
// every static of the game reset, before and after each test.
class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDir();
        savedAssets = engine::Files::AssetsDir();
        savedData = engine::Files::DataDir();
        engine::Files::SetAssetsDir(root / "assets");
        engine::Files::SetDataDir(root / "data");
        std::filesystem::create_directories(root / "assets");
        std::filesystem::create_directories(root / "data");
        engine::Log::SetStderrEnabled(false);
        testsupport::ResetProcessState();
        engine::Preferences::Open(root / "data" / "prefs.json");
        game::GameAnalytics::SetSink(std::make_unique<RecordingSink>(&events));
        WriteAsset("Strings.json", R"({"Strings": {
            "3419": {"Languages": {"RU": "Глава без записей", "EN": "A chapter without records"}},
            "3420": {"Languages": {"RU": "В меню", "EN": "To the menu"}},
            "3422": {"Languages": {"RU": "В меню", "EN": "Menu"}},
            "3423": {"Languages": {"RU": "Заново", "EN": "Try again"}},
            "3424": {"Languages": {"RU": "Выйти?", "EN": "Leave?"}},
            "3425": {"Languages": {"RU": "Выход", "EN": "Exit"}},
            "3435": {"Languages": {"RU": "Пропустить?", "EN": "Skip?"}},
            "3436": {"Languages": {"RU": "Ожидание", "EN": "Waiting"}}
        }})");
        engine::Preferences::SetString("Lang", "EN");
    }

    void TearDown() override {
        testsupport::ResetProcessState();
        engine::Device::SetNowForTests(std::nullopt);
        engine::Device::SetUrlOpenerForTests({});
        engine::Files::SetAssetsDir(savedAssets);
        engine::Files::SetDataDir(savedData);
        engine::Log::SetStderrEnabled(true);
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    static std::filesystem::path MakeTempDir() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chatquest-quest-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, which is why the pattern is a writable
        // string and is also the result.
        EXPECT_NE(mkdtemp(pattern.data()), nullptr);
        return pattern;
    }

    void WriteAsset(const std::string& name, const std::string& text) const {
        std::ofstream(root / "assets" / name, std::ios::binary) << text;
    }

    // A root object carrying the application object, configured before it comes alive, as a
    // scene builder does.
    static game::GameApplication* MakeApplication(
        const std::string& name = "GameApplication",
        const std::function<void(game::GameApplication&)>& configure = {}) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->SetActive(false);
        auto* app = object->AddComponent<game::GameApplication>();
        if (configure) {
            configure(*app);
        }
        object->SetActive(true);
        return app;
    }

    static void Tick(double seconds = 0.02) { engine::Runtime::Instance().Tick(seconds); }
    // Whole fixed steps of game time.
    static void Run(double seconds) {
        // Adding 0.02 repeatedly drifts, and the small margin keeps a sum that ends just short of
        // the target from adding a step. Run(0.2) makes ten ticks; Run(0.03) rounds up to two.
        for (double t = 0.0; t < seconds - 1e-9; t += 0.02) {
            Tick(0.02);
        }
    }

    std::filesystem::path root;
    std::filesystem::path savedAssets;
    std::filesystem::path savedData;
    std::vector<std::string> events;
};

}  // namespace questtest
