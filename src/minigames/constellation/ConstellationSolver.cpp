#include "minigames/constellation/ConstellationSolver.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "minigames/MinigameSolver.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/ConstellationRules.h"
#include "minigames/constellation/Star.h"

namespace game {

namespace {

using Rows = std::array<ConstellationSolution::Row, ConstellationSolution::LINES>;

int Other(const ConstellationSolution::Row& row, int star) {
    return row.First == star ? row.Second : row.First;
}

bool Touches(const ConstellationSolution::Row& row, int star) {
    return row.First == star || row.Second == star;
}

}  // namespace

std::vector<int> ConstellationSolver::NextStroke(const ConstellationMinigame& stars) {
    const Rows& rows = stars.Solution().Rows();
    std::array<bool, ConstellationSolution::LINES> used{};
    std::array<int, ConstellationMinigame::STARS> open{};
    for (const auto& row : rows) {
        if (row.Done == 0) {
            ++open[static_cast<std::size_t>(row.First)];
            ++open[static_cast<std::size_t>(row.Second)];
        }
    }
    int start = -1;
    for (int s = 0; s < ConstellationMinigame::STARS && start < 0; ++s) {
        if (open[static_cast<std::size_t>(s)] % 2 == 1) {
            start = s;
        }
    }
    for (int s = 0; s < ConstellationMinigame::STARS && start < 0; ++s) {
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

int ConstellationSolver::WrongStarNear(const ConstellationMinigame& stars, int from) {
    const Star* origin = stars.GetStar(from);
    if (!origin) {
        return -1;
    }
    const engine::Vec2 a = origin->GetPosition();
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int w = 0; w < ConstellationMinigame::STARS; ++w) {
        const Star* star = stars.GetStar(w);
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

void ConstellationSolver::Draw(engine::ScriptedPlayer& player,
                               const std::vector<engine::Vec2>& points,
                               const std::function<bool(std::size_t)>& afterLeg) {
    const engine::Vec2 way = points[1] - points[0];
    const engine::Vec2 begun = points[0] + way.Normalized() * 12.0f;
    player.PressAt(points[0]);
    player.MovePointer(points[0], begun, 1);
    engine::Vec2 from = begun;
    for (std::size_t k = 1; k < points.size(); ++k) {
        const int frames = std::max(2, static_cast<int>(engine::Distance(from, points[k]) / 24.0f));
        player.MovePointer(from, points[k], frames);
        from = points[k];
        if (afterLeg && !afterLeg(k))
            return;
    }
    player.Release();
}

bool ConstellationSolver::Turn(ConstellationMinigame& stars, SolverRun& run) {
    if (stars.IsComplete() || stars.IsBlocked() || stars.Solution().AllDone())
        return run.Frame();  // the stars twinkle, or the quest is about to take the answer
    std::vector<int> stroke = NextStroke(stars);
    // The strokes the figure takes, and a margin: past that, only the skip.
    if (run.mode == SolveMode::Skip || stroke.size() < 2 || ++run.turns > 20)
        return run.SkipOnce(*stars.gameObject());
    int wrong = -1;
    if (run.WrongFirst()) {
        wrong = WrongStarNear(stars, stroke.front());
        if (wrong >= 0)
            stroke.insert(stroke.begin() + 1, {wrong, stroke.front()});
    }
    std::vector<engine::Vec2> points;
    for (int index : stroke) {
        engine::Vec2 at;
        if (!run.player.CenterOf(stars.GetStar(index)->gameObject(), at))
            return run.Fail(run.player.lastError());
        points.push_back(at);
    }
    bool failed = false;
    Draw(run.player, points, [&](std::size_t leg) {
        if (leg != 1 || wrong < 0)
            return true;
        if (stars.LastWrongIndex() != wrong) {
            failed = !run.Fail("the constellation took star " + std::to_string(wrong) +
                               " for a right one");
            return false;
        }
        run.Wrong();
        return true;
    });
    return !failed;
}

}  // namespace game
