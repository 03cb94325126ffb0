#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"
#include "minigames/Minigame.h"
#include "minigames/constellation/ConstellationRules.h"

namespace engine {
class AudioSource;
class EventTrigger;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

namespace game {

class Star;
class StarLink;

// The constellation: 17 stars on a night sky and the 18 lines of a hidden figure between them.
// A finger put on a star draws a line from it; reaching a star the figure joins to it completes
// the line and a new one starts there, so a path is drawn in one stroke. Any other star turns
// the line to the wrong colour with a sound; lifting the finger off a right partner drops the
// unfinished line. With every line drawn the stars twinkle for three seconds and the run is won.
//
// Parts by path under the root: "DrawField" (the field, the stars' and lines' parent, its pivot
// at the middle of its bottom edge), its children "Star0" to "Star16" (anchored at its
// bottom-left corner), "DescriptionPanel/Status", "Blocking"; an EventTrigger on the root.
class ConstellationMinigame : public engine::ComponentOf<ConstellationMinigame, Minigame> {
public:
    static constexpr int STARS = ConstellationSolution::STARS;
    static constexpr float WIN_ANIMATION_TIME = 3.0f;
    static constexpr int LINES_LEFT_TEXT = 3409;
    static constexpr int COMPLETE_TEXT = 3412;

    ConstellationMinigame() = default;
    ConstellationMinigame(const ConstellationMinigame& other) = default;

    // Settings.
    engine::AudioSource* WrongLink = nullptr;
    engine::AudioSource* CorrectLink = nullptr;
    engine::AudioSource* WinSound = nullptr;
    const StarLink* Line = nullptr;
    engine::Vec2 StarSize{64.0f, 64.0f};
    engine::Color NormalColor = engine::Color::White();
    engine::Color CorrectColor = engine::Color::White();
    engine::Color WrongColor = engine::Color::White();

    // The node tag that starts it.
    static constexpr std::string_view Tag = "M.CONSTELLATION";

    // A run: every line undrawn, the figure's status shown, the drags taken. A second run in the
    // same visit starts clean too.
    void StarMinigame(std::int32_t nodeID, const std::string& winPhrase);

    void OnBeginDrag(engine::PointerEventData& data);
    void OnDrag(engine::PointerEventData& data);
    void OnEndDrag(engine::PointerEventData& data);

    // The star whose touch rectangle holds a point of the field's frame; -1 for none.
    int GetStarIndexInPoint(engine::Vec2 point) const;
    // A pointer's screen position in the field's frame (its bottom-left corner at the origin).
    engine::Vec2 ConvertScreenPositionToLocalCoordinates(engine::Vec2 position) const;

    const ConstellationSolution& Solution() const { return solution.value; }
    Star* GetStar(int index) const;
    StarLink* ActiveLink() const { return activeLink.value; }
    // The lines drawn in this run, in the order they were completed.
    const std::vector<StarLink*>& DrawnLinks() const { return drawnLinks.value; }
    int ActiveStarIndex() const { return activeStarIndex.value; }
    int LastWrongIndex() const { return lastWrongIndex.value; }
    float WinAnimationTime() const { return winAnimationTime.value; }
    bool IsBlocked() const;

protected:
    // No description: the sky speaks for itself.
    void StartRun(const MinigameRequest& request) override {
        StarMinigame(request.NodeId, request.Extra);
    }
    void Awake() override;
    void FixedUpdate() override;

private:
    void ClearRun();
    void InitializeEvents();
    void UpdateStatus();
    void RunWinAnimation();
    void CreateLink(int index);
    void CompleteLink(int index, int solutionIndex);
    void SetActiveIndex(int index);
    void Play(engine::AudioSource* sound);

    engine::InstanceOnly<engine::RectTransform*> drawField{nullptr};
    engine::InstanceOnly<engine::EventTrigger*> trigger{nullptr};
    engine::InstanceOnly<engine::GameObject*> blocking{nullptr};
    engine::InstanceOnly<engine::Text*> status{nullptr};
    engine::InstanceOnly<std::array<Star*, STARS>> stars{std::array<Star*, STARS>{}};
    engine::InstanceOnly<ConstellationSolution> solution{ConstellationSolution{}};
    engine::InstanceOnly<StarLink*> activeLink{nullptr};
    engine::InstanceOnly<std::vector<StarLink*>> drawnLinks;
    engine::InstanceOnly<int> activeStarIndex{-1};
    engine::InstanceOnly<int> lastWrongIndex{-1};
    engine::InstanceOnly<float> winAnimationTime{-1.0f};
    // The drag handlers of the current run, dropped when the next one starts.
    engine::InstanceOnly<std::vector<engine::Subscription>> dragHandlers;
};

}  // namespace game
