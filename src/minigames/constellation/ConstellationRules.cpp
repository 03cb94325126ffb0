#include "minigames/constellation/ConstellationRules.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The figure's lines, in row order.
constexpr std::array<std::array<std::int32_t, 2>, ConstellationSolution::LINES> kLines = {{
    {0, 1},
    {2, 3},
    {1, 4},
    {3, 4},
    {4, 5},
    {5, 6},
    {6, 7},
    {5, 9},
    {9, 10},
    {10, 8},
    {7, 8},
    {9, 11},
    {11, 12},
    {12, 8},
    {7, 13},
    {13, 14},
    {14, 15},
    {13, 16},
}};

}  // namespace

ConstellationSolution::ConstellationSolution() {
    Reset();
}

void ConstellationSolution::Reset() {
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        rows[i] = Row{kLines[i][0], kLines[i][1], 0};
    }
}

int ConstellationSolution::GetSolutionIndex(int start, int end) const {
    if (end == -1 || end == start) {
        return -1;
    }
    for (int i = 0; i < LINES; ++i) {
        const Row& row = rows[static_cast<std::size_t>(i)];
        const bool joins =
            (row.First == start && row.Second == end) || (row.First == end && row.Second == start);
        if (joins && row.Done == 0) {
            return i;
        }
    }
    return -1;
}

void ConstellationSolution::MarkDone(int row) {
    if (row >= 0 && row < LINES) {
        rows[static_cast<std::size_t>(row)].Done = 1;
    }
}

int ConstellationSolution::DoneCount() const {
    return static_cast<int>(
        std::count_if(rows.begin(), rows.end(), [](const Row& row) { return row.Done == 1; }));
}

namespace ConstellationGeometry {

int GetStarIndexInPoint(std::span<const engine::Vec2> stars, engine::Vec2 size,
                        engine::Vec2 point) {
    const float halfWidth = size.x / 2.0f;
    const float halfHeight = size.y / 2.0f;
    for (std::size_t i = 0; i < stars.size(); ++i) {
        const engine::Vec2 star = stars[i];
        if (point.x >= star.x - halfWidth && point.x < star.x + halfWidth &&
            point.y >= star.y - halfHeight && point.y < star.y + halfHeight) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

LinkShape LinkTo(engine::Vec2 start, engine::Vec2 end) {
    const engine::Vec2 d = end - start;
    constexpr float kDegrees = 180.0f / 3.14159265358979f;
    return {d.Magnitude(), std::atan2(d.y, d.x) * kDegrees};
}

float BlinkScale(float q, float maxScale) {
    if (q <= 0.5f) {
        return 1.0f + std::clamp(2.0f * q, 0.0f, 1.0f) * (maxScale - 1.0f);
    }
    return maxScale + std::clamp(2.0f * (q - 0.5f), 0.0f, 1.0f) * (1.0f - maxScale);
}

}  // namespace ConstellationGeometry

}  // namespace game
