#include "TerminalSessionImpl.h"

#include <algorithm>
#include <optional>

#include "engine/ui/RectTransform.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/Letters.h"
#include "minigames/MinigameLetter.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/ConstellationSolver.h"
#include "minigames/constellation/Star.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"
#include "minigames/photo/TornPhotoSolver.h"
#include "minigames/sherlock/SherlockMinigame.h"

namespace tools {

using namespace terminal;

void TerminalSession::Impl::FollowPuzzle(game::Quest& quest) {
    PuzzleInput input = PuzzleInput::None;
    game::Minigame* running = nullptr;
    if (quest.GetMode() == game::Mode::Minigame) {
        for (auto* puzzle :
             quest.gameObject()->GetComponentsInChildren<game::KeywordMinigame>(true))
            if (puzzle->IsRunning()) {
                input = PuzzleInput::Letters, running = puzzle;
                keyword_ = puzzle;
            }
        if (auto* grid = Running<game::SherlockMinigame>())
            input = PuzzleInput::Grid, running = grid;
        if (auto* chess = Running<game::ChessMinigame>())
            input = PuzzleInput::Chess, running = chess;
        if (auto* stars = Running<game::ConstellationMinigame>())
            input = PuzzleInput::Stars, running = stars;
        if (auto* photo = Running<game::TornPhotoMinigame>())
            input = PuzzleInput::Photo, running = photo;
    }
    if (running == puzzle_)
        return;
    puzzle_ = running;
    input_ = input;
    if (input != PuzzleInput::Letters)
        keyword_ = nullptr;
    line_.clear();
    switch (input) {
        case PuzzleInput::None:
            return;
        case PuzzleInput::Letters:
        case PuzzleInput::Grid:
            out_ << Words(kTypeAnswer) << '\n';
            Prompt();
            return;
        case PuzzleInput::Chess:
            out_ << Words(kTypeMove) << '\n';
            Prompt();
            return;
        case PuzzleInput::Stars:
        case PuzzleInput::Photo:
            // Offered in the next frame, under the task the chat says in this one.
            choicePending_ = true;
            return;
    }
}

void TerminalSession::Impl::Submit(const std::string& line) {
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    if (trimmed.empty()) {
        // The empty line is the puzzle's skip button: its question follows.
        PressPuzzleSkip();
        return;
    }
    std::u16string word;
    for (char16_t c : game::Letters::ToUpper(game::Letters::FromUtf8(trimmed)))
        if (c != u' ')
            word += c;
    if (input_ == PuzzleInput::Letters && keyword_ && keyword_->IsRunning())
        TypeLetters(*keyword_, word);
    else if (auto* grid = Running<game::SherlockMinigame>(); grid && input_ == PuzzleInput::Grid)
        ReadThroughStencil(*grid, word);
    else if (auto* chess = Running<game::ChessMinigame>(); chess && input_ == PuzzleInput::Chess)
        MoveChessPiece(*chess, trimmed);
}

void TerminalSession::Impl::TypeLetters(game::KeywordMinigame& puzzle, const std::u16string& word) {
    // Each letter typed is the tap on that letter in the set, as a player taps them in order.
    const auto& slots = puzzle.KeywordLetters();
    for (const game::MinigameLetterHolder& slot : slots)
        if (slot.Position != -1)
            player_.Click(slot.Letter->GetButton()->gameObject());
    bool tapped = word.size() == slots.size();
    for (std::size_t k = 0; tapped && k < word.size(); ++k) {
        game::MinigameLetter* found = nullptr;
        for (game::MinigameLetter* letter : puzzle.LettersSet()) {
            if (letter->GetChar() == word[k] && letter->GetButton() &&
                letter->GetButton()->gameObject()->activeInHierarchy()) {
                found = letter;
                break;
            }
        }
        tapped = found && player_.Click(found->GetButton()->gameObject());
    }
    if (!tapped || puzzle.KeyWord() != word) {
        // Letters placed by a try that could not be finished go back into the set.
        for (const game::MinigameLetterHolder& slot : puzzle.KeywordLetters())
            if (slot.Position != -1 && !puzzle.IsBlocked())
                player_.Click(slot.Letter->GetButton()->gameObject());
        out_ << Words(kWrong) << '\n';
        Prompt();
    }
}

void TerminalSession::Impl::ReadThroughStencil(game::SherlockMinigame& grid,
                                               const std::u16string& word) {
    // The word is read through the stencil's holes in a row: the stencil goes where it reads so.
    const int n = static_cast<int>(word.size());
    int column = -1, row = -1;
    for (int r = 0; column < 0 && n > 0 && r < grid.Height; ++r) {
        for (int c = 0; c + n <= grid.Width && column < 0; ++c) {
            bool reads = true;
            for (int i = 0; reads && i < n; ++i) {
                game::MinigameLetter* letter = grid.LetterAt(c + i, r);
                reads = letter && letter->GetChar() == word[static_cast<std::size_t>(i)];
            }
            if (reads)
                column = c, row = r;
        }
    }
    if (column < 0 || n != static_cast<int>(grid.LetterPlaces().size())) {
        out_ << Words(kNoSuchRow) << '\n';
        Prompt();
        return;
    }
    const engine::Vec2 target = grid.CellPosition(column, row);
    const engine::Vec2 now = grid.FirstHoleOffset() + grid.CellPosition(0, 0);
    engine::Vec2 from;
    if (!player_.CenterOf(grid.LetterPlaces().front()->gameObject(), from))
        return;
    player_.Drag(from, from + (target - now), 12);
    if (grid.KeyWord() != word) {
        out_ << Words(kWrong) << '\n';
        Prompt();
    }
}

void TerminalSession::Impl::MoveChessPiece(game::ChessMinigame& chess, const std::string& move) {
    // "D6 E7", "d6e7" or "D6-E7": two squares, a letter and a digit each.
    std::vector<int> squares;
    for (char c : move) {
        if (c >= 'a' && c <= 'h')
            squares.push_back(c - 'a');
        else if (c >= 'A' && c <= 'H')
            squares.push_back(c - 'A');
        else if (c >= '1' && c <= '8')
            squares.push_back(c - '1');
        else if (c != ' ' && c != '-')
            squares.push_back(-100);
    }
    auto noMove = [this] {
        out_ << Words(kNoSuchMove) << '\n';
        Prompt();
    };
    if (squares.size() != 4 || *std::min_element(squares.begin(), squares.end()) < 0)
        return noMove();
    game::ChessFigure* piece = chess.FigureAt(squares[0], squares[1]);
    if (!piece || chess.IsBlocked())
        return noMove();
    if (chess.Selected() != piece && !player_.Click(piece->GetButton()->gameObject()))
        return noMove();
    const float size = chess.CellSize();
    for (engine::Button* highlight : chess.PossibleMoves()) {
        const engine::Vec2 at =
            highlight->GetComponent<engine::RectTransform>()->anchoredPosition();
        if (static_cast<int>(at.x / size + 0.5f) == squares[2] &&
            static_cast<int>(at.y / size + 0.5f) == squares[3]) {
            player_.Click(highlight->gameObject());
            // The piece glides; a wrong move is shaken and taken back.
            for (int frame = 0; frame < 600 && chess.IsBlocked() && !chess.IsComplete(); ++frame)
                player_.Frames(1);
            if (!chess.IsComplete()) {
                out_ << Words(kWrong) << '\n';
                Prompt();
            }
            return;
        }
    }
    noMove();
}

void TerminalSession::Impl::JoinStars(game::ConstellationMinigame& stars) {
    // The figure's lines, stroke by stroke, as `play` draws them.
    for (int guard = 0; guard < 20 && !stars.Solution().AllDone(); ++guard) {
        std::vector<int> stroke = game::ConstellationSolver::NextStroke(stars);
        if (stroke.size() < 2)
            break;
        std::vector<engine::Vec2> points;
        for (int index : stroke) {
            engine::Vec2 at;
            if (!player_.CenterOf(stars.GetStar(index)->gameObject(), at))
                return;
            points.push_back(at);
        }
        game::ConstellationSolver::Draw(player_, points);
        while (stars.IsBlocked() && !stars.IsComplete()) player_.Frames(1);
    }
}

void TerminalSession::Impl::AssemblePhoto(game::TornPhotoMinigame& photo) {
    // Each loose piece on top dragged to its place, as a finger would.
    for (int guard = 0; guard < 40; ++guard) {
        while (photo.AnimationTimeLeft() > 0.0f && !photo.IsComplete()) player_.Frames(1);
        game::TornPhotoPart* piece = nullptr;
        std::optional<engine::Vec2> grip;
        const auto& parts = photo.Photos();
        for (auto it = parts.rbegin(); it != parts.rend() && !grip; ++it) {
            if (!(*it)->IsOnProperPlace()) {
                piece = *it;
                grip = game::TornPhotoSolver::GripOf(*piece);
            }
        }
        if (!grip) {
            if (std::none_of(parts.begin(), parts.end(),
                             [](auto* part) { return !part->IsOnProperPlace(); }))
                return;
            player_.Frames(1);
            continue;
        }
        const auto* panel = piece->GetComponent<engine::RectTransform>()->parentRect();
        const engine::Vec2 by = panel->LocalToWorld(piece->ProperPlacePosition()) -
                                panel->LocalToWorld(piece->Position());
        game::TornPhotoSolver::Drag(player_, *grip, by);
    }
}

}  // namespace tools
