#pragma once

#include "engine/core/Component.h"
#include "minigames/chess/ChessRules.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class MoveObject;

// A piece on the chess puzzle's board: its kind and colour (settings of the template), its cell
// (kept by the puzzle), its glide, and the mark "Selection" shown while it is selected.
class ChessFigure : public engine::ComponentOf<ChessFigure>, public ChessPiece {
public:
    ChessFigure() = default;
    ChessFigure(const ChessFigure& other) = default;

    void Select(bool value);
    bool IsSelected() const { return selected.value; }
    // Found on first use too: a piece is placed while its panel is still hidden, before it
    // wakes.
    MoveObject* Moveable();
    engine::Button* GetButton();

protected:
    void Awake() override;
    void Start() override;

private:
    void FindParts();

    engine::InstanceOnly<bool> selected{false};
    engine::InstanceOnly<engine::GameObject*> selection{nullptr};
    engine::InstanceOnly<MoveObject*> moveable{nullptr};
    engine::InstanceOnly<engine::Button*> button{nullptr};
};

}  // namespace game
