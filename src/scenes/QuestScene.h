#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace game {

struct SceneLaunch;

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

    // Opens the chat as the command line asks: the given part (else the part played last) and,
    // with a chapter, a fresh run of it through GameApplication::ChapterToStartFrom. The scene
    // loads at the end of the current frame. False (logged) for a chapter id that is not a
    // plain file name.
    static bool Launch(const SceneLaunch& launch);

    // The part a chapter id belongs to when the command line does not say.
    static bool IsBonusChapter(const std::string& chapter);
};

}  // namespace game
