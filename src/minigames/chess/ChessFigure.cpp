#include "minigames/chess/ChessFigure.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "fx/MoveObject.h"

namespace game {

void ChessFigure::Awake() {
    FindParts();
}

void ChessFigure::FindParts() {
    if (!selection)
        selection = gameObject()->Find("Selection");
    if (!moveable)
        moveable = GetComponent<MoveObject>();
    if (!button)
        button = GetComponentInChildren<engine::Button>(true);
}

MoveObject* ChessFigure::Moveable() {
    FindParts();
    return moveable;
}

engine::Button* ChessFigure::GetButton() {
    FindParts();
    return button;
}

void ChessFigure::Start() {
    if (!selected)
        Select(false);
}

void ChessFigure::Select(bool value) {
    FindParts();
    selected = value;
    if (selection)
        selection->SetActive(value);
}

}  // namespace game
