/*
 * Returns a new object on each call, owned by the caller, with isEditor deciding its concrete
 * class. DeviceServices.h names only the interfaces, so callers need not include the Windows or
 * Android headers.
 */
#include "app/DeviceServices.h"

#include "app/AndroidNotificationCenter.h"
#include "app/AndroidSystemTimer.h"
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
    return std::make_unique<Android::NotificationCenter>();
}

}  // namespace game
