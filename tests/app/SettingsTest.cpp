/*
 * Checks how the settings object travels to and from the preference store: defaults, a full round
 * trip through the file, the stored form of each value and the handling of missing or odd ones.
 * Every test opens the store on a file in the fixture's directory, and the round trip reopens it
 * to imitate a restart.
 */
#include "app/Settings.h"

#include "engine/platform/PlatformFixture.h"

namespace {

using engine::Preferences;
using game::Settings;

class SettingsTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        Preferences::Open(dir / "prefs.json");
    }

    // A new process: the store forgets memory and reads its file again.
    void Reload() {
        // Without this reset the values could be answered from memory, and the round trip would
        // not prove that Save wrote the file.
        Preferences::ResetForTests();
        Preferences::Open(dir / "prefs.json");
    }

    static void ExpectDefaults(const Settings& s) {
        EXPECT_TRUE(s.IsNotificationEnabled);
        EXPECT_TRUE(s.IsNotificationGrouped);
        EXPECT_FLOAT_EQ(s.MessagesSpeed, 1.0f);
        EXPECT_FLOAT_EQ(s.SoundLevel, 0.8f);
        EXPECT_FLOAT_EQ(s.MusicLevel, 0.8f);
    }
};

// Two fields are changed beforehand, so Load has to overwrite them with defaults rather than leave
// them as they were.
TEST_F(SettingsTest, FreshInstallLoadsDefaults) {
    Settings settings;
    settings.IsNotificationEnabled = false;
    settings.SoundLevel = 0.1f;
    settings.Load();
    ExpectDefaults(settings);
}

TEST_F(SettingsTest, SetToDefaultUndoesEveryChange) {
    Settings settings;
    settings.IsNotificationEnabled = false;
    settings.IsNotificationGrouped = false;
    settings.MessagesSpeed = 3.0f;
    settings.SoundLevel = 0.0f;
    settings.MusicLevel = 0.25f;
    settings.SetToDefault();
    ExpectDefaults(settings);
}

TEST_F(SettingsTest, SaveReachesTheDiskAndLoadsBackEqual) {
    Settings saved;
    saved.IsNotificationEnabled = false;
    saved.IsNotificationGrouped = true;
    saved.MessagesSpeed = 2.5f;
    saved.SoundLevel = 0.3f;
    // A stored zero must come back as zero and not be taken for a missing key, which would give
    // 0.8.
    saved.MusicLevel = 0.0f;
    saved.Save();

    Reload();
    Settings loaded;
    loaded.Load();
    EXPECT_EQ(loaded.IsNotificationEnabled, false);
    EXPECT_EQ(loaded.IsNotificationGrouped, true);
    EXPECT_EQ(loaded.MessagesSpeed, 2.5f);
    EXPECT_EQ(loaded.SoundLevel, 0.3f);
    EXPECT_EQ(loaded.MusicLevel, 0.0f);
}

TEST_F(SettingsTest, SwitchesAreStoredAsIntegersUnderTheirKeys) {
    Settings settings;
    settings.IsNotificationEnabled = false;
    settings.Save();
    // The keys are spelled out here, so changing a key string, which would orphan settings already
    // stored, fails this test. The fallback -1 differs from every expected value and exposes a key
    // that was not written.
    EXPECT_EQ(Preferences::GetInt("notifications_enabled", -1), 0);
    EXPECT_EQ(Preferences::GetInt("notifications_grouped", -1), 1);
    EXPECT_EQ(Preferences::GetFloat("messages_speed", -1.0f), 1.0f);
    EXPECT_EQ(Preferences::GetFloat("sounds_level", -1.0f), 0.8f);
    EXPECT_EQ(Preferences::GetFloat("music_level", -1.0f), 0.8f);
}

TEST_F(SettingsTest, OnlyAStoredOneReadsAsOn) {
    struct Case {
        int stored;
        bool expected;
    };
    // A switch is on only when the stored integer equals 1; 2 and -1 are nonzero yet read as off.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        Preferences::SetInt(Settings::NOTIFICATIONS_ENABLED, c.stored);
        Preferences::SetInt(Settings::NOTIFICATIONS_GROUPED, c.stored);
        Settings settings;
        settings.Load();
        EXPECT_EQ(settings.IsNotificationEnabled, c.expected) << c.stored;
        EXPECT_EQ(settings.IsNotificationGrouped, c.expected) << c.stored;
    }
}

// One stored key must not make Load treat the others as present: music reads 0.5 while sound and
// speed keep their defaults.
TEST_F(SettingsTest, EachMissingKeyFallsBackOnItsOwn) {
    Preferences::SetFloat(Settings::MUSIC_LEVEL, 0.5f);
    Settings settings;
    settings.Load();
    EXPECT_EQ(settings.MusicLevel, 0.5f);
    EXPECT_FLOAT_EQ(settings.SoundLevel, 0.8f);
    EXPECT_FLOAT_EQ(settings.MessagesSpeed, 1.0f);
}

}  // namespace
