#include "app/Settings.h"

#include <algorithm>

#include "engine/platform/Preferences.h"

namespace game {

namespace {

constexpr float kDefaultLevel = 0.8f;

}  // namespace

Settings::Settings() {
    SetToDefault();
}

void Settings::SetToDefault() {
    IsNotificationEnabled = true;
    IsNotificationGrouped = true;
    SoundLevel = kDefaultLevel;
    MusicLevel = kDefaultLevel;
    MessagesSpeed = MESSAGES_DEFAULT_SPEED;
    TextScale = TEXT_SCALE_MIN;
}

void Settings::Load() {
    using engine::Preferences;
    // Only a stored 1 means on, so a stray value reads as off rather than on.
    IsNotificationEnabled = Preferences::GetInt(NOTIFICATIONS_ENABLED, 1) == 1;
    IsNotificationGrouped = Preferences::GetInt(NOTIFICATIONS_GROUPED, 1) == 1;
    MessagesSpeed = Preferences::GetFloat(MESSAGES_SPEED, MESSAGES_DEFAULT_SPEED);
    SoundLevel = Preferences::GetFloat(SOUNDS_LEVEL, kDefaultLevel);
    MusicLevel = Preferences::GetFloat(MUSIC_LEVEL, kDefaultLevel);
    // A stored value out of range (or not a number) reads as the nearest one the window offers.
    const float scale = Preferences::GetFloat(TEXT_SCALE, TEXT_SCALE_MIN);
    TextScale = scale >= TEXT_SCALE_MIN ? std::min(scale, TEXT_SCALE_MAX) : TEXT_SCALE_MIN;
}

void Settings::Save() const {
    using engine::Preferences;
    Preferences::SetInt(NOTIFICATIONS_ENABLED, IsNotificationEnabled ? 1 : 0);
    Preferences::SetInt(NOTIFICATIONS_GROUPED, IsNotificationGrouped ? 1 : 0);
    Preferences::SetFloat(MESSAGES_SPEED, MessagesSpeed);
    Preferences::SetFloat(SOUNDS_LEVEL, SoundLevel);
    Preferences::SetFloat(MUSIC_LEVEL, MusicLevel);
    Preferences::SetFloat(TEXT_SCALE, TextScale);
    Preferences::Flush();
}

}  // namespace game
