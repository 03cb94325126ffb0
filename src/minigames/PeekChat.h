#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class CanvasGroup;
class Image;
}  // namespace engine

namespace game {

class Localizer;

// The puzzle's look back at the chat, for the clue that scrolled past: while the control is held,
// or from one tap to the next, the puzzle's panel lets the chat under it show and take the
// pointer (it scrolls); then the puzzle is back exactly as it was. Everything of the panel but this
// control is hidden: the panel's background, its parts and the header's other parts. The label
// (a Localizer on the child "Text") reads CHAT_ID while the puzzle shows, PUZZLE_ID while peeking.
class PeekChat : public engine::ComponentOf<PeekChat>,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler {
public:
    static constexpr int CHAT_ID = 3963;
    static constexpr int PUZZLE_ID = 3964;
    // A press held longer than this is a hold: letting go ends the peek.
    static constexpr double HOLD_SECONDS = 0.35;

    // The control's own image while peeking: it then sits over the chat's top bar. A setting.
    engine::Color PeekingColor = engine::Color::White();

    PeekChat() = default;

    bool IsPeeking() const { return peeking.value; }
    void SetPeeking(bool on);

    void OnPointerDown(engine::PointerEventData& data) override;
    void OnPointerUp(engine::PointerEventData& data) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void FindParts();

    engine::InstanceOnly<bool> peeking{false};
    // The press that began this peek; a tap leaves it open, a hold closes it on release.
    engine::InstanceOnly<bool> pressOpened{false};
    engine::InstanceOnly<double> pressedAt{0.0};
    engine::InstanceOnly<std::vector<engine::CanvasGroup*>> parts;
    engine::InstanceOnly<std::vector<engine::Image*>> backgrounds;
    engine::InstanceOnly<Localizer*> label{nullptr};
    engine::InstanceOnly<engine::Image*> face{nullptr};
    engine::InstanceOnly<engine::Color> idleColor;
    engine::InstanceOnly<bool> partsFound{false};
};

}  // namespace game
