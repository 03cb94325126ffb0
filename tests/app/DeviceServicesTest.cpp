/*
 * Checks that the device service factories choose the binding by the editor flag, desktop for true
 * and Android for false, and that both kinds are inert. The concrete type is probed with
 * dynamic_cast, while behaviour is tested through the returned interface alone.
 */
#include "app/DeviceServices.h"

#include <gtest/gtest.h>

#include "app/AndroidNotificationCenter.h"
#include "app/AndroidSystemTimer.h"
#include "app/WindowsNotificationCenter.h"
#include "app/WindowsSystemTimer.h"

namespace {

using game::DeviceServices;

// Each cast sits inside its assertion so that the pointer is examined while the factory's result
// is still alive.
TEST(DeviceServicesTest, EditorGetsDesktopBindingsThePhoneGetsAndroidOnes) {
    EXPECT_NE(
        dynamic_cast<game::Windows::SystemTimer*>(DeviceServices::CreateSystemTimer(true).get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<game::Android::SystemTimer*>(DeviceServices::CreateSystemTimer(false).get()),
        nullptr);
    EXPECT_NE(dynamic_cast<game::Windows::NotificationCenter*>(
                  DeviceServices::CreateNotificationCenter(true).get()),
              nullptr);
    EXPECT_NE(dynamic_cast<game::Android::NotificationCenter*>(
                  DeviceServices::CreateNotificationCenter(false).get()),
              nullptr);
}

// The setters are called with true first, so the false answers show that the bindings do not
// remember what they were told.
TEST(DeviceServicesTest, BindingsDoNothingAndAnswerZeroOrFalse) {
    for (bool editor : {false, true}) {
        auto timer = DeviceServices::CreateSystemTimer(editor);
        timer->Start();
        timer->Stop();
        EXPECT_EQ(timer->GetTime(), 0);
        auto notifications = DeviceServices::CreateNotificationCenter(editor);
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
