#include "app/PlayerNotices.h"

#include <gtest/gtest.h>

#include "engine/platform/PlatformFixture.h"
#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;
using game::PlayerNotices;

class PlayerNoticesTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        PlayerNotices::ResetForTests();
    }
    void TearDown() override {
        PlayerNotices::ResetForTests();
        PlatformTest::TearDown();
    }
};

// Settings that could not be written are told once, as failed saves are, not left to the log.
TEST_F(PlayerNoticesTest, ASettingsWriteThatFailedIsToldOnce) {
    const fs::path blocked = dir / "data";
    WriteBytes(blocked, "not a folder");
    Preferences::Open(blocked / "prefs.json");
    PlayerNotices::Watch();
    Preferences::SetInt("messages_speed", 3);
    EXPECT_FALSE(Preferences::Flush());
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Caption, 3460);
    EXPECT_EQ(notice->Text, 3461);
    EXPECT_EQ(notice->Detail, "Not a directory");
    Preferences::SetInt("messages_speed", 4);
    EXPECT_FALSE(Preferences::Flush());
    EXPECT_FALSE(PlayerNotices::Take()) << "once";
}

// A damaged settings file moved aside is told too, naming the copy.
TEST_F(PlayerNoticesTest, DamagedSettingsSetAsideAreToldWithTheCopy) {
    WriteBytes(dir / "prefs.json", "{\"ints\": ");
    Preferences::Open(dir / "prefs.json");
    PlayerNotices::Watch();
    const std::optional<PlayerNotices::Notice> notice = PlayerNotices::Take();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->Caption, 3456);
    EXPECT_EQ(notice->Text, 3464);
    EXPECT_TRUE(fs::exists(notice->Detail)) << notice->Detail;
    EXPECT_TRUE(fs::path(notice->Detail).filename().string().starts_with("prefs.json.damaged-"));
}

}  // namespace
