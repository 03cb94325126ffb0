#include "services/LocalSocialPlatform.h"

#include <unistd.h>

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
    // Opened for each line: never blocking, never through a link, a regular file only.
    const int fd = engine::Files::OpenForAppend(file);
    // A refused file was logged when it was opened.
    if (fd >= 0 && !engine::Files::Append(fd, text + '\n')) {
        engine::Log::Warning("Play Games report not written to " + file.string());
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace game
