#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "engine/core/Math.h"

namespace game {

// The figure of the constellation puzzle: 17 stars and the 18 lines between them that the
// player draws, each line a row of (first star, second star, done).
class ConstellationSolution {
public:
    static constexpr int STARS = 17;
    static constexpr int LINES = 18;

    struct Row {
        std::int32_t First = 0;
        std::int32_t Second = 0;
        std::int32_t Done = 0;
    };

    // The figure with no line drawn.
    ConstellationSolution();

    // The first row, in row order, that joins `start` and `end` in either order and is not drawn
    // yet; -1 when there is none, when `end` is -1 or when it is `start`. A drawn line is never
    // accepted again.
    int GetSolutionIndex(int start, int end) const;
    void MarkDone(int row);
    int DoneCount() const;
    bool AllDone() const { return DoneCount() == LINES; }
    // Every line undrawn again.
    void Reset();

    const std::array<Row, LINES>& Rows() const { return rows; }

private:
    std::array<Row, LINES> rows;
};

// The geometry the puzzle's parts share, all in the star field's frame (its bottom-left corner
// at the origin).
namespace ConstellationGeometry {

// The first star, in index order, whose touch rectangle (`size` centred on the star, left and
// bottom edges inside, right and top edges outside) holds `point`; -1 for none.
int GetStarIndexInPoint(std::span<const engine::Vec2> stars, engine::Vec2 size, engine::Vec2 point);

// A line from its start towards `end`: its length, and its direction in degrees counter-clockwise
// from the positive x axis (90 straight up, -90 straight down, 180 to the left).
struct LinkShape {
    float length = 0.0f;
    float angle = 0.0f;
};
LinkShape LinkTo(engine::Vec2 start, engine::Vec2 end);

// A twinkle's scale at progress q (0 to 1 of its time): up from 1 to `maxScale` over the first
// half, back to 1 over the second.
float BlinkScale(float q, float maxScale);

}  // namespace ConstellationGeometry

}  // namespace game
