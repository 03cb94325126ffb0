#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/platform/Files.h"
#include "engine/ui/Sprite.h"

namespace {

// Decodes every file into a 1-pixel image whose width tells the files apart; "missing" files
// fail. Remembers which thread decoded each.
class RecordingLoader : public engine::IImageLoader {
public:
    std::shared_ptr<engine::ImageData> Load(const std::string& path) override {
        const std::lock_guard lock(mutex);
        ++loads[path];
        threads[path] = std::this_thread::get_id();
        if (path.find("missing") != std::string::npos) {
            return nullptr;
        }
        auto image = std::make_shared<engine::ImageData>();
        image->width = static_cast<int>(path.size());
        image->height = 1;
        image->rgba.assign(static_cast<std::size_t>(image->width) * 4, 255);
        return image;
    }

    std::mutex mutex;
    std::map<std::string, int> loads;
    std::map<std::string, std::thread::id> threads;
};

class SpriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Sprite::ClearCache();
        engine::Sprite::SetLoader(&loader);
    }
    void TearDown() override {
        engine::Sprite::SetLoader(nullptr);
        engine::Sprite::ClearCache();
    }
    static std::string File(const char* name) {
        return engine::Files::AssetPath(std::string("images/") + name + ".png").string();
    }

    RecordingLoader loader;
};

// The first screen's images are decoded beside the window's creation, once each, and what a
// later Load returns is what the worker decoded, failures included.
TEST_F(SpriteTest, PrefetchedSpritesAreDecodedOnceOffTheCallersThread) {
    engine::Sprite::Prefetch({"menu_main", "menu_bonus", "missing", "../outside", "menu_main"});
    auto main = engine::Sprite::Load("menu_main");
    auto bonus = engine::Sprite::Load("menu_bonus", {1, 2, 3, 4});
    auto missing = engine::Sprite::Load("missing");
    ASSERT_TRUE(main && bonus);
    EXPECT_FALSE(missing);
    EXPECT_EQ(main->width(), static_cast<float>(File("menu_main").size()));
    EXPECT_EQ(bonus->border.left, 1.0f);
    EXPECT_EQ(engine::Sprite::Load("menu_main"), main);  // cached as any sprite
    const std::lock_guard lock(loader.mutex);
    for (const char* name : {"menu_main", "menu_bonus", "missing"}) {
        EXPECT_EQ(loader.loads[File(name)], 1) << name;
#ifndef __EMSCRIPTEN__
        EXPECT_NE(loader.threads[File(name)], std::this_thread::get_id()) << name;
#endif
    }
    EXPECT_EQ(loader.loads.size(), 3u);  // a name outside the images folder is never opened
}

}  // namespace
