#pragma once

#include <filesystem>

#include "services/IAnalyticsSink.h"

namespace game {

// The desktop sink: one JSON line per event appended to a file in the data folder. Nothing
// leaves the machine.
class LocalAnalyticsSink final : public IAnalyticsSink {
public:
    static constexpr const char* FILE_NAME = "analytics.jsonl";

    // Writes to "analytics.jsonl" in the data folder.
    LocalAnalyticsSink();
    explicit LocalAnalyticsSink(std::filesystem::path file);

    void Send(const std::string& name, const AnalyticsParameters& parameters) override;
    void SetEnabled(bool value) override;

    const std::filesystem::path& FilePath() const { return file; }

private:
    std::filesystem::path file;
    bool enabled = true;
};

}  // namespace game
