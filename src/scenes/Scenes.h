#pragma once

#include <string>
#include <vector>

#include "app/StoryLaunch.h"

namespace game {

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();
// The scene the game opens with when none is named.
std::string FirstScene();
// The large images the scene shows on its first frame, worth decoding ahead.
std::vector<std::string> FirstFrameSprites(const std::string& scene);
// Loads a scene now, applying the launch options that scene understands; false, with `error`
// saying why, for an unknown scene name or a launch the scene refuses.
bool LaunchScene(const std::string& name, const StoryLaunch& launch, std::string* error = nullptr);
// The window's title: the story's name in the current language.
std::string WindowTitle();

}  // namespace game
