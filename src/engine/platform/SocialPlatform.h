#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {

// The device's game-services account: sign the local player in, ask whether they are, and
// report achievement progress by the service's identifier. The game holds one for the process.
class ISocialPlatform {
public:
    using AuthenticateCallback = std::function<void(bool success)>;

    virtual ~ISocialPlatform() = default;
    // Starts a sign-in; the callback comes once with the outcome (possibly before this returns).
    virtual void Authenticate(AuthenticateCallback callback) = 0;
    virtual bool IsAuthenticated() const = 0;
    // 0.0 reveals the achievement on the service, 100.0 unlocks it. Nothing comes back.
    virtual void ReportProgress(const std::string& achievementId, double progress) = 0;
};

// The process's social platform; none until one is installed.
class SocialPlatform {
public:
    static void Set(std::unique_ptr<ISocialPlatform> platform);
    static ISocialPlatform* Active();
    static void ResetForTests();
};

}  // namespace engine
