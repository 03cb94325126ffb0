#include "minigames/photo/TornPhotoSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "minigames/MinigameSolver.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"

namespace game {

std::optional<engine::Vec2> TornPhotoSolver::GripOf(const TornPhotoPart& part) {
    const auto* rect = part.GetComponent<engine::RectTransform>();
    if (!rect) {
        return std::nullopt;
    }
    const engine::Rect bounds = rect->WorldRect();
    const engine::Vec2 middle{bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    constexpr int kRings = 8;
    for (int ring = 0; ring <= kRings; ++ring) {
        for (int i = -ring; i <= ring; ++i) {
            for (int j = -ring; j <= ring; ++j) {
                if (std::max(std::abs(i), std::abs(j)) != ring) {
                    continue;
                }
                const engine::Vec2 at{
                    middle.x + bounds.width / 2 * static_cast<float>(i) / kRings,
                    middle.y + bounds.height / 2 * static_cast<float>(j) / kRings};
                const engine::Graphic* hit = engine::EventSystem::Raycast(at);
                if (hit && hit->gameObject() == part.gameObject()) {
                    return at;
                }
            }
        }
    }
    return std::nullopt;
}

void TornPhotoSolver::Drag(engine::ScriptedPlayer& player, engine::Vec2 grip, engine::Vec2 by) {
    const float length = by.Magnitude();
    const engine::Vec2 along = length > 0.0f ? by * (1.0f / length) : engine::Vec2{1.0f, 0.0f};
    const engine::Vec2 taken = grip + along * (engine::EventSystem::kDragThreshold + 1.0f);
    player.PressAt(grip);
    player.PressAt(taken);
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
        player.PressAt(taken + by * (static_cast<float>(i) / kSteps));
    }
    player.Release();
}

bool TornPhotoSolver::Turn(TornPhotoMinigame& photo, SolverRun& run) {
    if (photo.IsComplete() || photo.AnimationTimeLeft() > 0.0f)
        return run.Frame();  // the whole photograph flashes, or the quest takes the answer
    const std::vector<TornPhotoPart*>& parts = photo.Photos();
    // Each piece once, the wrong drop once more, and a margin: past that, only the skip.
    if (run.mode == SolveMode::Skip || ++run.turns > 2 * static_cast<int>(parts.size()) + 4)
        return run.SkipOnce(*photo.gameObject());
    // The loose piece on top that a finger can reach.
    TornPhotoPart* piece = nullptr;
    std::optional<engine::Vec2> grip;
    for (auto it = parts.rbegin(); it != parts.rend() && !grip; ++it) {
        if (!(*it)->IsOnProperPlace()) {
            piece = *it;
            grip = GripOf(*piece);
        }
    }
    if (!grip) {
        // All in place and settling, or every loose piece under a flashing one.
        --run.turns;
        return run.Frame();
    }
    const auto* panel = piece->GetComponent<engine::RectTransform>()->parentRect();
    const engine::Vec2 now = panel->LocalToWorld(piece->Position());
    engine::Vec2 by = panel->LocalToWorld(piece->ProperPlacePosition()) - now;
    const bool wrong =
        run.WrongFirst() && by.Magnitude() > 4 * TornPhotoPart::PROPER_PLACE_TOLERANCE;
    if (wrong) {
        // Straight away from its place, so that it never passes over it.
        by = by * (-60.0f / by.Magnitude());
    }
    Drag(run.player, *grip, by);
    if (wrong) {
        if (piece->IsOnProperPlace())
            return run.Fail("a torn photo's piece dropped away from its place snapped there");
        run.Wrong();
    }
    return true;
}

}  // namespace game
