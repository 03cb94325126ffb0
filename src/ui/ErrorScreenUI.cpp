#include "ui/ErrorScreenUI.h"

#include "app/GameApplication.h"
#include "engine/core/Input.h"

namespace game {

void ErrorScreenUI::Quit() {
    GameApplication::ExitGame();
}

void ErrorScreenUI::Update() {
    if (engine::Input::GetKeyUp(engine::Key::Escape)) {
        Quit();
    }
}

}  // namespace game
