#include "ConstellationStrokes.h"

#include <array>
#include <cmath>
#include <limits>

#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/ConstellationRules.h"
#include "minigames/constellation/Star.h"

namespace tools {

namespace {

using Rows = std::array<game::ConstellationSolution::Row, game::ConstellationSolution::LINES>;

int Other(const game::ConstellationSolution::Row& row, int star) {
    return row.First == star ? row.Second : row.First;
}

bool Touches(const game::ConstellationSolution::Row& row, int star) {
    return row.First == star || row.Second == star;
}

}  // namespace

std::vector<int> NextStroke(const game::ConstellationMinigame& stars) {
    const Rows& rows = stars.Solution().Rows();
    std::array<bool, game::ConstellationSolution::LINES> used{};
    std::array<int, game::ConstellationMinigame::STARS> open{};
    for (const auto& row : rows) {
        if (row.Done == 0) {
            ++open[static_cast<std::size_t>(row.First)];
            ++open[static_cast<std::size_t>(row.Second)];
        }
    }
    int start = -1;
    for (int s = 0; s < game::ConstellationMinigame::STARS && start < 0; ++s) {
        if (open[static_cast<std::size_t>(s)] % 2 == 1) {
            start = s;
        }
    }
    for (int s = 0; s < game::ConstellationMinigame::STARS && start < 0; ++s) {
        if (open[static_cast<std::size_t>(s)] > 0) {
            start = s;
        }
    }
    std::vector<int> stroke;
    if (start < 0) {
        return stroke;
    }
    stroke.push_back(start);
    for (int at = start;;) {
        int next = -1;
        for (std::size_t i = 0; i < rows.size() && next < 0; ++i) {
            if (rows[i].Done == 0 && !used[i] && Touches(rows[i], at)) {
                used[i] = true;
                next = Other(rows[i], at);
            }
        }
        if (next < 0) {
            return stroke;
        }
        stroke.push_back(next);
        at = next;
    }
}

int WrongStarNear(const game::ConstellationMinigame& stars, int from) {
    const game::Star* origin = stars.GetStar(from);
    if (!origin) {
        return -1;
    }
    const engine::Vec2 a = origin->GetPosition();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int w = 0; w < game::ConstellationMinigame::STARS; ++w) {
        const game::Star* star = stars.GetStar(w);
        if (w == from || !star) {
            continue;
        }
        bool joined = false;
        for (const auto& row : stars.Solution().Rows()) {
            joined = joined || (Touches(row, from) && Other(row, from) == w);
        }
        const engine::Vec2 b = star->GetPosition();
        const float distance = std::hypot(b.x - a.x, b.y - a.y);
        if (joined || distance >= bestDistance) {
            continue;
        }
        bool clear = true;
        const int samples = static_cast<int>(distance / 4.0f) + 1;
        for (int k = 0; k <= samples && clear; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(samples);
            const int hit =
                stars.GetStarIndexInPoint({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            clear = hit == -1 || hit == from || hit == w;
        }
        if (clear) {
            best = w;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace tools
