#pragma once

#include <string>
#include <utility>
#include <vector>

namespace game {

// Parameters of one analytics event, in the order they were added.
using AnalyticsParameters = std::vector<std::pair<std::string, std::string>>;

// Where analytics events go. Sending must not block the caller and nothing it returns
// matters to the game.
class IAnalyticsSink {
public:
    virtual ~IAnalyticsSink() = default;
    virtual void Send(const std::string& name, const AnalyticsParameters& parameters) = 0;
    // The service's enabled, device-statistics and limit-tracking flags, all set together.
    virtual void SetEnabled(bool value) = 0;
};

}  // namespace game
