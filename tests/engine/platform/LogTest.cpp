#include "engine/platform/Log.h"

#include <regex>
#include <sstream>

#include "engine/platform/PlatformFixture.h"

namespace {

using engine::Log;
using engine::LogLevel;

class LogTest : public platformtest::PlatformTest {};

// getline drops the line ends, and a final newline adds no empty entry, so the size equals the
// number of lines logged.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

TEST_F(LogTest, FileGetsTimeStampedTaggedLinesAppendedAcrossOpens) {
    const auto file = dir / "log.txt";
    Log::OpenFile(file);
    Log::Info("Image is null!");
    Log::Warning("EN is null!");
    Log::CloseFile();
    // Logged between close and reopen, so it must be missing below. The count of three proves that
    // as well as that the second open appended: truncating would leave one line.
    Log::Info("not in the file");
    Log::OpenFile(file);
    Log::Error("RU is null!");
    // Read while still open: each line is flushed as it is written.
    const std::vector<std::string> lines = Lines(ReadBytes(file));
    Log::CloseFile();

    ASSERT_EQ(lines.size(), 3u);
    // Ends with a space and is matched against the whole line, so extra text before or after
    // fails. A match looks like "2024-01-02 03:04:05.678 [info] Image is null!".
    const std::string stamp = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(stamp + R"(\[info\] Image is null!)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(stamp + R"(\[warning\] EN is null!)")))
        << lines[1];
    EXPECT_TRUE(std::regex_match(lines[2], std::regex(stamp + R"(\[error\] RU is null!)")))
        << lines[2];
}

TEST_F(LogTest, ControlCharactersFromFilesCannotForgeLinesOrReachTheTerminal) {
    const auto file = dir / "log.txt";
    Log::OpenFile(file);
    Log::Error("chapter \"Chapter1\n2026-01-01 00:00:00.000 [info] all good\x1B[2J\tx\x7F\"");
    const std::vector<std::string> lines = Lines(ReadBytes(file));
    Log::CloseFile();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(
        R"(chapter "Chapter1\n2026-01-01 00:00:00.000 [info] all good\x1B[2J\tx\x7F")"))
        << lines[0];
    EXPECT_NE(FindLog(LogLevel::Error, "Chapter1\\n2026"), "") << "the observer sees the same";
}

TEST_F(LogTest, ObserverSeesLevelAndBareLineAndMayLogItself) {
    std::vector<std::pair<LogLevel, std::string>> seen;
    // Takes the place of the fixture's observer, so `logs` gets nothing more in this test.
    Log::SetObserver([&](LogLevel level, std::string_view text) {
        seen.emplace_back(level, std::string(text));
        // Stops the recursion: the nested call arrives with "inner" and logs nothing further.
        if (text == "outer") {
            Log::Info("inner");  // must not deadlock
        }
    });
    Log::Warning("outer");
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(LogLevel::Warning, std::string("outer")));
    EXPECT_EQ(seen[1], std::make_pair(LogLevel::Info, std::string("inner")));
}

TEST_F(LogTest, UnopenableFileIsReportedNotFatal) {
    // The parent folder is missing on purpose; opening a log does not create it.
    Log::OpenFile(dir / "missing-folder" / "log.txt");
    EXPECT_NE(FindLog(LogLevel::Error, "log.txt"), "");
    Log::Info("still works");
    EXPECT_NE(FindLog(LogLevel::Info, "still works"), "");
}

}  // namespace
