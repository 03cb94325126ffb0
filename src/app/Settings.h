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

    bool IsNotificationEnabled = true;
    bool IsNotificationGrouped = true;
    // The quest divides each typing delay by this factor.
    float MessagesSpeed = MESSAGES_DEFAULT_SPEED;
    float SoundLevel = 0.8f;
    float MusicLevel = 0.8f;

    Settings();

    void SetToDefault();
    // Missing keys read as the defaults.
    void Load();
    // Writes every value and flushes the store to disk at once.
    void Save() const;
};

}  // namespace game
