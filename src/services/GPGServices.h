#pragma once

#include <functional>

namespace game {

class AchievementsSystem;

// Play Games over the platform's social interface (engine::SocialPlatform). The player signs
// in from the main menu; when the attempt ends, every revealed and every completed achievement
// is reported under its GPGID. Whether the player is signed in is always asked of the platform;
// the two preference keys are all that is kept here.
class GPGServices {
public:
    static constexpr const char* IS_FIRST_RUN = "gpg-is-first-run";
    static constexpr const char* IS_SIGNED_IN_MANUALLY = "gpg-is-signed-in-maually";

    // Where Login finds the achievements to report; the application installs its own.
    static void SetAchievementsQuery(std::function<AchievementsSystem*()> query);
    static void ResetForTests();

    static bool IsSignedIn();
    // `manually`: the player asked for it (the only way the game starts one).
    static void Login(bool manually);
    // Records the sign-out only: the player stays signed in on the platform.
    static void Logout();

private:
    static void ReportAchievements();
};

}  // namespace game
