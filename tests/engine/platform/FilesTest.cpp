/*
 * Exercises the file helpers against a real temporary folder, checking both the return value and
 * what is left on disk. Each test starts from the fixture's empty folder, prepares it with raw
 * byte writes that bypass the helpers, calls a helper, then reads bytes, folder listings and
 * captured log lines back independently. Failures are expected as a false, empty or absent result,
 * and the write and rename tests also expect an error line naming the path. No state passes
 * between tests, since the fixture replaces the folder and the log capture every time.
 */
#include "engine/platform/Files.h"

#include <unistd.h>

#include <chrono>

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
    if (geteuid() == 0) {
        GTEST_SKIP() << "root ignores folder permissions";
    }
    const fs::path file = dir / "ro" / "Game";
    ASSERT_TRUE(Files::WriteAtomic(file, "old"));
    // Without the owner's write bit no entry can be created or renamed in the folder, although
    // "Game" itself remains writable.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(Files::WriteAtomic(file, "new"));
    // Rights are restored before the checks, and the step above uses EXPECT so that this line is
    // reached even on failure. The fixture's cleanup reopens only the top folder, so a locked
    // subfolder would keep its contents from being deleted.
    fs::permissions(dir / "ro", fs::perms::owner_all);
    EXPECT_EQ(ReadBytes(file), "old");
    EXPECT_NE(FindLog(LogLevel::Error, file.string()), "");
}

TEST_F(FilesTest, MoveAsideKeepsTheFileUnderATimeStampedName) {
    // 2023-11-14 22:13:20 UTC; the expected name is computed in local time like the code does.
    const auto moment = std::chrono::system_clock::from_time_t(1700000000);
    engine::Device::SetNowForTests(moment);
    // Has to follow the call that fixes the clock, so that the name built here and the one built
    // by MoveAside come from the same instant. In a UTC time zone the stamp is 20231114-221320.
    const engine::LocalDateTime local = engine::Device::LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", local.year, local.month,
                  local.day, local.hour, local.minute, local.second);
    const std::string name = std::string("Game.damaged-") + stamp;

    WriteBytes(dir / "Game", "broken one");
    EXPECT_EQ(Files::MoveAside(dir / "Game"), dir / name);
    WriteBytes(dir / "Game", "broken two");
    // The clock has not moved, so the second name collides with the first and gets "-2" instead of
    // overwriting the earlier copy.
    EXPECT_EQ(Files::MoveAside(dir / "Game"), dir / (name + "-2"));

    EXPECT_FALSE(Files::Exists(dir / "Game"));
    EXPECT_EQ(ReadBytes(dir / name), "broken one");
    EXPECT_EQ(ReadBytes(dir / (name + "-2")), "broken two");
    EXPECT_NE(FindLog(LogLevel::Warning, name), "");

    // A failed move is told apart by an empty path, with the reason in the log.
    EXPECT_EQ(Files::MoveAside(dir / "Absent"), fs::path());
    EXPECT_NE(FindLog(LogLevel::Error, (dir / "Absent").string()), "");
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
