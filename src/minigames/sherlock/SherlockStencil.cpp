#include "minigames/sherlock/SherlockStencil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "minigames/sherlock/SherlockMinigame.h"

namespace game {

SherlockMinigame* SherlockStencil::Grid() {
    if (!grid.value) {
        grid.value = GetComponentInParent<SherlockMinigame>(true);
    }
    return grid.value;
}

engine::Vec2 SherlockStencil::Clamped(engine::Vec2 offset) {
    SherlockMinigame* g = Grid();
    const engine::Vec2 most = g->MaxFirstHoleOffset();
    return {std::clamp(offset.x, 0.0f, std::max(most.x, 0.0f)),
            std::clamp(offset.y, 0.0f, std::max(most.y, 0.0f))};
}

engine::Vec2 SherlockStencil::NearestCell(engine::Vec2 offset) {
    const engine::Vec2 cell = Grid()->RealSize();
    if (cell.x == 0.0f || cell.y == 0.0f) {
        return offset;
    }
    return Clamped(
        {std::round(offset.x / cell.x) * cell.x, std::round(offset.y / cell.y) * cell.y});
}

void SherlockStencil::MoveFirstHoleTo(engine::Vec2 offset) {
    SherlockMinigame* g = Grid();
    engine::RectTransform* container = g ? g->StencilContainer() : nullptr;
    if (!container || g->LetterPlaces().empty()) {
        return;
    }
    // Nothing between the stencil and the canvas scales it: world and anchored moves agree.
    const engine::Vec2 by = Clamped(offset) - g->FirstHoleOffset();
    if (by.x != 0.0f || by.y != 0.0f) {
        container->SetAnchoredPosition(container->anchoredPosition() + by);
    }
}

void SherlockStencil::OnInitializePotentialDrag(engine::PointerEventData&) {
    gliding.value = false;
    if (SherlockMinigame* g = Grid()) {
        dragStart.value = g->FirstHoleOffset();
    }
}

void SherlockStencil::OnDrag(engine::PointerEventData& data) {
    // From where the press began, so that the distance before the drag was recognised counts.
    MoveFirstHoleTo(dragStart.value + (data.position - data.pressPosition));
}

void SherlockStencil::OnEndDrag(engine::PointerEventData& data) {
    MoveFirstHoleTo(dragStart.value + (data.position - data.pressPosition));
    if (SherlockMinigame* g = Grid(); g && !g->LetterPlaces().empty()) {
        glideTarget.value = NearestCell(g->FirstHoleOffset());
        gliding.value = true;
    }
}

void SherlockStencil::Update() {
    SherlockMinigame* g = Grid();
    if (!gliding.value || !g || g->LetterPlaces().empty()) {
        gliding.value = false;
        return;
    }
    const engine::Vec2 now = g->FirstHoleOffset();
    const engine::Vec2 left = glideTarget.value - now;
    if (left.Magnitude() <= SnapLanding) {
        MoveFirstHoleTo(glideTarget.value);
        gliding.value = false;
        return;
    }
    const float share = std::min(1.0f, SnapRate * engine::Time::deltaTime());
    MoveFirstHoleTo(now + left * share);
}

}  // namespace game
