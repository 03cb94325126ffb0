#include "engine/platform/Files.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "CaseName.h"
#include "engine/platform/PlatformFixture.h"

namespace {

using engine::Files;
using engine::LogLevel;
namespace fs = std::filesystem;

class FilesTest : public platformtest::PlatformTest {};

struct TextCase {
    const char* name;
    std::string bytes;
    std::string expected;
};

TEST_F(FilesTest, ReadTextHonoursTheByteOrderMark) {
    // "Ёж 🦔" in each encoding; the hedgehog needs a surrogate pair in UTF-16.
    const std::string utf8 = "\xD0\x81\xD0\xB6 \xF0\x9F\xA6\x94";
    // The length is passed explicitly because the text holds a zero byte: the space is 20 00, so a
    // plain literal would stop after five bytes. The hedgehog U+1F994 becomes the pair D83E DD94,
    // stored low byte first here.
    const std::string le = std::string("\x01\x04\x36\x04\x20\x00\x3E\xD8\x94\xDD", 10);
    const std::string be = std::string("\x04\x01\x04\x36\x00\x20\xD8\x3E\xDD\x94", 10);
    // In the damaged case 3E D8 is a high surrogate with no partner, 41 00 is "A" and 42 is half a
    // unit, giving replacement character, "A", replacement character. The expected text is split
    // into separate literals because "\xBDA" would be read as one hex escape that swallows the
    // letter.
    const std::vector<TextCase> cases = {
        {"no mark", utf8, utf8},
        {"utf8 mark", "\xEF\xBB\xBF" + utf8, utf8},
        {"utf8 mark only", "\xEF\xBB\xBF", ""},
        {"utf16le", "\xFF\xFE" + le, utf8},
        {"utf16be", "\xFE\xFF" + be, utf8},
        // A lone high surrogate and a dangling odd byte must not yield broken UTF-8.
        {"utf16le damaged", "\xFF\xFE" + std::string("\x3E\xD8\x41\x00\x42", 5),
         "\xEF\xBF\xBD"
         "A"
         "\xEF\xBF\xBD"},
        {"a mark in the middle stays", "a\xEF\xBB\xBF", "a\xEF\xBB\xBF"},
    };
    for (const TextCase& c : cases) {
        // The same path is reused; every write truncates it, so no bytes of the previous case
        // remain.
        const fs::path file = dir / "text.json";
        WriteBytes(file, c.bytes);
        const auto text = Files::ReadText(file);
        ASSERT_TRUE(text.has_value()) << c.name;
        EXPECT_EQ(*text, c.expected) << c.name;
    }
}

TEST_F(FilesTest, ReadTextOfMissingFileOrFolderIsNothing) {
    EXPECT_FALSE(Files::ReadText(dir / "absent.json").has_value());
    // A folder exists, and on Linux it can even be opened for reading, so success has to depend on
    // more than existence.
    EXPECT_FALSE(Files::ReadText(dir).has_value());
}

TEST_F(FilesTest, WriteAtomicReplacesTheFileAndLeavesNoTemporaryFile) {
    // Neither "sub" nor "deeper" exists yet, so the first write also has to create the parents.
    const fs::path file = dir / "sub" / "deeper" / "Game";
    ASSERT_TRUE(Files::WriteAtomic(file, "first"));
    ASSERT_TRUE(Files::WriteAtomic(file, "second, longer"));
    EXPECT_EQ(ReadBytes(file), "second, longer");
    // The listing includes hidden entries, so a leftover temporary file would show up under any
    // name.
    EXPECT_EQ(Listing(file.parent_path()), std::set<std::string>{"Game"});
    EXPECT_TRUE(logs.empty());
}

TEST_F(FilesTest, WriteAtomicFailureIsLoggedAndCleansUp) {
    // A file where a folder should be, and a folder where the file should be.
    WriteBytes(dir / "blocker", "x");
    EXPECT_FALSE(Files::WriteAtomic(dir / "blocker" / "Game", "data"));
    EXPECT_NE(FindLog(LogLevel::Error, (dir / "blocker" / "Game").string()), "");

    fs::create_directory(dir / "Taken");
    EXPECT_FALSE(Files::WriteAtomic(dir / "Taken", "data"));
    // The colon ties the match to the end of the target's own name; a line that only mentions a
    // longer path starting the same way would not satisfy it.
    EXPECT_NE(FindLog(LogLevel::Error, (dir / "Taken").string() + ":"), "");
    // Nothing but the two obstacles may remain, which shows that the failed write next to "Taken"
    // left no temporary file.
    EXPECT_EQ(Listing(dir), (std::set<std::string>{"blocker", "Taken"}));
}

TEST_F(FilesTest, WriteAtomicIntoReadOnlyFolderFailsWithoutTouchingTheOldFile) {
    const fs::path file = dir / "ro" / "Game";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    // What creating the temporary file gets from a read-only folder; root would not get it.
    Files::FailForTests(engine::FileStep::OpenForWrite, EACCES);
    EXPECT_FALSE(Files::WriteAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Listing(file.parent_path()), std::set<std::string>{"Game"});
    EXPECT_NE(FindLog(LogLevel::Error, file.string() + ": Permission denied"), "");
    // The failure was for one call only.
    EXPECT_TRUE(Files::WriteAtomic(file, "new"));
    EXPECT_EQ(ReadBytes(file), "new");
}

struct StepCase {
    const char* name;
    engine::FileStep step;
    int error;
    const char* reason;
};

class FilesStepFailure : public FilesTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FilesStepFailure, KeepsTheOldFileAndRemovesTheTemporaryOne) {
    const StepCase& c = GetParam();
    const fs::path file = dir / "Game";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    Files::FailForTests(c.step, c.error);
    EXPECT_FALSE(Files::WriteAtomic(file, "new, longer"));
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_EQ(Listing(dir), std::set<std::string>{"Game"});
    EXPECT_NE(FindLog(LogLevel::Error, file.string() + ": " + c.reason), "");
}

INSTANTIATE_TEST_SUITE_P(
    Steps, FilesStepFailure,
    ::testing::Values(StepCase{"Write", engine::FileStep::Write, ENOSPC, "No space left on device"},
                      StepCase{"Sync", engine::FileStep::Sync, EIO, "Input/output error"},
                      StepCase{"Rename", engine::FileStep::Rename, EXDEV,
                               "Invalid cross-device link"}),
    testing_names::ByName());

TEST_F(FilesTest, ReadTextThatCannotBeOpenedIsNothing) {
    WriteBytes(dir / "Game", "data");
    Files::FailForTests(engine::FileStep::OpenForRead, EACCES, -1);
    EXPECT_FALSE(Files::ReadText(dir / "Game").has_value());
    EXPECT_FALSE(Files::ReadText(dir / "Game").has_value());
    Files::ClearFailuresForTests();
    EXPECT_EQ(Files::ReadText(dir / "Game"), "data");
}

TEST_F(FilesTest, ReadSaysWhyAndNeverWaitsOnAPipe) {
    using Problem = engine::FileRead::Problem;
    WriteBytes(dir / "Game", "data");
    ASSERT_EQ(::mkfifo((dir / "prefs.json").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "Saves");
    // A pipe with no writer would block an ordinary open for ever.
    EXPECT_EQ(Files::Read(dir / "prefs.json").problem, Problem::NotAFile);
    EXPECT_EQ(Files::Read(dir / "Saves").problem, Problem::NotAFile);
    EXPECT_EQ(Files::Read(dir / "Missing").problem, Problem::Missing);
    EXPECT_EQ(Files::Read(dir / "Game" / "below").problem, Problem::Missing);
    Files::FailForTests(engine::FileStep::OpenForRead, EIO, 1, dir / "Game");
    const engine::FileRead failed = Files::Read(dir / "Game");
    EXPECT_EQ(failed.problem, Problem::Unreadable);
    EXPECT_EQ(failed.Reason(), std::strerror(EIO));
    EXPECT_EQ(Files::Read(dir / "Game").text, "data");
}

TEST_F(FilesTest, StaleTemporariesOfOurOwnNamingAreRemoved) {
    for (const char* name : {".Game.tmp-a1B2c3", ".prefs.json.tmp-XXXXXX", ".Game.tmp-short",
                             "Game.tmp-a1B2c3", "Game", ".hidden"}) {
        WriteBytes(dir / name, "x");
    }
    EXPECT_EQ(Files::RemoveStaleTemporaries(dir), 2);
    EXPECT_EQ(Listing(dir),
              (std::set<std::string>{".Game.tmp-short", "Game.tmp-a1B2c3", "Game", ".hidden"}));
}

TEST_F(FilesTest, MoveAsideKeepsTheFileUnderATimeStampedName) {
    const platformtest::ScopedTimeZone zone("UTC-3");
    engine::Device::SetNowForTests(std::chrono::system_clock::from_time_t(1700000000));
    const std::string name = "Game.damaged-20231115-011320";

    WriteBytes(dir / "Game", "broken one");
    EXPECT_EQ(Files::MoveAside(dir / "Game"), dir / name);
    WriteBytes(dir / "Game", "broken two");
    EXPECT_EQ(Files::MoveAside(dir / "Game"), dir / (name + "-2"));

    EXPECT_FALSE(Files::Exists(dir / "Game"));
    EXPECT_EQ(ReadBytes(dir / name), "broken one");
    EXPECT_EQ(ReadBytes(dir / (name + "-2")), "broken two");
    EXPECT_NE(FindLog(LogLevel::Warning, name), "");

    EXPECT_EQ(Files::MoveAside(dir / "Absent"), fs::path());
    EXPECT_NE(FindLog(LogLevel::Error, (dir / "Absent").string()), "");

    WriteBytes(dir / "Game", "broken three");
    Files::FailForTests(engine::FileStep::Rename, EACCES);
    EXPECT_EQ(Files::MoveAside(dir / "Game"), fs::path());
    EXPECT_EQ(ReadBytes(dir / "Game"), "broken three");
}

TEST_F(FilesTest, DeleteAndCreateDirectoriesReportFailure) {
    WriteBytes(dir / "file", "x");
    // The path exists but is a file, so its mere existence must not count as success.
    EXPECT_FALSE(Files::CreateDirectories(dir / "file"));
    EXPECT_TRUE(Files::CreateDirectories(dir / "a" / "b"));
    EXPECT_TRUE(Files::IsDirectory(dir / "a" / "b"));
    EXPECT_TRUE(Files::Delete(dir / "file"));
    EXPECT_TRUE(Files::Delete(dir / "file"));  // already gone is not a failure
    EXPECT_FALSE(Files::Delete(dir / "a"));    // not empty
    EXPECT_TRUE(Files::IsDirectory(dir / "a" / "b"));
}

}  // namespace
