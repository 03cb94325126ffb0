#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/IAnimationEventReceiver.h"
#include "fx/IMoveObserver.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameLetter.h"
#include "minigames/chess/ChessFigure.h"

namespace engine {
class AudioSource;
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class NegativeShakingEffect;
class ShootUpEffect;

// The chess puzzle: a fixed position and one winning move, the white bishop from D6 to E7.
// Tapping a piece (of either colour) selects it and highlights its moves; tapping a highlight
// glides it there, and the four slots spell the move. "D6E7" plays the checkmate (the trigger
// "Win" on this object's animator) and then the win pop; any other move shakes the panel and
// glides the piece back, a captured piece returning too.
//
// Parts by path under the root: "CentralPanel/ChessBoard/BattleField" (the board area, cell A1
// at its anchored origin), "CentralPanel/Description", "CentralPanel/Blocking" (the overlay),
// "Keyword/Container" (the slots); a NegativeShakingEffect and a ShootUpEffect among its
// children; an Animator whose "Win" clip calls OnBlackKingStartVanishing and
// OnCheckMateEffectEnded.
class ChessMinigame : public engine::ComponentOf<ChessMinigame, Minigame>,
                      public IMoveObserver,
                      public engine::IAnimationEventReceiver {
public:
    static constexpr int Width = 8;
    static constexpr int Height = 8;
    static constexpr const char* WIN_PHRASE = "D6E7";
    // The position, top rank first, each row from A to H (codes of GetFigureByCode). The black
    // king is not on the board: the riddle is where he must stand for the bishop's step to mate
    // him (D8, where the checkmate shows him).
    static constexpr int Scheme[Height][Width] = {
        {22, 0, 24, 0, 0, 0, 0, 22},  {21, 0, 0, 21, 0, 21, 13, 21}, {23, 0, 0, 14, 0, 23, 0, 0},
        {0, 21, 0, 13, 11, 0, 0, 11}, {0, 0, 0, 0, 0, 0, 11, 0},     {0, 0, 0, 11, 0, 0, 0, 0},
        {11, 0, 11, 0, 16, 0, 0, 0},  {25, 0, 0, 0, 0, 0, 24, 0},
    };

    // Templates and sounds: settings.
    const ChessFigure* WhitePawn = nullptr;
    const ChessFigure* WhiteRook = nullptr;
    const ChessFigure* WhiteBishop = nullptr;
    const ChessFigure* WhiteKnight = nullptr;
    const ChessFigure* WhiteQueen = nullptr;
    const ChessFigure* WhiteKing = nullptr;
    const ChessFigure* BlackPawn = nullptr;
    const ChessFigure* BlackRook = nullptr;
    const ChessFigure* BlackBishop = nullptr;
    const ChessFigure* BlackKnight = nullptr;
    const ChessFigure* BlackQueen = nullptr;
    const ChessFigure* BlackKing = nullptr;
    const engine::Button* PossibleMoveHighlighting = nullptr;
    const MinigameLetter* KeywordLetter = nullptr;
    engine::AudioSource* WrongAnswer = nullptr;
    engine::AudioSource* CorrectAnswer = nullptr;
    engine::AudioSource* MoveFigureSound = nullptr;
    engine::AudioSource* SelectFigureSound = nullptr;
    engine::AudioSource* CheckMateSwooshSound = nullptr;

    ChessMinigame() = default;
    ChessMinigame(const ChessMinigame& other) = default;

    // The node tag that starts it.
    static constexpr std::string_view Tag = "M.CHESS";

    void StartMinigame(const std::string& description, std::int32_t id);

    // The taps.
    void OnFiguresPressed(ChessFigure* figure);
    void OnCellPressed(std::int32_t column, std::int32_t row);

    // The glide of a move.
    void OnMoveStarted() override {}
    void OnMoveProgress(float) override {}
    void OnMoveCompleted() override;
    void OnMoveCanceled() override {}
    void OnAnimationEvent(const std::string& functionName) override;

    const ChessBoard& Board() const { return chessboard.value; }
    ChessFigure* FigureAt(std::int32_t column, std::int32_t row) const;
    ChessFigure* Selected() const { return selected.value; }
    const std::vector<engine::Button*>& PossibleMoves() const { return possibleMoves.value; }
    const std::vector<MinigameLetterHolder>& KeywordLetters() const { return keyWordLetters.value; }
    std::string SpelledMove() const;
    bool IsBlocked() const;
    bool IsGliding() const;
    float CellSize() const { return cellSize.value; }

protected:
    // The answer is the fixed winning move, whatever the node's extra says.
    void StartRun(const MinigameRequest& request) override {
        StartMinigame(request.Description, request.NodeId);
    }
    void Awake() override;

private:
    struct ChessStep {
        ChessFigure* AttackedFigure = nullptr;
        ChessFigure* MovedFigure = nullptr;
        ChessFigurePosition From;
        ChessFigurePosition To;
    };

    void EvaluateFieldSize();
    void PlaceFigures();
    const ChessFigure* GetFigureByCode(int code) const;
    void PlaceFigure(const ChessFigure* sample, std::int32_t column, std::int32_t row);
    engine::Vec2 GetPositionFor(std::int32_t column, std::int32_t row) const;
    void RemoveFigure(std::int32_t column, std::int32_t row);
    void SetKeyWord();
    void Select(ChessFigure* figure);
    void Deselect();
    void ClearKeyWord();
    void ShowCell(std::size_t firstSlot, const ChessFigurePosition& cell);
    void MoveTo(ChessFigure* figure, std::int32_t column, std::int32_t row);
    void CheckWinState();
    void RollbackStep();
    void NegativeEffect_OnEnd();
    void SetBlocking(bool active);
    void Play(engine::AudioSource* sound);

    engine::InstanceOnly<ChessBoard> chessboard{ChessBoard{}};
    engine::InstanceOnly<engine::RectTransform*> figuresContainer{nullptr};
    engine::InstanceOnly<float> battleFieldSize{0.0f};
    engine::InstanceOnly<float> cellSize{0.0f};
    engine::InstanceOnly<ChessFigure*> selected{nullptr};
    engine::InstanceOnly<ChessFigure*> moving{nullptr};
    engine::InstanceOnly<bool> rollingBack{false};
    engine::InstanceOnly<std::vector<engine::Button*>> possibleMoves;
    engine::InstanceOnly<std::vector<MinigameLetterHolder>> keyWordLetters;
    engine::InstanceOnly<engine::GameObject*> keyWordContainer{nullptr};
    engine::InstanceOnly<engine::GameObject*> blocking{nullptr};
    engine::InstanceOnly<engine::Text*> description{nullptr};
    engine::InstanceOnly<NegativeShakingEffect*> loseEffect{nullptr};
    engine::InstanceOnly<ShootUpEffect*> winEffect{nullptr};
    engine::InstanceOnly<std::optional<ChessStep>> step;
    // Every piece object of the current run, captured ones included, and their taps.
    engine::InstanceOnly<std::vector<ChessFigure*>> figures;
    engine::InstanceOnly<std::vector<engine::Subscription>> taps;
    engine::InstanceOnly<std::vector<engine::Subscription>> highlightTaps;
};

}  // namespace game
