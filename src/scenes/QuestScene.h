#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct StoryLaunch;

// The chat scene "Quest", built in code: the chat list with its ten bubble templates, the top
// bar, the bottom panels of every mode, the yes/no window, the rate prompt, the black screen,
// the music, and (when the game opens here) the application object. Every part sits at the
// path the game components look up; the look comes from Theme.
class QuestScene {
public:
    static constexpr const char* NAME = "Quest";

    // Registers the builder with the scene manager.
    static void Register();
    // The builder: makes the scene's objects under the active scene root.
    static void Build();

    // Makes the application object now (awake, strings and game status loaded) unless one
    // lives already. Returns its object.
    static engine::GameObject* EnsureApplication();

    // Makes the application object and opens the story as LaunchStory does.
    static bool Launch(const StoryLaunch& launch, std::string* error = nullptr);
};

}  // namespace game
