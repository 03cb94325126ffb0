#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace game {

class SherlockMinigame;

// The control that slides the letter grid's stencil: a drag moves it with the finger in both
// directions, never so far that a hole leaves the field; let go, it glides to the nearest cell so
// that the holes settle on a row. Sits on an object over the field that catches the drags; the
// grid is the SherlockMinigame above it.
class SherlockStencil : public engine::ComponentOf<SherlockStencil>,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IDragHandler,
                        public engine::IEndDragHandler {
public:
    SherlockStencil() = default;
    SherlockStencil(const SherlockStencil&) = default;

    // Share of the way to the cell covered per second of the glide (an ease-out).
    float SnapRate = 16.0f;
    // Closer than this, the glide lands on the cell.
    float SnapLanding = 0.5f;

    void OnInitializePotentialDrag(engine::PointerEventData& data) override;
    void OnDrag(engine::PointerEventData& data) override;
    void OnEndDrag(engine::PointerEventData& data) override;

    // Moves the stencil so that its first hole is `offset` from field letter [0, 0], kept over
    // the field.
    void MoveFirstHoleTo(engine::Vec2 offset);
    bool IsGliding() const { return gliding.value; }

protected:
    void Update() override;

private:
    SherlockMinigame* Grid();
    engine::Vec2 Clamped(engine::Vec2 offset);
    engine::Vec2 NearestCell(engine::Vec2 offset);

    engine::InstanceOnly<SherlockMinigame*> grid{nullptr};
    engine::InstanceOnly<engine::Vec2> dragStart;
    engine::InstanceOnly<engine::Vec2> glideTarget;
    engine::InstanceOnly<bool> gliding{false};
};

}  // namespace game
