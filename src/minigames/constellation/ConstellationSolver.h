#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class ScriptedPlayer;
}

namespace game {

class ConstellationMinigame;
struct SolverRun;

// The constellation as the story tool's `play` draws it, as a player who knows the figure would:
// one stroke a turn along the lines of the stars' table not drawn yet, from a star with an odd
// number of them where there is one, so that a few strokes draw it all. A wrong first try goes
// out to a star the first one is not joined to, and back.
class ConstellationSolver {
public:
    static bool Turn(ConstellationMinigame& stars, SolverRun& run);

    // The stars of the next stroke in order; empty when every line is drawn.
    static std::vector<int> NextStroke(const ConstellationMinigame& stars);
    // A star that the figure does not join to `from` and that the straight way from `from`
    // reaches without crossing a third star: the nearest such; -1 when there is none.
    static int WrongStarNear(const ConstellationMinigame& stars, int from);
    // One stroke through the points, begun a finger's width out on the first; `afterLeg` is
    // told each point reached (from 1), and a false from it stops the stroke where it is.
    static void Draw(engine::ScriptedPlayer& player, const std::vector<engine::Vec2>& points,
                     const std::function<bool(std::size_t)>& afterLeg = {});
};

}  // namespace game
