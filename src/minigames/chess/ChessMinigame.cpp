#include "minigames/chess/ChessMinigame.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/MoveObject.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/PuzzlePanelPaths.h"
#include "minigames/chess/ChessPaths.h"

namespace game {

void ChessMinigame::Awake() {
    engine::GameObject* root = gameObject();
    keyWordContainer.value = root->Find(PuzzlePanelPaths::kKeywordContainer);
    if (engine::GameObject* label = root->Find(ChessPaths::kCentralDescription))
        description.value = label->GetComponent<engine::Text>();
    blocking.value = root->Find(ChessPaths::kCentralBlocking);
    loseEffect.value = root->GetComponentInChildren<NegativeShakingEffect>(true);
    winEffect.value = root->GetComponentInChildren<ShootUpEffect>(true);
    if (loseEffect.value)
        Subscribe(loseEffect.value->OnEnd, [this] { NegativeEffect_OnEnd(); });
    if (winEffect.value)
        Subscribe(winEffect.value->OnEnd, [this] { Win(); });
    Hide();
}

void ChessMinigame::StartMinigame(const std::string& text, std::int32_t id) {
    isComplete.value = false;
    nodeID.value = id;
    if (description.value)
        description.value->SetText(text);
    EvaluateFieldSize();
    PlaceFigures();
    SetKeyWord();
    Show();
    SetBlocking(false);
}

void ChessMinigame::EvaluateFieldSize() {
    engine::GameObject* field = gameObject()->Find(ChessPaths::kBattleFieldPath);
    figuresContainer.value = field ? field->GetComponent<engine::RectTransform>() : nullptr;
    battleFieldSize.value = figuresContainer.value ? figuresContainer.value->size().x : 0.0f;
    cellSize.value = battleFieldSize.value / static_cast<float>(Width);
}

void ChessMinigame::PlaceFigures() {
    // A new run starts from the scheme with new pieces: the last run's go, captured ones too.
    Deselect();
    step.value = std::nullopt;
    moving.value = nullptr;
    rollingBack.value = false;
    taps.value.clear();
    for (ChessFigure* figure : figures.value) {
        figure->gameObject()->SetActive(false);
        engine::Destroy(figure->gameObject());
    }
    figures.value.clear();
    chessboard.value = ChessBoard{};
    for (int i = 0; i < Height; ++i) {
        for (int c = 0; c < Width; ++c)
            PlaceFigure(GetFigureByCode(Scheme[i][c]), c, Height - 1 - i);
    }
}

const ChessFigure* ChessMinigame::GetFigureByCode(int code) const {
    switch (code) {
        case 11:
            return WhitePawn;
        case 12:
            return WhiteRook;
        case 13:
            return WhiteKnight;
        case 14:
            return WhiteBishop;
        case 15:
            return WhiteQueen;
        case 16:
            return WhiteKing;
        case 21:
            return BlackPawn;
        case 22:
            return BlackRook;
        case 23:
            return BlackKnight;
        case 24:
            return BlackBishop;
        case 25:
            return BlackQueen;
        case 26:
            return BlackKing;
        default:
            return nullptr;
    }
}

void ChessMinigame::PlaceFigure(const ChessFigure* sample, std::int32_t column, std::int32_t row) {
    if (column < 0 || column >= Width || row < 0 || row >= Height)
        return;
    RemoveFigure(column, row);
    if (!sample || !figuresContainer.value)
        return;
    ChessFigure* figure = engine::Instantiate(sample, figuresContainer.value->gameObject());
    if (!figure)
        return;
    figure->gameObject()->name = sample->gameObject()->name;
    figure->gameObject()->SetActive(true);
    figure->Position = {column, row};
    if (auto* rect = figure->GetComponent<engine::RectTransform>())
        rect->SetAnchoredPosition(GetPositionFor(column, row));
    if (engine::Button* button = figure->GetButton())
        taps.value.push_back(
            button->onClick.Subscribe([this, figure] { OnFiguresPressed(figure); }));
    figures.value.push_back(figure);
    chessboard.value[column][row] = figure;
}

engine::Vec2 ChessMinigame::GetPositionFor(std::int32_t column, std::int32_t row) const {
    return {cellSize.value * static_cast<float>(column), cellSize.value * static_cast<float>(row)};
}

void ChessMinigame::RemoveFigure(std::int32_t column, std::int32_t row) {
    if (ChessPiece* piece = chessboard.value[column][row]) {
        static_cast<ChessFigure*>(piece)->gameObject()->SetActive(false);
        chessboard.value[column][row] = nullptr;
    }
}

ChessFigure* ChessMinigame::FigureAt(std::int32_t column, std::int32_t row) const {
    if (column < 0 || column >= Width || row < 0 || row >= Height)
        return nullptr;
    return static_cast<ChessFigure*>(chessboard.value[column][row]);
}

void ChessMinigame::SetKeyWord() {
    for (MinigameLetterHolder& holder : keyWordLetters.value) {
        holder.Letter->gameObject()->SetActive(false);
        engine::Destroy(holder.Letter->gameObject());
    }
    keyWordLetters.value.clear();
    for (int k = 0; k < 4; ++k) {
        if (MinigameLetter* slot =
                MinigameLetter::Create(u'?', KeywordLetter, keyWordContainer.value))
            keyWordLetters.value.emplace_back(slot);
    }
    winPhrase.value = WIN_PHRASE;
}

void ChessMinigame::OnFiguresPressed(ChessFigure* figure) {
    if (IsBlocked())
        return;
    ChessFigure* wasSelected = selected.value;
    Deselect();
    ClearKeyWord();
    if (figure != wasSelected)
        Select(figure);
    Play(SelectFigureSound);
}

void ChessMinigame::Select(ChessFigure* figure) {
    selected.value = figure;
    figure->Select(true);
    if (PossibleMoveHighlighting && figuresContainer.value) {
        for (const ChessFigurePosition& cell : figure->GetPossibleMoves(chessboard.value)) {
            engine::Button* highlight =
                engine::Instantiate(PossibleMoveHighlighting, figuresContainer.value->gameObject());
            if (!highlight)
                continue;
            highlight->gameObject()->name = "Highlight";
            highlight->gameObject()->SetActive(true);
            if (auto* rect = highlight->GetComponent<engine::RectTransform>())
                rect->SetAnchoredPosition(GetPositionFor(cell.Column, cell.Row));
            highlightTaps.value.push_back(highlight->onClick.Subscribe(
                [this, cell] { OnCellPressed(cell.Column, cell.Row); }));
            possibleMoves.value.push_back(highlight);
        }
    }
    ShowCell(0, figure->Position);
}

void ChessMinigame::Deselect() {
    if (!selected.value)
        return;
    highlightTaps.value.clear();
    for (engine::Button* highlight : possibleMoves.value) {
        highlight->gameObject()->SetActive(false);
        engine::Destroy(highlight->gameObject());
    }
    possibleMoves.value.clear();
    selected.value->Select(false);
    selected.value = nullptr;
}

void ChessMinigame::ClearKeyWord() {
    for (MinigameLetterHolder& holder : keyWordLetters.value) holder.Reset();
}

void ChessMinigame::ShowCell(std::size_t firstSlot, const ChessFigurePosition& cell) {
    if (keyWordLetters.value.size() < firstSlot + 2)
        return;
    keyWordLetters.value[firstSlot].SetLetter(static_cast<char16_t>(cell.ColumnName()), 0);
    keyWordLetters.value[firstSlot + 1].SetLetter(static_cast<char16_t>(cell.RowName()), 0);
}

void ChessMinigame::OnCellPressed(std::int32_t column, std::int32_t row) {
    ChessFigure* figure = selected.value;
    if (!figure || IsBlocked())
        return;
    MoveTo(figure, column, row);
    ShowCell(2, figure->Position);
    Deselect();
}

void ChessMinigame::MoveTo(ChessFigure* figure, std::int32_t column, std::int32_t row) {
    SetBlocking(true);
    step.value = ChessStep{FigureAt(column, row), figure, figure->Position, {column, row}};
    chessboard.value[figure->Position.Column][figure->Position.Row] = nullptr;
    moving.value = figure;
    figure->Position = {column, row};
    figure->gameObject()->SetAsLastSibling();
    if (MoveObject* mover = figure->Moveable())
        mover->Move(GetPositionFor(column, row), this);
    else
        OnMoveCompleted();
    Play(MoveFigureSound);
}

void ChessMinigame::OnMoveCompleted() {
    if (rollingBack.value) {
        // The piece is home: only now may the player start another move.
        rollingBack.value = false;
        SetBlocking(false);
        return;
    }
    ChessFigure* figure = moving.value;
    if (!figure)
        return;
    RemoveFigure(figure->Position.Column, figure->Position.Row);
    chessboard.value[figure->Position.Column][figure->Position.Row] = figure;
    moving.value = nullptr;
    CheckWinState();
}

std::string ChessMinigame::SpelledMove() const {
    std::string move;
    for (const MinigameLetterHolder& holder : keyWordLetters.value)
        move += static_cast<char>(holder.Letter->GetChar());
    return move;
}

void ChessMinigame::CheckWinState() {
    if (SpelledMove() == winPhrase.value) {
        // The overlay stays: the checkmate plays, then the pop, then the win.
        if (auto* animator = GetComponent<engine::Animator>())
            animator->SetTrigger("Win");
        else
            OnAnimationEvent("OnCheckMateEffectEnded");
        return;
    }
    Play(WrongAnswer);
    if (loseEffect.value)
        loseEffect.value->Play();
    else
        NegativeEffect_OnEnd();
}

void ChessMinigame::NegativeEffect_OnEnd() {
    ClearKeyWord();
    RollbackStep();
}

void ChessMinigame::RollbackStep() {
    if (!step.value.has_value()) {
        SetBlocking(false);
        return;
    }
    const ChessStep taken = *step.value;
    step.value = std::nullopt;
    if (taken.AttackedFigure)
        taken.AttackedFigure->gameObject()->SetActive(true);
    chessboard.value[taken.From.Column][taken.From.Row] = taken.MovedFigure;
    chessboard.value[taken.To.Column][taken.To.Row] = taken.AttackedFigure;
    taken.MovedFigure->Position = taken.From;
    Play(MoveFigureSound);
    // The overlay stays until the piece is home, so no new move starts while it glides back.
    MoveObject* mover = taken.MovedFigure->Moveable();
    if (mover) {
        rollingBack.value = true;
        mover->Move(GetPositionFor(taken.From.Column, taken.From.Row), this);
    } else {
        SetBlocking(false);
    }
}

void ChessMinigame::OnAnimationEvent(const std::string& functionName) {
    if (functionName == "OnBlackKingStartVanishing") {
        Play(CheckMateSwooshSound);
    } else if (functionName == "OnCheckMateEffectEnded") {
        Play(CorrectAnswer);
        if (!PopKeyword(winEffect.value, keyWordLetters.value))
            Win();
    }
}

void ChessMinigame::SetBlocking(bool active) {
    if (blocking.value && blocking.value->activeSelf() != active)
        blocking.value->SetActive(active);
}

bool ChessMinigame::IsBlocked() const {
    return blocking.value && blocking.value->activeSelf();
}

bool ChessMinigame::IsGliding() const {
    return moving.value || rollingBack.value;
}

void ChessMinigame::Play(engine::AudioSource* sound) {
    if (sound)
        sound->Play();
}

}  // namespace game
