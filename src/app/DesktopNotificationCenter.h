#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/INotificationCenter.h"
#include "engine/platform/DesktopNotifications.h"

namespace game {

// Local notifications on the desktop and in the browser. A message's first line is the
// notification's title, the rest its text. While disabled nothing is shown; unless stacking is
// asked for, each notification replaces the one before it.
class DesktopNotificationCenter final : public INotificationCenter {
public:
    // The label of the click that brings the game back.
    static constexpr std::int32_t OPEN_CHAT = 3941;

    DesktopNotificationCenter();
    explicit DesktopNotificationCenter(engine::DesktopNotifications::Options options);

    void Add(const std::string& message, std::int32_t waitTime) override;
    void StackNotifications(bool value) override { stacked = value; }
    bool IsNotificationsStacked() override { return stacked; }
    // Turning them off withdraws what is pending and shown.
    void Enable(bool value) override;
    bool IsEnabled() override { return enabled; }
    void CancelAll() override;
    void SetLanguage(const std::string& lang) override { language = lang; }

    // Waits until what was asked so far has reached the desktop (tests).
    void Flush() { desktop.Flush(); }

    // The game's icon from the asset folder, as a file address.
    static engine::DesktopNotifications::Options DefaultOptions();

private:
    engine::DesktopNotifications desktop;
    std::string language = "EN";
    bool enabled = false;
    bool stacked = false;
};

}  // namespace game
