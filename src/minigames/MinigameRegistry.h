#pragma once

#include <string_view>
#include <vector>

namespace engine {
class GameObject;
}  // namespace engine

namespace game {

class Minigame;

// The puzzles by the node tags that start them. The table of tags is the game's list of puzzles:
// a new puzzle is one line in it. The scene's instances are found once, when the chat starts.
class MinigameRegistry {
public:
    // Finds one instance of each puzzle among `root`'s descendants, inactive ones included.
    void FindIn(engine::GameObject& root);
    // The scene's puzzle that `tag` names, or none (a tag that names no puzzle, or a puzzle the
    // scene does not hold).
    Minigame* Find(std::string_view tag) const;

    // Whether `tag` names one of the game's puzzles: the story tool asks without a scene.
    static bool Names(std::string_view tag);

private:
    struct Found {
        std::size_t kind;
        Minigame* minigame;
    };
    std::vector<Found> found;
};

}  // namespace game
