#include "engine/platform/DesktopNotifications.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "PrivateSessionBus.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"

namespace {

namespace fs = std::filesystem;
using engine::DesktopNotifications;

// Each test on a bus of its own, with the log's warnings kept (they come from the notifier's
// thread).
class DesktopNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bustest::PrivateSessionBus::DaemonInstalled()) {
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps installs it)";
        }
        std::string pattern = (fs::temp_directory_path() / "chatquest-bus-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        bus = std::make_unique<bustest::PrivateSessionBus>(dir);
        ASSERT_FALSE(bus->address.empty()) << "dbus-daemon did not start";
        engine::Log::SetStderrEnabled(false);
        engine::Log::SetObserver([this](engine::LogLevel level, std::string_view text) {
            std::lock_guard<std::mutex> hold(lock);
            if (level == engine::LogLevel::Warning)
                warnings.emplace_back(text);
        });
    }

    void TearDown() override {
        notifications.reset();
        service.reset();
        bus.reset();
        engine::Log::SetObserver({});
        engine::Log::SetStderrEnabled(true);
        engine::Device::SetWindowRaiser(nullptr);
        std::error_code ignored;
        if (!dir.empty())
            fs::remove_all(dir, ignored);
    }

    void StartService() {
        service = std::make_unique<bustest::NotificationService>(bus->address);
        ASSERT_TRUE(service->Ready());
    }

    DesktopNotifications& Notifier(std::string address = {}) {
        DesktopNotifications::Options options;
        options.icon = "file:///usr/share/games/chatquest/images/icon.png";
        options.busAddress = address.empty() ? bus->address : address;
        notifications = std::make_unique<DesktopNotifications>(options);
        return *notifications;
    }

    std::vector<std::string> Warnings() {
        std::lock_guard<std::mutex> hold(lock);
        return warnings;
    }

    fs::path dir;
    std::unique_ptr<bustest::PrivateSessionBus> bus;
    std::unique_ptr<bustest::NotificationService> service;
    std::unique_ptr<DesktopNotifications> notifications;
    std::mutex lock;
    std::vector<std::string> warnings;
};

struct GroupingCase {
    DesktopNotifications::Grouping grouping;
    std::uint32_t secondReplaces;
};

TEST_F(DesktopNotificationsTest, ANotificationCarriesItsTextIconAndClickAndGroupsAsAsked) {
    StartService();
    for (const GroupingCase& c : {GroupingCase{DesktopNotifications::Grouping::ReplacePrevious, 1},
                                  GroupingCase{DesktopNotifications::Grouping::Stack, 0}}) {
        DesktopNotifications& desktop = Notifier();
        const std::size_t before = service->Notifications().size();
        desktop.Post("Magpie is back online", "", 0, c.grouping, "Open the chat");
        desktop.Post("Magpie", "I found <it> & ran", 0, c.grouping, "Open the chat");
        const std::vector<bustest::Notify> got = service->WaitForNotifications(before + 2);
        ASSERT_EQ(got.size(), before + 2);
        const bustest::Notify& first = got[before];
        EXPECT_EQ(first.appName, "chatquest");
        EXPECT_EQ(first.summary, "Magpie is back online");
        EXPECT_EQ(first.body, "");
        EXPECT_EQ(first.icon, "file:///usr/share/games/chatquest/images/icon.png");
        EXPECT_EQ(first.actions, (std::vector<std::string>{"default", "Open the chat"}));
        EXPECT_EQ(first.desktopEntry, "org.chatquest.chatquest");
        EXPECT_EQ(first.replaces, 0u);
        // This service reads no markup: the text goes as it is.
        EXPECT_EQ(got[before + 1].body, "I found <it> & ran");
        EXPECT_EQ(got[before + 1].replaces, c.secondReplaces)
            << "grouped notifications replace the one before (the service's first is 1)";
    }
}

TEST_F(DesktopNotificationsTest, OnesStillToComeAreDroppedByCancelAllAndShownOnesClosed) {
    StartService();
    DesktopNotifications& desktop = Notifier();
    const auto replace = DesktopNotifications::Grouping::ReplacePrevious;
    desktop.Post("now", "", 0, replace, "Open");
    desktop.Post("dropped", "", 1, replace, "Open");
    desktop.CancelAll();
    EXPECT_EQ(service->WaitForClosed(1), (std::vector<std::uint32_t>{1}));
    desktop.Post("due", "", 1, replace, "Open");
    const std::vector<bustest::Notify> got = service->WaitForNotifications(2);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].summary, "due") << "the dropped one, due first, never came";
    EXPECT_EQ(got[1].replaces, 0u) << "nothing is shown to replace after a cancel";
}

TEST_F(DesktopNotificationsTest, AClickOnOneOfOursRaisesTheWindow) {
    StartService();
    std::mutex raisedLock;
    std::condition_variable raisedChanged;
    int raised = 0;
    engine::Device::SetWindowRaiser([&] {
        std::lock_guard<std::mutex> hold(raisedLock);
        ++raised;
        raisedChanged.notify_all();
    });
    DesktopNotifications& desktop = Notifier();
    desktop.Post("Magpie is back online", "", 0, DesktopNotifications::Grouping::Stack, "Open");
    ASSERT_EQ(service->WaitForNotifications(1).size(), 1u);
    service->Click(99);  // not ours
    service->Click(1);
    std::unique_lock<std::mutex> hold(raisedLock);
    raisedChanged.wait_for(hold, std::chrono::seconds(5), [&] { return raised > 0; });
    EXPECT_EQ(raised, 1);
}

TEST_F(DesktopNotificationsTest, WithoutAServiceOrABusItIsLoggedOnceAndNothingElseHappens) {
    // This test's bus, which has no service on it, then a bus that is not there.
    for (const std::string& address : {bus->address, "unix:path=" + (dir / "none").string()}) {
        {
            std::lock_guard<std::mutex> hold(lock);
            warnings.clear();
        }
        DesktopNotifications& desktop = Notifier(address);
        desktop.Post("one", "", 0, DesktopNotifications::Grouping::Stack, "Open");
        desktop.Post("two", "", 0, DesktopNotifications::Grouping::Stack, "Open");
        desktop.CancelAll();
        desktop.Flush();
        const std::vector<std::string> logged = Warnings();
        ASSERT_EQ(logged.size(), 1u) << address;
        EXPECT_EQ(logged[0].rfind("Desktop notifications are off: ", 0), 0u) << logged[0];
    }
}

TEST_F(DesktopNotificationsTest, WithNoSessionAnnouncedNoBusIsStartedForTheGame) {
    // A bus started on demand would have no service on it, and starting one can take half a
    // minute, which the game's exit would wait for.
    auto variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
    const std::string savedBus = variable("DBUS_SESSION_BUS_ADDRESS");
    const std::string savedRuntime = variable("XDG_RUNTIME_DIR");
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ::setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
    DesktopNotifications::Options options;
    notifications = std::make_unique<DesktopNotifications>(options);
    notifications->Post("one", "", 0, DesktopNotifications::Grouping::Stack, "Open");
    notifications->Flush();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", savedBus.c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"Desktop notifications are off: no session "
                                                    "bus (DBUS_SESSION_BUS_ADDRESS is not set)"}));
}

}  // namespace
