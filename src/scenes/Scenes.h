#pragma once

#include <string>

namespace game {

// How the game was asked to open a scene from the command line.
struct SceneLaunch {
    bool partGiven = false;
    bool bonus = false;
    std::string chapter;  // empty: the story line's own start or saved progress
};

// Registers every scene of the game with the engine's scene manager.
void RegisterScenes();
// The scene the game opens with when none is named.
std::string FirstScene();
// Loads a scene now, applying the launch options that scene understands; false for an unknown
// scene name.
bool LaunchScene(const std::string& name, const SceneLaunch& launch);

}  // namespace game
