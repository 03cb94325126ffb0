#pragma once

#include <vector>

namespace game {
class ConstellationMinigame;
}

namespace tools {

// How `play` draws the constellation, as a player who knows the figure would: one stroke along
// lines not drawn yet, from a star with an odd number of them where there is one, so that a few
// strokes draw it all.
// The stars of the next stroke in order; empty when every line is drawn.
std::vector<int> NextStroke(const game::ConstellationMinigame& stars);

// A star that the figure does not join to `from` and that the straight way from `from` reaches
// without crossing a third star: the nearest such; -1 when there is none.
int WrongStarNear(const game::ConstellationMinigame& stars, int from);

}  // namespace tools
