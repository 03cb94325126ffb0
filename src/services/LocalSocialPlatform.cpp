#include "services/LocalSocialPlatform.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"

namespace game {

LocalSocialPlatform::LocalSocialPlatform()
    : LocalSocialPlatform(engine::Files::DataPath(FILE_NAME)) {}

LocalSocialPlatform::LocalSocialPlatform(std::filesystem::path path) : file(std::move(path)) {}

void LocalSocialPlatform::Authenticate(AuthenticateCallback callback) {
    const bool success = engine::Preferences::GetInt(SIGN_IN_SUCCEEDS, 1) != 0;
    // A failed attempt leaves an earlier sign-in of this process standing, as an account would.
    authenticated = authenticated || success;
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["report"] = "SignIn";
    line["success"] = success;
    Append(line.dump());
    if (callback) {
        callback(success);
    }
}

void LocalSocialPlatform::ReportProgress(const std::string& achievementId, double progress) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["report"] = "Progress";
    line["id"] = achievementId;
    line["progress"] = progress;
    Append(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

void LocalSocialPlatform::Append(const std::string& text) const {
    if (file.has_parent_path()) {
        engine::Files::CreateDirectories(file.parent_path());
    }
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    if (!out) {
        engine::Log::Warning("Play Games report not written to " + file.string());
    }
}

}  // namespace game
