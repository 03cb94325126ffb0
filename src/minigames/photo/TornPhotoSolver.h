#pragma once

#include <optional>

#include "engine/core/Math.h"

namespace engine {
class ScriptedPlayer;
}

namespace game {

class TornPhotoMinigame;
class TornPhotoPart;
struct SolverRun;

// The torn photo as the story tool's `play` solves it: the loose piece on top dragged to its
// proper place a turn; a wrong first try drags it straight away from its place.
class TornPhotoSolver {
public:
    static bool Turn(TornPhotoMinigame& photo, SolverRun& run);
    // A point on the piece's visible part that no other piece covers: where a finger picks it
    // up. From its middle outwards, as a player reaches for it; none when it is all covered.
    static std::optional<engine::Vec2> GripOf(const TornPhotoPart& part);
    // Takes a piece up at `grip` and moves it `by`: the finger first goes past the drag
    // threshold, where the piece is taken up; from there the piece follows it exactly.
    static void Drag(engine::ScriptedPlayer& player, engine::Vec2 grip, engine::Vec2 by);
};

}  // namespace game
