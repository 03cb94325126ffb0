#include "services/LocalAnalyticsSink.h"

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace game {

LocalAnalyticsSink::LocalAnalyticsSink() : LocalAnalyticsSink(engine::Files::DataPath(FILE_NAME)) {}

LocalAnalyticsSink::LocalAnalyticsSink(std::filesystem::path path) : file(std::move(path)) {}

void LocalAnalyticsSink::Send(const std::string& name, const AnalyticsParameters& parameters) {
    if (!enabled) {
        return;
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    if (!parameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters) {
            params[key] = value;
        }
        line["parameters"] = std::move(params);
    }
    // A lost analytics line is not worth a crash: bad UTF-8 is replaced, a failed write logged.
    const std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file.has_parent_path()) {
        engine::Files::CreateDirectories(file.parent_path());
    }
    // Opened for each line: never blocking, never through a link, a regular file only.
    const int fd = engine::Files::OpenForAppend(file);
    // A refused file was logged when it was opened.
    if (fd >= 0 && !engine::Files::Append(fd, text + '\n')) {
        engine::Log::Warning("Analytics event not written to " + file.string());
    }
    if (fd >= 0) {
        ::close(fd);
    }
}

void LocalAnalyticsSink::SetEnabled(bool value) {
    enabled = value;
}

}  // namespace game
