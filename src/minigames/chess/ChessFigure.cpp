#include "minigames/chess/ChessFigure.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "fx/MoveObject.h"
#include "minigames/chess/ChessPaths.h"

namespace game {

void ChessFigure::Awake() {
    FindParts();
}

void ChessFigure::FindParts() {
    if (!selection.value)
        selection.value = gameObject()->Find(ChessPaths::kSelection);
    if (!moveable.value)
        moveable.value = GetComponent<MoveObject>();
    if (!button.value)
        button.value = GetComponentInChildren<engine::Button>(true);
}

MoveObject* ChessFigure::Moveable() {
    FindParts();
    return moveable.value;
}

engine::Button* ChessFigure::GetButton() {
    FindParts();
    return button.value;
}

void ChessFigure::Start() {
    if (!selected.value)
        Select(false);
}

void ChessFigure::Select(bool value) {
    FindParts();
    selected.value = value;
    if (selection.value)
        selection.value->SetActive(value);
}

}  // namespace game
