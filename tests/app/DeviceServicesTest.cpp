#include "app/DeviceServices.h"

#include <gtest/gtest.h>

#include "app/AndroidNotificationCenter.h"
#include "app/AndroidSystemTimer.h"
#include "app/DesktopNotificationCenter.h"
#include "app/WindowsNotificationCenter.h"
#include "app/WindowsSystemTimer.h"

namespace {

using game::DeviceServices;

TEST(DeviceServicesTest, EditorGetsDesktopStandInsOthersTheirDevicesOwn) {
    EXPECT_NE(
        dynamic_cast<game::Windows::SystemTimer*>(DeviceServices::CreateSystemTimer(true).get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<game::Android::SystemTimer*>(DeviceServices::CreateSystemTimer(false).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<game::Windows::NotificationCenter*>(
                  DeviceServices::CreateNotificationCenter(true).get()),
              nullptr);
    // This build runs on a desktop or in a browser, whose notifications are real.
    EXPECT_NE(dynamic_cast<game::DesktopNotificationCenter*>(
                  DeviceServices::CreateNotificationCenter(false).get()),
              nullptr);
}

TEST(DeviceServicesTest, StandInBindingsDoNothingAndAnswerZeroOrFalse) {
    for (bool editor : {false, true}) {
        auto timer = DeviceServices::CreateSystemTimer(editor);
        timer->Start();
        timer->Stop();
        EXPECT_EQ(timer->GetTime(), 0);
    }
    std::unique_ptr<game::INotificationCenter> centers[] = {
        std::make_unique<game::Android::NotificationCenter>(),
        DeviceServices::CreateNotificationCenter(true)};
    for (auto& notifications : centers) {
        notifications->Enable(true);
        notifications->StackNotifications(true);
        notifications->Add("text", 60);
        notifications->SetLanguage("EN");
        notifications->CancelAll();
        EXPECT_FALSE(notifications->IsEnabled());
        EXPECT_FALSE(notifications->IsNotificationsStacked());
    }
}

}  // namespace
