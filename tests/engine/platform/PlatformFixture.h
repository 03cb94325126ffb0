#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ScopedTimeZone.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace platformtest {

// Owns its text, because the observer is handed only a view that need not outlive the call.
struct LogLine {
    engine::LogLevel level;
    std::string text;
};

// A fresh data folder per test, captured log lines, and every platform global put back after.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "chatquest-platform-XXXXXX").string();
        // mkdtemp overwrites the X's in place with a unique suffix, so it needs the writable
        // buffer of a string and not a literal. Only afterwards does `pattern` hold the real path.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        savedDataDir = engine::Files::DataDir();
        engine::Files::SetDataDir(dir);
        engine::Log::SetStderrEnabled(false);
        engine::Log::SetObserver([this](engine::LogLevel level, std::string_view text) {
            logs.push_back({level, std::string(text)});
        });
        engine::Preferences::ResetForTests();
    }

    void TearDown() override {
        engine::Preferences::ResetForTests();
        engine::Log::SetObserver({});
        engine::Log::SetStderrEnabled(true);
        engine::Log::CloseFile();
        engine::Device::SetNowForTests(std::nullopt);
        engine::Device::SetUrlOpenerForTests({});
        engine::Files::ClearFailuresForTests();
        engine::Files::SetDataDir(savedDataDir);
        std::error_code ignored;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    // The first captured line of `level` containing `part`, or empty.
    std::string FindLog(engine::LogLevel level, const std::string& part) const {
        // An empty result means no match, which is why tests compare it with "" for inequality.
        for (const LogLine& line : logs) {
            if (line.level == level && line.text.find(part) != std::string::npos) {
                return line.text;
            }
        }
        return {};
    }

    // Replaces existing contents but neither creates parent folders nor reports a failed open.
    static void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    // A missing file reads as an empty string, so comparing with "" cannot prove that a file
    // exists. The buffer iterators keep whitespace and line ends.
    static std::string ReadBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Names of everything in `folder`, hidden files included.
    static std::set<std::string> Listing(const std::filesystem::path& folder) {
        // Being sorted, the set can be compared directly, whatever order the directory is walked
        // in.
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }

    std::filesystem::path dir;
    std::filesystem::path savedDataDir;
    // Grows through the whole test; a test that loops over cases clears it itself.
    std::vector<LogLine> logs;
};

}  // namespace platformtest
