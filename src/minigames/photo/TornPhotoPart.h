#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {
class AudioSource;
class EventTrigger;
class Image;
class RectTransform;
}  // namespace engine

namespace game {

// One piece of the torn photo, an image inside the parts panel laid out at its own place. Once
// started it is scattered over the panel; dragged within PROPER_PLACE_TOLERANCE of its place, or
// let go within RELEASE_SNAP_SHARE of its size from it (a radius a finger can hit), it snaps
// there, flashes for flashTimeDuration, no longer moves, and settles behind the loose pieces
// (OnProperPlace). Only its visible pixels catch the finger.
class TornPhotoPart : public engine::ComponentOf<TornPhotoPart> {
public:
    static constexpr float PROPER_PLACE_TOLERANCE = 5.0f;
    // Let go this share of the piece's size from its place, it snaps there. A piece only ever
    // snaps to its own place, so a generous radius makes no wrong photo; a tenth proved too
    // tight to find by eye against the faint ghost, torn edges and all, and a piece left a few
    // pixels off looked placed while the photo stayed unfinished.
    static constexpr float RELEASE_SNAP_SHARE = 0.2f;
    // Taps on pixels less opaque than this go to whatever lies below.
    static constexpr float VISIBLE_ALPHA = 0.1f;
    static constexpr const char* FLASH = "_FlashAmount";

    TornPhotoPart() = default;
    TornPhotoPart(const TornPhotoPart& other) = default;

    engine::Event<> OnProperPlace;
    engine::AudioSource* BeginDragSound = nullptr;
    engine::AudioSource* ProperPlace = nullptr;

    bool IsOnProperPlace() const { return isOnProperPlace.value; }
    // In its place with its flash over: behind the loose pieces.
    bool IsSettled() const { return isOnProperPlace.value && flashTimeLeft.value <= 0.0f; }
    // Its own place in the panel, as laid out; valid once started.
    engine::Vec2 ProperPlacePosition() const { return properPlace.value; }
    engine::Vec2 Position() const;
    float FlashTimeLeft() const { return flashTimeLeft.value; }
    float FlashTimeDuration() const { return flashTimeDuration; }
    bool IsStarted() const { return started.value; }

    bool IsCloseToProperPlace() const;
    // How far from its place a piece let go still snaps: a tenth of its size, at least the
    // tolerance of a drag.
    float ReleaseSnapRadius() const;
    // The piece's position becomes newPosition less offset, kept wholly inside the panel.
    void SetPosition(engine::Vec2 newPosition);
    void SetPosition(engine::Vec2 newPosition, engine::Vec2 offset);
    void MoveToForeground();
    void MoveToBackground();

    void OnBeginDrag(engine::PointerEventData& data);
    void OnDrag(engine::PointerEventData& data);
    void OnEndDrag(engine::PointerEventData& data);

    // A timer's time left after one fixed step, within 0..duration. Float steps do not add up
    // exactly: a remainder under a tenth of a millisecond is none, so that a second is 50 steps of
    // 0.02.
    static float CountDown(float left, float step, float duration);

    // A run begins: the first one starts the piece (if the engine has not yet), a later one puts
    // it back loose, unlit and draggable, scattered anew. Scattered off `photoArea` (the
    // photograph's place, in the panel's frame) where the table leaves room, so that no loose
    // piece hides the pieces laid on their places.
    void Restart(const engine::Rect& photoArea);

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;

private:
    void FirstStart();
    void InitializeEvents();
    void ClearEvents();
    void SetRandomPosition();
    void SetFlash(float amount);
    void Snap();
    static engine::Vec2 ConvertScreenPositionToLocalCoordinates(const engine::RectTransform* rect,
                                                                engine::Vec2 position);

    float flashTimeDuration = 1.0f;

    engine::InstanceOnly<bool> isOnProperPlace{false};
    engine::InstanceOnly<bool> started{false};
    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<engine::RectTransform*> parentTransform{nullptr};
    engine::InstanceOnly<engine::Image*> image{nullptr};
    engine::InstanceOnly<engine::EventTrigger*> trigger{nullptr};
    engine::InstanceOnly<std::vector<engine::Subscription>> hooks;
    engine::InstanceOnly<engine::Vec2> properPlace;
    engine::InstanceOnly<engine::Vec2> clickedPointInsidePart;
    engine::InstanceOnly<float> flashTimeLeft{0.0f};
    engine::InstanceOnly<engine::Rect> avoid;
};

}  // namespace game
