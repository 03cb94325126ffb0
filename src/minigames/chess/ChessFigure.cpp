#include "minigames/chess/ChessFigure.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "fx/MoveObject.h"

namespace game {

void ChessFigure::Awake() {
    selection = gameObject()->Find("Selection");
    moveable = GetComponent<MoveObject>();
    button = GetComponentInChildren<engine::Button>(true);
}

void ChessFigure::Start() {
    if (!selected)
        Select(false);
}

void ChessFigure::Select(bool value) {
    selected = value;
    if (selection)
        selection->SetActive(value);
}

}  // namespace game
