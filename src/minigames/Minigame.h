#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class DialogueUI;

// What a puzzle is started with: read from the node that hands the chat over to it.
struct MinigameRequest {
    // The node's tag, such as "M.WORD": it names the puzzle and, in the reports, the run.
    std::string Tag;
    // The node's extra value: the keyword, the code or the line said after solving.
    std::string Extra;
    // The node's task text.
    std::string Description;
    std::int32_t NodeId = 0;
};

// What every puzzle panel over the chat shares: the run flags the quest reads, the node and
// answer of the current run, the completion report, the skip behind a yes/no window, and the
// alphabet decoy letters come from. It sits on the root object of its panel.
class Minigame : public engine::Component {
public:
    // The scene's yes/no window that Skip opens.
    DialogueUI* Dialogue = nullptr;
    // Set by the quest to the starting node's tag; the name in the reports.
    std::string MinigameName;

    bool IsRunning() const { return isRunning.value; }
    bool IsComplete() const { return isComplete.value; }
    std::int32_t NodeID() const { return nodeID.value; }
    const std::string& WinPhrase() const { return winPhrase.value; }

    // The one way to start a puzzle: a run for the request's node, named by its tag.
    void Start(const MinigameRequest& request);
    // Takes the panel off screen.
    void Hide();
    // The skip button's action: asks first (strings 3410 and 3411); a Yes completes the run.
    void Skip();

    // 31 letters without И and Й, with Л before К.
    static constexpr std::u16string_view ruAlphabet = u"АБВГДЕЁЖЗЛКМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ";
    static constexpr std::u16string_view enAlphabet = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    // The English letters when the language is exactly "EN", the Russian ones otherwise.
    static std::u16string_view GetAlphabet();
    static char16_t GetRandomLetterFromAlphabet();

    static constexpr int SKIP_TEXT = 3410;
    static constexpr int SKIP_CAPTION = 3411;

protected:
    Minigame() = default;
    Minigame(const Minigame& other) = default;

    // Each puzzle starts its run from the parts of the request it uses.
    virtual void StartRun(const MinigameRequest& request) = 0;

    void Show();
    // Reports the completed run (analytics, then the achievements) and marks it complete. Called
    // when the win effect has ended, never at the moment the solution is found.
    void Win();

    engine::InstanceOnly<bool> isRunning{false};
    engine::InstanceOnly<bool> isComplete{false};
    engine::InstanceOnly<std::int32_t> nodeID{0};
    engine::InstanceOnly<std::string> winPhrase;
};

}  // namespace game
