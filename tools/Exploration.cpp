#include "Exploration.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tools {

std::set<std::string> Exploration::KarmaCheck::Sides() const {
    std::set<std::string> sides;
    for (const auto& [karma, branch] : branches) sides.insert(branch);
    return sides;
}

bool Exploration::Passed() const {
    if (!errors.empty() || !unreachedEndings.empty())
        return false;
    return std::all_of(milestones.begin(), milestones.end(),
                       [](const MilestoneResult& m) { return m.reached; });
}

const Exploration::Chapter* Exploration::FindChapter(const std::string& id) const {
    for (const Chapter& chapter : chapters) {
        if (chapter.id == id)
            return &chapter;
    }
    return nullptr;
}

std::string FormatSeconds(std::int64_t seconds) {
    char text[64];
    const std::int64_t h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0)
        std::snprintf(text, sizeof text, "%lldh %02lldm %02llds", static_cast<long long>(h),
                      static_cast<long long>(m), static_cast<long long>(s));
    else if (m > 0)
        std::snprintf(text, sizeof text, "%lldm %02llds", static_cast<long long>(m),
                      static_cast<long long>(s));
    else
        std::snprintf(text, sizeof text, "%llds", static_cast<long long>(s));
    return text;
}

std::string FormatCount(double count) {
    if (std::isinf(count))
        return "unbounded";
    char text[64];
    if (count < 9e15)
        std::snprintf(text, sizeof text, "%.0f", count);
    else
        std::snprintf(text, sizeof text, "~%.2g", count);
    return text;
}

}  // namespace tools
