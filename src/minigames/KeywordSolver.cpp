#include "minigames/KeywordSolver.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Button.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/Letters.h"
#include "minigames/MinigameLetter.h"
#include "minigames/MinigameSolver.h"

namespace game {

namespace {

// As a player at a keyboard: the answer typed in lower case, then Enter.
void TypeAnswer(const std::u16string& answer, SolverRun& run) {
    run.typed = true;
    std::u16string lower;
    for (char16_t c : answer)
        lower.push_back(c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c);
    run.player.Type(Letters::ToUtf8(lower));
    run.player.PressKey(engine::Key::Return);
}

// The keyword with a decoy in the first slot: a letter the set holds more often than the keyword
// needs, so every other slot can still get its own letter. Chosen once: a letter in a slot
// leaves the set. The keyword itself when no letter will do.
std::u16string WithDecoy(const KeywordMinigame& puzzle, const std::u16string& keyword) {
    std::map<char16_t, int> surplus;
    for (MinigameLetter* letter : puzzle.LettersSet()) ++surplus[letter->GetChar()];
    for (char16_t c : keyword) --surplus[c];
    std::u16string decoyed = keyword;
    for (const auto& [c, extra] : surplus) {
        if (extra > 0 && c != keyword[0] && c != u' ') {
            decoyed[0] = c;
            break;
        }
    }
    return decoyed;
}

// The letter of the set a player sees and can tap.
MinigameLetter* Shown(const KeywordMinigame& puzzle, char16_t c) {
    for (MinigameLetter* letter : puzzle.LettersSet()) {
        if (letter->GetChar() == c && letter->GetButton() &&
            letter->GetButton()->gameObject()->activeInHierarchy()) {
            return letter;
        }
    }
    return nullptr;
}

}  // namespace

bool KeywordSolver::Turn(KeywordMinigame& puzzle, SolverRun& run) {
    if (puzzle.IsComplete() || puzzle.IsBlocked())
        return run.Frame();
    const std::vector<MinigameLetterHolder>& slots = puzzle.KeywordLetters();
    std::u16string target = puzzle.KeyWord();
    if (run.mode == SolveMode::Keys && !run.typed) {
        // Whatever the typing leaves unsolved, only the skip is left.
        TypeAnswer(target, run);
        return true;
    }
    if (run.WrongFirst() && !target.empty()) {
        if (run.wrongTarget.empty())
            run.wrongTarget = WithDecoy(puzzle, target);
        if (run.wrongTarget == target)
            run.wrongTried = true;  // no decoy to try
        else
            target = run.wrongTarget;
    }
    // Each slot takes at most two taps per try (the wrong letter back, the right one in): far
    // past that, something the player cannot see is in the way, and only the skip is left.
    bool skip = run.mode == SolveMode::Skip || run.mode == SolveMode::Keys ||
                ++run.turns > 4 * static_cast<int>(slots.size()) + 8;
    for (std::size_t k = 0; !skip && k < slots.size(); ++k) {
        const MinigameLetterHolder& slot = slots[k];
        if (slot.Position != -1 && slot.Letter->GetChar() == target[k])
            continue;
        engine::GameObject* tap = nullptr;
        if (slot.Position != -1) {
            tap = slot.Letter->GetButton()->gameObject();  // take the wrong letter back
        } else if (MinigameLetter* letter = Shown(puzzle, target[k])) {
            tap = letter->GetButton()->gameObject();
        } else {
            skip = true;  // a letter the set does not hold: only the skip is left
            break;
        }
        if (!run.player.Click(tap))
            return run.Fail(run.player.lastError());
        if (puzzle.IsBlocked() && !puzzle.IsComplete() && target != puzzle.KeyWord())
            run.Wrong();
        return true;
    }
    if (skip)
        return run.TapSkip(*puzzle.gameObject());
    return run.Frame();
}

}  // namespace game
