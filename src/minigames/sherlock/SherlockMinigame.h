#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "minigames/Minigame.h"
#include "minigames/MinigameLetter.h"

namespace engine {
class AudioSource;
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

class NegativeShakingEffect;
class ShootUpEffect;

// The letter grid: the keyword hidden left to right in one row of a field of random letters,
// under a stencil with one hole per letter. The slots show what the holes uncover while they lie
// on a row; a stencil resting on a row for DetectionTime is judged. The stencil is moved by the
// scene's control; this component builds its frame and holes and watches the first hole.
//
// Parts by path under the root: "CentralPanel/LettersField" (the field letters' parent),
// "CentralPanel/LettersFilter/Container" with "Top", "Bottom", "Left", "Right" (the stencil),
// "CentralPanel/Description", "CentralPanel/Blocking", "Keyword/Container" (the slots); a
// NegativeShakingEffect and a ShootUpEffect among its children.
class SherlockMinigame : public engine::ComponentOf<SherlockMinigame, Minigame> {
public:
    enum class MinigameState : std::int32_t {
        Starting = 0,
        Searching = 1,
        Detecting = 2,
        Checking = 3,
        Completing = 4,
        Failing = 5,
    };

    SherlockMinigame() = default;
    SherlockMinigame(const SherlockMinigame& other) = default;

    std::int32_t Width = 10;
    std::int32_t Height = 10;
    float VerticalPadding = 40.0f;
    float LetterMargin = 2.0f;
    float LetterUncertainty = 2.0f;
    float DetectionTime = 1.0f;
    // Templates: copied for every field letter (its size is a cell's), every slot, every hole
    // (its width is the hole spacing).
    const MinigameLetter* BackgroundLetter = nullptr;
    const MinigameLetter* KeywordLetter = nullptr;
    const engine::GameObject* HoleForLetter = nullptr;
    engine::AudioSource* WrongAnswer = nullptr;
    engine::AudioSource* CorrectAnswer = nullptr;

    // The node tag that starts it.
    static constexpr std::string_view Tag = "M.SHERLOCK";

    // A run: a new field with the keyword in it, new slots and a new stencil. Every run starts
    // clean, a second one in the same visit too.
    void StarForWord(const std::string& word, const std::string& description, std::int32_t id);

    const std::u16string& KeyWord() const { return keyWord.value; }
    MinigameState State() const { return state.value; }
    float DetectTimeLeft() const { return detectTimeLeft.value; }
    // The field letter at [column, row]; null outside the field.
    MinigameLetter* LetterAt(int column, int row) const;
    const std::vector<MinigameLetterHolder>& KeywordLetters() const { return keyWordLetters.value; }
    const std::vector<engine::RectTransform*>& LetterPlaces() const { return letterPlaces.value; }
    engine::RectTransform* StencilContainer() const { return stencilContainer.value; }
    // The first hole's world position less field letter [0, 0]'s, and its bounds for the
    // stencil's control: every hole over the field.
    engine::Vec2 FirstHoleOffset() const;
    engine::Vec2 RealSize() const { return realSize.value; }
    engine::Vec2 MaxFirstHoleOffset() const;
    // The nearest of `count` cells to a position in cells: clamped into the field, halves to
    // the even neighbour.
    static int NearestCell(float cells, int count);
    // Where field letter [column, row] is, in world units.
    engine::Vec2 CellPosition(int column, int row) const;

protected:
    void StartRun(const MinigameRequest& request) override {
        StarForWord(request.Extra, request.Description, request.NodeId);
    }
    void Awake() override;
    void FixedUpdate() override;

private:
    void InitializeField();
    void InitializeKeyWord(const std::string& keyWord);
    void InitializeDescription(const std::string& description);
    void InitializeStencil();
    void CheckWinState();
    void WinEffect_OnEnd();
    void LoseEffect_OnEnd();
    void ClearRun();
    void SetBlocking(bool active);
    int KeywordLength() const { return static_cast<int>(keyWordLetters.value.size()); }

    engine::InstanceOnly<std::u16string> keyWord;
    engine::InstanceOnly<MinigameState> state{MinigameState::Starting};
    // [column * Height + row].
    engine::InstanceOnly<std::vector<MinigameLetter*>> letterField;
    engine::InstanceOnly<std::vector<engine::RectTransform*>> letterPlaces;
    engine::InstanceOnly<engine::GameObject*> lettersFieldContainer{nullptr};
    engine::InstanceOnly<engine::GameObject*> blocking{nullptr};
    engine::InstanceOnly<std::vector<MinigameLetterHolder>> keyWordLetters;
    engine::InstanceOnly<engine::GameObject*> keyWordContainer{nullptr};
    engine::InstanceOnly<engine::RectTransform*> stencilContainer{nullptr};
    // Where the scene put the stencil: every run starts from it, as an even keyword moves it.
    engine::InstanceOnly<engine::Vec2> stencilHome;
    engine::InstanceOnly<engine::Vec2> bottomLeftLetterPosition;
    engine::InstanceOnly<engine::Vec2> realSize;
    engine::InstanceOnly<engine::Vec2> previousPosition;
    engine::InstanceOnly<float> detectTimeLeft{0.5f};
    engine::InstanceOnly<NegativeShakingEffect*> loseEffect{nullptr};
    engine::InstanceOnly<ShootUpEffect*> winEffect{nullptr};
};

}  // namespace game
