#pragma once

namespace game {

// Whether the player agreed to the privacy policy, as the preference store said when this
// record was made.
class PrivacyPolicy {
public:
    static constexpr const char* PRIVACY_POLICY_STATUS = "privacy_policy";

    bool IsPrivacyPolicyAccepted = false;

    PrivacyPolicy();

    // Stores the consent; this record keeps what it read (the next window reads again).
    void Accept();
    void ShowPrivacyPolicy();
};

}  // namespace game
