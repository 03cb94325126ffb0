#include "services/GPGServices.h"

#include <utility>

#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SocialPlatform.h"
#include "services/GameAnalytics.h"

namespace game {

namespace {

std::function<AchievementsSystem*()>& AchievementsQuery() {
    static std::function<AchievementsSystem*()> query;
    return query;
}

}  // namespace

void GPGServices::SetAchievementsQuery(std::function<AchievementsSystem*()> query) {
    AchievementsQuery() = std::move(query);
}

void GPGServices::ResetForTests() {
    AchievementsQuery() = nullptr;
}

bool GPGServices::IsSignedIn() {
    const engine::ISocialPlatform* platform = engine::SocialPlatform::Active();
    return platform && platform->IsAuthenticated();
}

void GPGServices::Login(bool manually) {
    engine::Preferences::SetInt(IS_FIRST_RUN, 0);
    engine::Preferences::Flush();
    auto finished = [manually](bool success) {
        if (success) {
            engine::Preferences::SetInt(IS_SIGNED_IN_MANUALLY, 1);
            engine::Preferences::Flush();
        }
        // Reported whatever the outcome: a report that does not arrive is simply made again at
        // the next sign-in.
        ReportAchievements();
        if (manually) {
            GameAnalytics::OnGPGManualLogin();
        } else {
            GameAnalytics::OnGPGAutomaticLogin();
        }
    };
    if (engine::ISocialPlatform* platform = engine::SocialPlatform::Active()) {
        platform->Authenticate(finished);
    } else {
        finished(false);
    }
}

void GPGServices::Logout() {
    engine::Preferences::SetInt(IS_SIGNED_IN_MANUALLY, 0);
    engine::Preferences::Flush();
}

void GPGServices::ReportAchievements() {
    engine::ISocialPlatform* platform = engine::SocialPlatform::Active();
    const auto& query = AchievementsQuery();
    AchievementsSystem* system = query ? query() : nullptr;
    if (!platform || !system) {
        return;
    }
    for (const Achievement* achievement : system->Achievements.value) {
        const std::string id = achievement->GPGID.value_or("");
        if (achievement->IsRevealed()) {
            platform->ReportProgress(id, 0.0);
        }
        if (achievement->Count <= 1 && achievement->State.value &&
            achievement->State.value->Completed) {
            platform->ReportProgress(id, 100.0);
        }
    }
}

}  // namespace game
