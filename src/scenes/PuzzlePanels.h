#pragma once

#include <array>
#include <string_view>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game::scenekit {

// Every puzzle's panel under `quest`, drawn above the chat and below its windows, so that the
// skip confirmation shows over a puzzle. The two keyword puzzles' panels, "WordMinigame" and
// "NumbersMinigame", are built here; each other puzzle's panel has a file of its own.
void MakePuzzlePanels(engine::GameObject* quest, engine::Color accent);

// What the story may ask of the panels, for the story linter to check against.
struct PuzzleLimits {
    // The picture names the picture panel has a picture for ("M.PIC." followed by one).
    static constexpr std::array<std::string_view, 4> Pictures = {"Lighthouse", "Ledger", "Anchor",
                                                                 "Clock"};
    // The word puzzle's letter set: a keyword has at most this many letters.
    static constexpr int WordLettersSetSize = 20;
    static constexpr int WordLettersInRow = 10;
    // The most keyword slots one row of the panel shows in full.
    static constexpr int KeywordSlotsShown = 12;
};

}  // namespace game::scenekit
