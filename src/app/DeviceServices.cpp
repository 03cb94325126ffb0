#include "app/DeviceServices.h"

#include "app/AndroidNotificationCenter.h"
#include "app/AndroidSystemTimer.h"
#include "app/DesktopNotificationCenter.h"
#include "app/WindowsNotificationCenter.h"
#include "app/WindowsSystemTimer.h"

namespace game {

std::unique_ptr<ISystemTimer> DeviceServices::CreateSystemTimer(bool isEditor) {
    if (isEditor) {
        return std::make_unique<Windows::SystemTimer>();
    }
    return std::make_unique<Android::SystemTimer>();
}

std::unique_ptr<INotificationCenter> DeviceServices::CreateNotificationCenter(bool isEditor) {
    if (isEditor) {
        return std::make_unique<Windows::NotificationCenter>();
    }
#ifdef __ANDROID__
    return std::make_unique<Android::NotificationCenter>();
#else
    // A desktop or browser build is played where it runs, not in an editor: its notifications
    // are real.
    return std::make_unique<DesktopNotificationCenter>();
#endif
}

}  // namespace game
