#pragma once

#include "engine/core/Math.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {
class MessageList;
class Quest;
}  // namespace game

namespace game::scenekit {

// The parts of the chat screen under `quest`, each at the path the quest looks it up by.

// "TopPanel": the contact's avatar, name and online mark, the exit, achievements and settings
// buttons, and the developer's karma read-out.
void MakeTopBar(engine::GameObject* quest, Quest* controller);
// The left edge of the top bar's controls on its right (the karma read-out first), from the
// bar's left: what lies over the bar keeps left of it.
float TopBarControlsLeft();
// The bottom panels of each mode: "ButtonsPanel" (the two replies), "PrintingPanel" (typing),
// "WaitingPanel" (the countdown and its skip button), "StartMinigamePanel".
void MakeReplyButtons(engine::GameObject* quest, Quest* controller, engine::AudioSource* tick,
                      engine::Color accent);
void MakeTypingPanel(engine::GameObject* quest);
void MakeWaitingPanel(engine::GameObject* quest, Quest* controller, engine::Color accent);
void MakeMinigamePanel(engine::GameObject* quest, Quest* controller, engine::Color accent);
// A full-screen backdrop.
void MakeBackground(engine::GameObject* quest, const char* name, engine::Color colour);
// "Chat": the scrolling list of bubbles between the bars, and the off-screen "Samples" it
// measures bubbles on.
// The short "saved" notice under the top bar.
void MakeSavedNotice(engine::GameObject* quest);
MessageList* MakeChat(engine::GameObject* quest);

}  // namespace game::scenekit
