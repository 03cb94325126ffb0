#include "ui/PrivacyPolicy.h"

#include "app/BuildSettings.h"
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
    engine::Device::OpenUrl(BuildSettings::PrivacyPolicyPage);
}

}  // namespace game
