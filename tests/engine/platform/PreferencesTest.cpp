#include "engine/platform/Preferences.h"

#include <sys/stat.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/platform/PlatformFixture.h"

namespace {

using engine::LogLevel;
using engine::Preferences;
namespace fs = std::filesystem;

class PreferencesTest : public platformtest::PlatformTest {
protected:
    fs::path File() const { return dir / "prefs.json"; }

    // Drops the in-memory store and loads the file again, as a new process would.
    void Reload() {
        // The reset has to come first, because opening a file writes pending changes and would
        // then hide a flush that did not do its job.
        Preferences::ResetForTests();
        Preferences::Open(File());
    }

    std::vector<std::string> DamagedCopies() const {
        std::vector<std::string> names;
        for (const std::string& name : Listing(dir)) {
            // The prefix stops before the time stamp, so copies made at any moment match,
            // including ones numbered "-2".
            if (name.starts_with("prefs.json.damaged-")) {
                names.push_back(name);
            }
        }
        return names;
    }
};

TEST_F(PreferencesTest, ValuesSurviveFlushAndReload) {
    Preferences::Open(File());
    Preferences::SetInt("privacy_policy", 1);
    // The lowest value an int can hold; one less is treated as damage in the test of damaged
    // files.
    Preferences::SetInt("negative", std::numeric_limits<int>::min());
    Preferences::SetFloat("music_level", 0.35f);
    Preferences::SetString("Lang", "RU");
    Preferences::SetString("unfocusTime", "2024/01/02 03:04:05");
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_EQ(Listing(dir), std::set<std::string>{"prefs.json"});

    Reload();
    EXPECT_EQ(Preferences::GetInt("privacy_policy"), 1);
    EXPECT_EQ(Preferences::GetInt("negative"), std::numeric_limits<int>::min());
    // Exact comparison is intended: the decimal text in the file must lead back to the same float.
    EXPECT_EQ(Preferences::GetFloat("music_level"), 0.35f);
    EXPECT_EQ(Preferences::GetString("Lang"), "RU");
    EXPECT_EQ(Preferences::GetString("unfocusTime"), "2024/01/02 03:04:05");
    EXPECT_EQ(Preferences::GetInt("missing", 7), 7);
    // Also shows that opening a path with no file yet is normal and logs nothing.
    EXPECT_TRUE(logs.empty());
}

TEST_F(PreferencesTest, FloatsRoundTripBitForBit) {
    // Chosen to break careless formatting. 0.1f and 1/3 have no exact short decimal, FLT_TRUE_MIN
    // is subnormal, and 16777217 is 2^24 + 1, which a float already rounds to 16777216. The last
    // differs from 1 only in its lowest bit, about 1.00000012, so six digits would lose it.
    const std::vector<float> values = {
        0.1f,    1.0f / 3.0f, -0.0f,       FLT_MIN, FLT_TRUE_MIN,
        FLT_MAX, -FLT_MAX,    16777217.0f, 0.7f,    std::nextafter(1.0f, 2.0f)};
    Preferences::Open(File());
    for (std::size_t i = 0; i < values.size(); ++i) {
        Preferences::SetFloat("f" + std::to_string(i), values[i]);
    }
    ASSERT_TRUE(Preferences::Flush());
    Reload();
    for (std::size_t i = 0; i < values.size(); ++i) {
        // The default 42 is not among the values, so a lost key shows up as a mismatch.
        const float back = Preferences::GetFloat("f" + std::to_string(i), 42.0f);
        // Compares bytes because == treats -0.0f and 0.0f as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0)
            << "value " << values[i] << " came back as " << back;
    }
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefusedSoTheFileStaysReadable) {
    Preferences::Open(File());
    Preferences::SetFloat("level", 0.5f);
    // JSON has no notation for NaN or infinity. Both calls must leave the earlier 0.5 in place,
    // not clear the key.
    Preferences::SetFloat("level", std::numeric_limits<float>::quiet_NaN());
    Preferences::SetFloat("level", std::numeric_limits<float>::infinity());
    EXPECT_EQ(Preferences::GetFloat("level"), 0.5f);
    EXPECT_NE(FindLog(LogLevel::Warning, "level"), "");
    ASSERT_TRUE(Preferences::Flush());
    Reload();
    EXPECT_EQ(Preferences::GetFloat("level"), 0.5f);
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PreferencesTest, AKeyHasOneTypeAndOtherTypesReadAsDefault) {
    Preferences::Open(File());
    Preferences::SetInt("key", 5);
    // A stored 5 is not converted to 5.0f; asking with the wrong type counts as having no value.
    EXPECT_EQ(Preferences::GetFloat("key", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("key", "dflt"), "dflt");

    Preferences::SetString("key", "text");  // replaces the int
    EXPECT_EQ(Preferences::GetInt("key", -1), -1);
    EXPECT_EQ(Preferences::GetString("key"), "text");

    Preferences::SetFloat("key", 0.25f);  // replaces the text
    ASSERT_TRUE(Preferences::Flush());
    // Reloading shows that the replaced int and text are gone from the file too. A key found in
    // two sections counts as damage, so a leftover would make the whole file be set aside.
    Reload();
    EXPECT_EQ(Preferences::GetFloat("key"), 0.25f);
    EXPECT_EQ(Preferences::GetString("key", "dflt"), "dflt");
    EXPECT_EQ(Preferences::GetInt("key", -1), -1);
    EXPECT_TRUE(Preferences::HasKey("key"));
}

TEST_F(PreferencesTest, DeletedKeysStayDeletedOnDisk) {
    Preferences::Open(File());
    Preferences::SetInt("a", 1);
    Preferences::SetFloat("b", 2.0f);
    Preferences::SetString("c", "3");
    ASSERT_TRUE(Preferences::Flush());

    Preferences::DeleteKey("b");
    // Deleting an unknown key is allowed and does nothing.
    Preferences::DeleteKey("never-there");
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::HasKey("a"));
    ASSERT_TRUE(Preferences::Flush());
    Reload();
    EXPECT_TRUE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("b"));
    EXPECT_TRUE(Preferences::HasKey("c"));

    // Clearing the store counts as a change; otherwise the next flush would skip the write and the
    // reload would bring "a" and "c" back.
    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Flush());
    Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(Preferences::HasKey("c"));
}

TEST_F(PreferencesTest, FlushWritesOnlyWhenSomethingChanged) {
    Preferences::Open(File());
    Preferences::SetInt("a", 1);
    ASSERT_TRUE(Preferences::Flush());

    // With the file gone, a flush that wrote anything would bring it back.
    fs::remove(File());
    EXPECT_TRUE(Preferences::Flush());
    Preferences::SetInt("a", 1);  // the same value again
    Preferences::DeleteKey("absent");
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_FALSE(fs::exists(File()));

    // A different value marks the store as changed again, and the whole file is recreated.
    Preferences::SetInt("a", 2);
    EXPECT_TRUE(Preferences::Flush());
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, OpeningAnotherFileWritesPendingChangesFirst) {
    Preferences::Open(File());
    Preferences::SetString("Lang", "EN");
    Preferences::Open(dir / "other.json");
    // The new file has its own empty store; values are not carried over from the previous one.
    EXPECT_FALSE(Preferences::HasKey("Lang"));
    // The test never calls Flush, so "EN" can only have reached the first file through the second
    // Open.
    Reload();
    EXPECT_EQ(Preferences::GetString("Lang"), "EN");
}

TEST_F(PreferencesTest, FailedFlushIsLoggedAndRetriedLater) {
    // The data folder's place is taken by a file, so nothing can be written inside it.
    const fs::path blocked = dir / "data";
    WriteBytes(blocked, "not a folder");
    Preferences::Open(blocked / "prefs.json");
    Preferences::SetInt("messages_speed", 3);
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_NE(FindLog(LogLevel::Error, (blocked / "prefs.json").string()), "");

    // The change is still pending and reaches the disk once the way is clear.
    fs::remove(blocked);
    // No value is set again here, so the failed flush must have kept the change pending. The write
    // also has to create the folder whose place the file had taken.
    EXPECT_TRUE(Preferences::Flush());
    // Done by hand because Reload opens the usual path, not this one.
    Preferences::ResetForTests();
    Preferences::Open(blocked / "prefs.json");
    EXPECT_EQ(Preferences::GetInt("messages_speed"), 3);
}

TEST_F(PreferencesTest, DamagedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // The out-of-range numbers are 2^31 and -2^31 - 1, each one step past an int's limits, so
    // narrowing them silently would wrap around. The binary case needs its explicit length: it
    // begins with a zero byte and would otherwise be an empty string, the same as the first case.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not json", "{\"ints\": {\"a\": 1"},
        {"binary", std::string("\x00\x01\x02", 3)},
        {"array", "[1, 2]"},
        {"section not an object", R"({"ints": 5})"},
        {"text in ints", R"({"ints": {"a": "x"}})"},
        {"fraction in ints", R"({"ints": {"a": 1.5}})"},
        {"int out of range", R"({"ints": {"a": 2147483648}})"},
        {"negative int out of range", R"({"ints": {"a": -2147483649}})"},
        {"number in texts", R"({"texts": {"a": 1}})"},
        {"key in two sections", R"({"ints": {"a": 1}, "texts": {"a": "x"}})"},
    };
    for (const auto& [name, contents] : cases) {
        SCOPED_TRACE(name);
        // Clears copies left by the previous case, so that exactly one is expected below.
        for (const std::string& old : DamagedCopies()) {
            fs::remove(dir / old);
        }
        logs.clear();
        WriteBytes(File(), contents);
        Preferences::ResetForTests();
        Preferences::SetInt("stale", 1);  // whatever was in memory goes too
        // nlohmann's parser throws on malformed text by default, and that must not escape from
        // Open.
        ASSERT_NO_THROW(Preferences::Open(File()));

        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_FALSE(Preferences::HasKey("stale"));
        const std::vector<std::string> kept = DamagedCopies();
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(ReadBytes(dir / kept[0]), contents);
        // The damaged file is moved and not copied, so the path is free for the next write.
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_NE(FindLog(LogLevel::Warning, "damaged"), "");

        // The store is usable and writes a good file again.
        Preferences::SetInt("a", 9);
        EXPECT_TRUE(Preferences::Flush());
        Reload();
        EXPECT_EQ(Preferences::GetInt("a"), 9);
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    const std::filesystem::path file = dir / "prefs.json";
    WriteBytes(file, R"({"ints": {"Lang": 1}})");
    const std::string before = ReadBytes(file);
    engine::Files::FailForTests(engine::FileStep::OpenForRead, EACCES, 1, file);
    Preferences::Open(file);
    EXPECT_EQ(Preferences::UnreadableReason(), std::strerror(EACCES));
    EXPECT_FALSE(Preferences::HasKey("Lang"));
    Preferences::SetInt("Music", 3);  // the game goes on in memory
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_EQ(ReadBytes(file), before);
    EXPECT_NE(FindLog(engine::LogLevel::Error, "leaving the file as it is"), "");
}

TEST_F(PreferencesTest, APipeInPlaceOfTheFileIsRefusedAtOnce) {
    const std::filesystem::path file = dir / "prefs.json";
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    Preferences::Open(file);
    EXPECT_EQ(Preferences::UnreadableReason(), "not a regular file");
    Preferences::SetInt("Music", 3);
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_TRUE(std::filesystem::is_fifo(file));
}

TEST_F(PreferencesTest, ForeignButWellFormedFileIsRead) {
    // Hand-edited: unknown sections ignored, integral floats and a UTF-8 mark accepted.
    WriteBytes(File(),
               "\xEF\xBB\xBF"
               R"({"floats": {"music_level": 1}, "extra": [1],
                                          "texts": {"Lang": "EN"}})");
    Preferences::Open(File());
    // Acceptance is one-sided: a whole number under "floats" reads as 1.0f, while a fraction under
    // "ints" counts as damage.
    EXPECT_EQ(Preferences::GetFloat("music_level"), 1.0f);
    EXPECT_EQ(Preferences::GetString("Lang"), "EN");
    EXPECT_TRUE(DamagedCopies().empty());
}

TEST_F(PreferencesTest, InvalidUtf8TextDoesNotStopTheWrite) {
    Preferences::Open(File());
    Preferences::SetInt("kept", 4);
    // FF can never occur in UTF-8. The literal is split because "\xFFb" would be taken as a single
    // escape.
    Preferences::SetString("bad",
                           "a\xFF"
                           "b");
    // By default nlohmann's dump throws on invalid UTF-8, which would lose "kept" as well. The bad
    // byte is expected to become U+FFFD, stored as EF BF BD.
    ASSERT_TRUE(Preferences::Flush());
    Reload();
    EXPECT_EQ(Preferences::GetInt("kept"), 4);
    EXPECT_EQ(Preferences::GetString("bad"),
              "a\xEF\xBF\xBD"
              "b");
}

TEST_F(PreferencesTest, FileKeepsTheOrderValuesWereFirstSet) {
    Preferences::Open(File());
    Preferences::SetInt("zeta", 1);
    Preferences::SetInt("alpha", 2);
    ASSERT_TRUE(Preferences::Flush());
    // Order is checked on the raw text, because a plain nlohmann::json object sorts its keys and
    // would put "alpha" first whatever the file says.
    const std::string text = ReadBytes(File());
    EXPECT_LT(text.find("zeta"), text.find("alpha"));
    const auto json = nlohmann::json::parse(text);
    EXPECT_EQ(json["ints"]["alpha"], 2);
}

}  // namespace
