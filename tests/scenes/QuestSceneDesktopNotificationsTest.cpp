#include <memory>
#include <string>
#include <vector>

#include "CaseName.h"
#include "PrivateSessionBus.h"
#include "app/DesktopNotificationCenter.h"
#include "app/Settings.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

// The chat with its real desktop binding, on a private session bus where a stand-in service
// takes the notifications: what a player's desktop would be asked to show.
struct BusCase {
    const char* name;
    bool switchOn;
    std::vector<std::string> summaries;
};

class QuestSceneOnTheBus : public QuestSceneTest, public ::testing::WithParamInterface<BusCase> {
protected:
    void SetUp() override {
        if (!bustest::PrivateSessionBus::DaemonInstalled()) {
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps installs it)";
        }
        QuestSceneTest::SetUp();
        bus = std::make_unique<bustest::PrivateSessionBus>(dir);
        ASSERT_FALSE(bus->address.empty()) << "dbus-daemon did not start";
        service = std::make_unique<bustest::NotificationService>(bus->address);
        ASSERT_TRUE(service->Ready());
    }
    void TearDown() override {
        // The binding's thread ends before the bus does.
        testsupport::ResetProcessState();
        service.reset();
        bus.reset();
        QuestSceneTest::TearDown();
    }

    std::unique_ptr<bustest::PrivateSessionBus> bus;
    std::unique_ptr<bustest::NotificationService> service;
};

TEST_P(QuestSceneOnTheBus, AWaitEndingWhileUnfocusedSendsOneNotificationNamingTheContact) {
    engine::Preferences::SetInt(game::Settings::NOTIFICATIONS_ENABLED, GetParam().switchOn);
    Launch("Waits");
    auto options = game::DesktopNotificationCenter::DefaultOptions();
    options.busAddress = bus->address;
    auto owned = std::make_unique<game::DesktopNotificationCenter>(options);
    game::DesktopNotificationCenter* center = owned.get();
    game::GameApplication::Notifications = std::move(owned);
    game::Settings settings;
    settings.Load();
    game::GameApplication::ApplySettings(settings);

    AdvanceUntilMode(game::Mode::Waiting);
    ASSERT_EQ(mode(), game::Mode::Waiting);
    engine::Runtime::Instance().SetFocus(false);
    AdvanceUntil([&] { return Lines().size() >= 3; }, 200);  // "Back." after the wait
    ASSERT_GE(Lines().size(), 3u);
    player.Advance(5);
    center->Flush();

    std::vector<std::string> summaries;
    for (const bustest::Notify& notify : service->Notifications()) {
        summaries.push_back(notify.summary);
        EXPECT_EQ(notify.body, "");
        EXPECT_EQ(notify.actions, (std::vector<std::string>{"default", "Open the chat"}));
        EXPECT_EQ(notify.icon, "file://" + (assets / "images" / "icon.png").string());
    }
    EXPECT_EQ(summaries, GetParam().summaries);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuestSceneOnTheBus,
                         ::testing::Values(BusCase{"SwitchOn", true, {"Magpie is back online"}},
                                           BusCase{"SwitchOff", false, {}}),
                         testing_names::ByName());

}  // namespace
}  // namespace scenetest
