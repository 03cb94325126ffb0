#pragma once

namespace engine {
class GameObject;
}

namespace game {
class MessageList;
}

namespace game::scenekit {

// The ten bubble templates of the chat, one per speaker's sample, under an inactive
// "Templates" object of `quest`, given to the list.
void MakeBubbleTemplates(engine::GameObject* quest, MessageList* list);

}  // namespace game::scenekit
