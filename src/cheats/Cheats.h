#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
}  // namespace engine

namespace game {

class Dialogue;
class IQuestControls;
struct Node;
class StringsProject;

// Developer mode and its panel in the chat scene. The switch is decided once per process; the
// panel starts any chapter, jumps to any node, skips a wait, restarts the chapter, runs the
// chapter's minigames or jumps to its continuation, and shows where the story stands (chapter,
// node, karma now and what each reply of the shown choice would add).
//
// Parts by path under the panel: the drop-downs "LoadChapterList" and "Minigames", the input
// field "Node", the texts "Position" and "Karma", and the buttons "LoadChapter", "LoadNode",
// "SkipWaiting", "ResetProgress", "GetMinigames", "RunMinigame", "CompleteChapter" and
// "HideCheats", each bound to the operation of its name.
class Cheats : public engine::ComponentOf<Cheats> {
public:
    // --- settings of the scene ------------------------------------------------------------------
    // The chat's cheats button: shown only in developer mode, it opens the panel.
    engine::Button* CheatButton = nullptr;
    IQuestControls* Quest = nullptr;

    Cheats() = default;

    // The ".cheats" marker (file or folder) in the data folder, or the editor, switches it on;
    // the folder is looked at once, on the first call.
    static bool IsEnabled();
    // On for the rest of the process; nothing is stored.
    static void EnableCheats();
    // Back to "not yet decided".
    static void ResetForTests();

    // The chapter ids the panel offers, in its order (the test chapters last).
    static const std::vector<std::string>& ChapterIds();
    // What choosing the reply `index` of the player node would add to the karma: the KARMA
    // lines on the way to the next choice.
    static std::int32_t KarmaOfReply(const Node& choice, std::size_t index,
                                     const StringsProject& strings);

    // --- bound to the controls ------------------------------------------------------------------
    void ShowCheats();
    void HideCheats();
    void LoadChapter();
    void LoadNode();
    void SkipWaiting();
    void ResetProgress();
    void ExtractMinigames();
    void RunMinigame();
    void CompleteChapter();

    // --- read by tests --------------------------------------------------------------------------
    const std::vector<std::int32_t>& Minigames() const { return minigames.value; }

protected:
    void Start() override;
    void Update() override;
    // The read-out follows the chat, which changes only in frames that run anyway.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void UpdateMinigameControls();
    void UpdateReadout();
    void Bind(const char* path, void (Cheats::*operation)());

    engine::InstanceOnly<engine::Dropdown*> chaptersDropdown{nullptr};
    engine::InstanceOnly<engine::Dropdown*> minigamesDropdown{nullptr};
    engine::InstanceOnly<engine::GameObject*> minigameGetButton{nullptr};
    engine::InstanceOnly<engine::GameObject*> minigameRunButton{nullptr};
    engine::InstanceOnly<engine::InputField*> nodeField{nullptr};
    engine::InstanceOnly<engine::Text*> positionText{nullptr};
    engine::InstanceOnly<engine::Text*> karmaText{nullptr};
    engine::InstanceOnly<const Dialogue*> dialogue{nullptr};
    engine::InstanceOnly<std::vector<std::int32_t>> minigames;

    // -1 not yet decided, 0 off, 1 on.
    static inline int cheatMode = -1;
};

}  // namespace game
