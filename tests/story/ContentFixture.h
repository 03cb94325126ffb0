/*
 * Points the engine's asset folder at a directory inside the test's own data folder, so content
 * loaded by name comes from what WriteAsset put there.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/platform/PlatformFixture.h"
#include "story/StringsProject.h"

namespace storytest {

// A fresh data folder and asset folder per test, with the platform globals put back after.
class ContentTest : public platformtest::PlatformTest {
protected:
    // The base runs first because dir comes from it, and the old values must be read before
    // SetAssetsDir replaces them.
    void SetUp() override {
        PlatformTest::SetUp();
        savedAssetsDir = engine::Files::AssetsDir();
        savedLanguage = engine::Device::SystemLanguage();
        assets = dir / "assets";
        std::filesystem::create_directories(assets);
        engine::Files::SetAssetsDir(assets);
    }

    void TearDown() override {
        engine::Files::SetAssetsDir(savedAssetsDir);
        engine::Device::SetSystemLanguage(savedLanguage);
        PlatformTest::TearDown();
    }

    void WriteAsset(const std::string& name, const std::string& text) const {
        WriteBytes(assets / name, text);
    }

    std::filesystem::path assets;
    std::filesystem::path savedAssetsDir;
    std::string savedLanguage;
};

}  // namespace storytest
