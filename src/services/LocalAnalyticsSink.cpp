/*
 * Appends each event as one compact JSON object to a local file. Send returns early while
 * disabled, otherwise builds the object, creates the parent folder if the path has one, and writes
 * the line.
 */
#include "services/LocalAnalyticsSink.h"

#include <fstream>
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
    // The ordered variant keeps insertion order, so "event" comes before "parameters", which is
    // left out when empty.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["event"] = name;
    if (!parameters.empty()) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : parameters) {
            // A repeated key keeps its first position but takes the last value.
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
    // Append mode preserves earlier lines, and the file is closed again when Send returns.
    std::ofstream out(file, std::ios::binary | std::ios::app);
    out << text << '\n';
    if (!out) {
        engine::Log::Warning("Analytics event not written to " + file.string());
    }
}

void LocalAnalyticsSink::SetEnabled(bool value) {
    enabled = value;
}

}  // namespace game
