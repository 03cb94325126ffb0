#pragma once

namespace engine {
class GameObject;
}

namespace game {
class Cheats;
class IQuestControls;
}  // namespace game

namespace game::scenekit {

// The developer panel "Cheats" under `quest`, over everything; the chat's "TopPanel/CheatsButton"
// opens it. It hides itself when the scene starts.
Cheats* MakeCheatsPanel(engine::GameObject* quest, IQuestControls* controls);

}  // namespace game::scenekit
