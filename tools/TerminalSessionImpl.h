#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "TerminalPlay.h"
#include "app/GameApplication.h"
#include "common/StringIds.h"
#include "engine/core/GameObject.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/Button.h"
#include "minigames/Minigame.h"
#include "quest/Quest.h"
#include "story/StringsProject.h"
#include "ui/DialogueUI.h"
#include "ui/RateMyAppUI.h"

namespace game {
class ChessMinigame;
class ConstellationMinigame;
class KeywordMinigame;
class SherlockMinigame;
class TornPhotoMinigame;
}  // namespace game

// The terminal game's session, shared by its files: the chat and windows (TerminalSession.cpp)
// and the puzzles typed or chosen on the keyboard (TerminalPuzzles.cpp).
namespace tools {

namespace terminal {

inline constexpr const char* QUEST = "Canvas/Quest";
inline constexpr char kCtrlC = 3;

// String IDs of the terminal's own words.
using game::StringIds::kOffline;
using game::StringIds::kSkip;
inline constexpr std::int32_t kJoinStars = 3973;
inline constexpr std::int32_t kAssemblePhoto = 3974;
inline constexpr std::int32_t kTypeAnswer = 3975;
inline constexpr std::int32_t kTypeMove = 3976;
inline constexpr std::int32_t kWrong = 3977;
inline constexpr std::int32_t kNoSuchMove = 3978;
inline constexpr std::int32_t kNoSuchRow = 3979;
inline constexpr std::int32_t kKeys = 3980;

inline std::string Words(std::int32_t id) {
    return game::GameApplication::Strings ? game::GameApplication::Strings->GetById(id)
                                          : std::string();
}

// What the puzzle on screen takes from the keyboard.
enum class PuzzleInput { None, Letters, Grid, Chess, Stars, Photo };

}  // namespace terminal

class TerminalSession::Impl : public engine::Announcer::IListener {
public:
    Impl(const TerminalOptions& options, std::ostream& out) : options_(options), out_(out) {}
    ~Impl() override { engine::Announcer::SetListener(nullptr); }

    bool Start();
    void Keys(std::string_view bytes);
    bool Advance(double seconds);
    void Leave();
    bool Finished() const { return finished_; }

    void Said(const std::string& text) override {
        if (leaving_)
            return;  // the exit's own question, answered for the player
        EndCountdown();
        if (Typing()) {
            // The line being typed moves under what was said.
            out_ << "\r\x1b[K" << text << '\n';
            Prompt();
            return;
        }
        out_ << text << '\n';
        out_.flush();
    }
    void ActionsChanged(const std::vector<engine::Announcer::Action>& actions) override;

private:
    game::Quest* Quest() const {
        engine::GameObject* object = engine::GameObject::FindInScene(terminal::QUEST);
        return object ? object->GetComponent<game::Quest>() : nullptr;
    }
    // The yes/no window or the rate prompt: their buttons are the answers then.
    bool WindowOpen() const {
        game::Quest* quest = Quest();
        if (!quest)
            return false;
        auto* dialogue = quest->gameObject()->GetComponentInChildren<game::DialogueUI>(true);
        auto* rate = quest->gameObject()->GetComponentInChildren<game::RateMyAppUI>(true);
        return (dialogue && dialogue->IsShown.value) || (rate && rate->IsShown.value);
    }
    // The countdown line is rewritten in place: anything else printed starts a line of its own.
    void EndCountdown() {
        if (countdownOnLine_) {
            out_ << '\n';
            countdownOnLine_ = false;
        }
    }
    void ShowCountdown(game::Quest& quest);
    // The puzzle on screen and how it is answered; prints its prompt when it changes.
    void FollowPuzzle(game::Quest& quest);
    void PrintAnswers();
    void PressAnswer(int number);
    void Submit(const std::string& line);
    void TypeLetters(game::KeywordMinigame& puzzle, const std::u16string& word);
    void ReadThroughStencil(game::SherlockMinigame& grid, const std::u16string& word);
    void MoveChessPiece(game::ChessMinigame& chess, const std::string& move);
    void JoinStars(game::ConstellationMinigame& stars);
    void AssemblePhoto(game::TornPhotoMinigame& photo);
    template <class T>
    T* Running() const {
        game::Quest* quest = Quest();
        T* puzzle = quest ? quest->gameObject()->GetComponentInChildren<T>(true) : nullptr;
        return puzzle && puzzle->IsRunning() ? puzzle : nullptr;
    }
    bool Typing() const {
        return input_ == terminal::PuzzleInput::Letters || input_ == terminal::PuzzleInput::Grid ||
               input_ == terminal::PuzzleInput::Chess;
    }
    void PressPuzzleSkip() {
        if (!puzzle_)
            return;
        if (engine::GameObject* skip = puzzle_->gameObject()->Find("Header/SkipButton"))
            if (auto* button = skip->GetComponent<engine::Button>())
                button->Press();
    }
    void Prompt() {
        out_ << "> " << line_;
        out_.flush();
    }

    const TerminalOptions& options_;
    std::ostream& out_;
    engine::ScriptedPlayer player_;
    std::vector<std::string> answers_;      // the labels printed last, in their numbers
    std::vector<std::size_t> answerIndex_;  // each number's place among the offered actions
    terminal::PuzzleInput input_ = terminal::PuzzleInput::None;
    game::Minigame* puzzle_ = nullptr;
    game::KeywordMinigame* keyword_ = nullptr;  // the puzzle_ when it is one of letters
    std::string line_;                          // what is typed for the puzzle so far
    std::string countdown_;
    int plainMinutes_ = -1;
    bool countdownOnLine_ = false;
    bool choicePending_ = false;
    bool leaving_ = false;
    bool leaveConfirmed_ = false;
    bool finished_ = false;
    double leavingSince_ = 0.0;
};

}  // namespace tools
