#include "ui/PrivacyPolicy.h"

#include "app/BuildSettings.h"
#include "app/PlayerNotices.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"

namespace game {

PrivacyPolicy::PrivacyPolicy()
    : IsPrivacyPolicyAccepted(engine::Preferences::GetInt(PRIVACY_POLICY_STATUS, 0) == 1) {}

void PrivacyPolicy::Accept() {
    engine::Preferences::SetInt(PRIVACY_POLICY_STATUS, 1);
    engine::Preferences::Flush();
}

void PrivacyPolicy::ShowPrivacyPolicy() {
    // Without a browser the tap would do nothing at all: the player gets the address instead.
    if (!engine::Device::OpenUrl(BuildSettings::PrivacyPolicyPage))
        PlayerNotices::NoBrowser(BuildSettings::PrivacyPolicyPage);
}

}  // namespace game
