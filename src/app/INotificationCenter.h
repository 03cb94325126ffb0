#pragma once

#include <cstdint>
#include <string>

namespace game {

// Local notifications of the device.
class INotificationCenter {
public:
    virtual ~INotificationCenter() = default;
    virtual void Add(const std::string& message, std::int32_t waitTime) = 0;
    virtual void StackNotifications(bool value) = 0;
    virtual bool IsNotificationsStacked() = 0;
    virtual void Enable(bool value) = 0;
    virtual bool IsEnabled() = 0;
    virtual void CancelAll() = 0;
    // `lang` is a language code of the string table ("RU", "EN").
    virtual void SetLanguage(const std::string& lang) = 0;
};

}  // namespace game
