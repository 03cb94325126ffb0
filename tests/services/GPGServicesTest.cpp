#include "services/GPGServices.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "achievements/AchievementsSetup.h"
#include "achievements/AchievementsSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/PlatformFixture.h"
#include "engine/platform/SocialPlatform.h"
#include "services/GameAnalytics.h"
#include "services/LocalSocialPlatform.h"

namespace {

using game::GPGServices;
using game::LocalSocialPlatform;

class EventNames : public game::IAnalyticsSink {
public:
    explicit EventNames(std::vector<std::string>& into) : names(into) {}
    void Send(const std::string& name, const game::AnalyticsParameters&) override {
        names.push_back(name);
    }
    void SetEnabled(bool) override {}
    std::vector<std::string>& names;
};

// The configured achievements, the desktop stand-in writing to a fresh data folder, and the
// analytics events by name.
class GPGServicesTest : public platformtest::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        engine::Runtime::ResetForTests();
        engine::Preferences::Open(dir / "prefs.json");
        const engine::GameObject* templ =
            game::AchievementsSetup::CreateTemplate(nullptr)->gameObject();
        engine::GameObject* copy = engine::Instantiate(templ, nullptr);
        copy->SetActive(true);
        system = copy->GetComponent<game::AchievementsSystem>();
        GPGServices::SetAchievementsQuery([this] { return system; });
        engine::SocialPlatform::Set(std::make_unique<LocalSocialPlatform>());
        game::GameAnalytics::SetSink(std::make_unique<EventNames>(events));
    }
    void TearDown() override {
        game::GameAnalytics::ResetForTests();
        GPGServices::ResetForTests();
        engine::SocialPlatform::ResetForTests();
        engine::Runtime::ResetForTests();
        PlatformTest::TearDown();
    }

    std::vector<std::string> Reports() const {
        std::vector<std::string> lines;
        std::istringstream in(ReadBytes(dir / LocalSocialPlatform::FILE_NAME));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(nlohmann::ordered_json::parse(line).dump());
        }
        return lines;
    }

    game::AchievementsSystem* system = nullptr;
    std::vector<std::string> events;
};

TEST_F(GPGServicesTest, ASignInReportsEveryRevealedAndEveryCompletedAchievement) {
    // The three goals visible from the start are revealed; completing one of them.
    system->OnBlock("GoodKarmaChapter", 78);
    ASSERT_TRUE(system->Find("TheWinner")->IsCompleted());
    EXPECT_FALSE(GPGServices::IsSignedIn());

    GPGServices::Login(true);

    EXPECT_EQ(
        Reports(),
        (std::vector<std::string>{
            R"({"report":"SignIn","success":true})",
            R"({"report":"Progress","id":"chatquest.achievement.the_winner","progress":0.0})",
            R"({"report":"Progress","id":"chatquest.achievement.the_winner","progress":100.0})",
            R"({"report":"Progress","id":"chatquest.achievement.the_gamer","progress":0.0})",
            R"({"report":"Progress","id":"chatquest.achievement.the_explorer","progress":0.0})",
        }));
    EXPECT_TRUE(GPGServices::IsSignedIn());
    EXPECT_EQ(engine::Preferences::GetInt(GPGServices::IS_FIRST_RUN, -1), 0);
    EXPECT_EQ(engine::Preferences::GetInt(GPGServices::IS_SIGNED_IN_MANUALLY, -1), 1);
    EXPECT_EQ(events, std::vector<std::string>{"GPG_ManualLogin"});
}

TEST_F(GPGServicesTest, AFailedSignInStillReportsAndRecordsNoSignIn) {
    engine::Preferences::SetInt(LocalSocialPlatform::SIGN_IN_SUCCEEDS, 0);
    system->OnBlock("Chapter1", 102);  // a fourth revealed one

    GPGServices::Login(true);

    const auto reports = Reports();
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[0], R"({"report":"SignIn","success":false})");
    EXPECT_EQ(
        reports[1],
        R"({"report":"Progress","id":"chatquest.achievement.game_is_started","progress":0.0})");
    EXPECT_FALSE(GPGServices::IsSignedIn());
    EXPECT_FALSE(engine::Preferences::HasKey(GPGServices::IS_SIGNED_IN_MANUALLY));
    EXPECT_EQ(engine::Preferences::GetInt(GPGServices::IS_FIRST_RUN, -1), 0);
    EXPECT_EQ(events, std::vector<std::string>{"GPG_ManualLogin"});
}

TEST_F(GPGServicesTest, SigningOutIsRecordedWhileThePlayerStaysSignedIn) {
    GPGServices::Login(true);
    GPGServices::Logout();
    EXPECT_EQ(engine::Preferences::GetInt(GPGServices::IS_SIGNED_IN_MANUALLY, -1), 0);
    EXPECT_TRUE(GPGServices::IsSignedIn());
}

TEST_F(GPGServicesTest, WithoutAPlatformASignInFailsQuietly) {
    engine::SocialPlatform::ResetForTests();
    GPGServices::Login(true);
    EXPECT_FALSE(GPGServices::IsSignedIn());
    EXPECT_FALSE(engine::Files::Exists(dir / LocalSocialPlatform::FILE_NAME));
    EXPECT_EQ(events, std::vector<std::string>{"GPG_ManualLogin"});
}

}  // namespace
