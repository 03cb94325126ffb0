// The files the game appends to (the log, analytics, the social stand-in) when something else
// sits in their place in the data folder: a pipe must not hang the game, a link must not send
// its lines outside the folder, and the game goes on either way.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "CaseName.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlatformFixture.h"
#include "services/LocalAnalyticsSink.h"
#include "services/LocalSocialPlatform.h"

namespace {

namespace fs = std::filesystem;

struct AppendedFile {
    const char* name;
    const char* file;
    std::function<void(const fs::path&)> write;
};

const AppendedFile kFiles[] = {
    {"Log", "chatquest.log",
     [](const fs::path& file) {
         engine::Log::OpenFile(file);
         engine::Log::Info("a line");
     }},
    {"Analytics", game::LocalAnalyticsSink::FILE_NAME,
     [](const fs::path& file) { game::LocalAnalyticsSink(file).Send("OnShowChoices", {}); }},
    {"Social", game::LocalSocialPlatform::FILE_NAME,
     [](const fs::path& file) { game::LocalSocialPlatform(file).ReportProgress("A", 100.0); }},
};

class AppendedFilesTest : public platformtest::PlatformTest,
                          public ::testing::WithParamInterface<AppendedFile> {
protected:
    // Runs the write on its own thread: an open that blocks fails the test instead of hanging
    // it, and is then let go by opening the pipe's other end.
    bool WritesWithoutWaiting(const fs::path& file) {
        auto done = std::make_shared<std::atomic<bool>>(false);
        std::thread([write = GetParam().write, file, done] {
            write(file);
            *done = true;
        }).detach();
        for (int i = 0; i < 200 && !*done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const bool finished = *done;
        if (!finished) {
            const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
            while (!*done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ::close(reader);
        }
        engine::Log::CloseFile();
        return finished;
    }
};

TEST_P(AppendedFilesTest, APipeInItsPlaceIsRefusedNotWaitedOn) {
    const fs::path file = dir / GetParam().file;
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    EXPECT_TRUE(WritesWithoutWaiting(file));
    EXPECT_NE(FindLog(engine::LogLevel::Warning, "Not writing to " + file.string()), "");
}

TEST_P(AppendedFilesTest, ALinkInItsPlaceSendsNothingOutside) {
    const fs::path outside = dir.parent_path() / (dir.filename().string() + "-outside");
    WriteBytes(outside, "");
    const fs::path file = dir / GetParam().file;
    fs::create_symlink(outside, file);
    EXPECT_TRUE(WritesWithoutWaiting(file));
    EXPECT_EQ(ReadBytes(outside), "") << "nothing written through the link";
    EXPECT_TRUE(fs::is_symlink(file));
    fs::remove(outside);
}

TEST_P(AppendedFilesTest, ARegularFileIsAppendedTo) {
    const fs::path file = dir / GetParam().file;
    WriteBytes(file, "before\n");
    EXPECT_TRUE(WritesWithoutWaiting(file));
    const std::string text = ReadBytes(file);
    EXPECT_TRUE(text.starts_with("before\n")) << text;
    EXPECT_GT(text.size(), 7u) << text;
}

INSTANTIATE_TEST_SUITE_P(Table, AppendedFilesTest, ::testing::ValuesIn(kFiles),
                         testing_names::ByName());

}  // namespace
