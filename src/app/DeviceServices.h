#pragma once

#include <memory>

#include "app/INotificationCenter.h"
#include "app/ISystemTimer.h"

namespace game {

// Picks the bindings of the device services: the desktop stand-ins inside the editor, the phone
// ones otherwise; a desktop or browser build shows real notifications through the desktop's
// own service.
class DeviceServices {
public:
    static std::unique_ptr<ISystemTimer> CreateSystemTimer(bool isEditor);
    static std::unique_ptr<INotificationCenter> CreateNotificationCenter(bool isEditor);
};

}  // namespace game
