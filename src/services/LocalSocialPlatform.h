#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/SocialPlatform.h"

namespace game {

// The desktop stand-in for the game-services account: nothing leaves the machine. Every report
// (each sign-in with its outcome, each achievement progress) is appended as one JSON line to a
// file in the data folder. Whether a sign-in succeeds is a setting of the stand-in, read from
// the preference store at each attempt, so a developer can try both outcomes.
class LocalSocialPlatform final : public engine::ISocialPlatform {
public:
    static constexpr const char* FILE_NAME = "playgames.jsonl";
    // 1 (the default): a sign-in succeeds; 0: it fails.
    static constexpr const char* SIGN_IN_SUCCEEDS = "playgames-desktop-sign-in-succeeds";

    // Writes to "playgames.jsonl" in the data folder.
    LocalSocialPlatform();
    explicit LocalSocialPlatform(std::filesystem::path file);

    void Authenticate(AuthenticateCallback callback) override;
    bool IsAuthenticated() const override { return authenticated; }
    void ReportProgress(const std::string& achievementId, double progress) override;

    const std::filesystem::path& FilePath() const { return file; }

private:
    void Append(const std::string& line) const;

    std::filesystem::path file;
    bool authenticated = false;
};

}  // namespace game
