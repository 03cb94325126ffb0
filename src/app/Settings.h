#pragma once

namespace game {

// The player's preferences. They live in the per-user preference store, one key per value, not
// in the save files; every user makes and loads its own record.
class Settings {
public:
    static constexpr const char* NOTIFICATIONS_ENABLED = "notifications_enabled";
    static constexpr const char* NOTIFICATIONS_GROUPED = "notifications_grouped";
    static constexpr const char* MESSAGES_SPEED = "messages_speed";
    static constexpr const char* SOUNDS_LEVEL = "sounds_level";
    static constexpr const char* MUSIC_LEVEL = "music_level";
    static constexpr float MESSAGES_DEFAULT_SPEED = 1.0f;
    static constexpr const char* TEXT_SCALE = "text_scale";
    static constexpr float TEXT_SCALE_MIN = 1.0f;
    static constexpr float TEXT_SCALE_MAX = 1.6f;

    bool IsNotificationEnabled = true;
    bool IsNotificationGrouped = true;
    // The quest divides each typing delay by this factor.
    float MessagesSpeed = MESSAGES_DEFAULT_SPEED;
    float SoundLevel = 0.8f;
    float MusicLevel = 0.8f;
    // Every text grows by this factor (1 to 1.6).
    float TextScale = TEXT_SCALE_MIN;

    Settings();

    void SetToDefault();
    // Missing keys read as the defaults.
    void Load();
    // Writes every value and flushes the store to disk at once.
    void Save() const;
};

}  // namespace game
