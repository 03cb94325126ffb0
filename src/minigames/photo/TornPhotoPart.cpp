#include "minigames/photo/TornPhotoPart.h"

#include <algorithm>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Device.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace game {

namespace {

constexpr int kScatterDraws = 24;

// Bounds for a centre that keeps `inner` wholly inside `outer`; the middle when it cannot fit.
float ClampInside(float value, float inner, float outer) {
    const float most = (outer - inner) / 2.0f;
    return most < 0.0f ? 0.0f : std::clamp(value, -most, most);
}

}  // namespace

void TornPhotoPart::Awake() {
    rectTransform.value = GetComponent<engine::RectTransform>();
    parentTransform.value = rectTransform.value ? rectTransform.value->parentRect() : nullptr;
    image.value = GetComponent<engine::Image>();
    trigger.value = GetComponent<engine::EventTrigger>();
}

void TornPhotoPart::Start() {
    if (!started.value) {
        FirstStart();
    }
}

void TornPhotoPart::FirstStart() {
    started.value = true;
    isOnProperPlace.value = false;
    properPlace.value = Position();
    if (image.value) {
        image.value->alphaHitTestMinimumThreshold = VISIBLE_ALPHA;
    }
    InitializeEvents();
    SetRandomPosition();
}

void TornPhotoPart::Restart(const engine::Rect& photoArea) {
    avoid.value = photoArea;
    if (!started.value) {
        FirstStart();
        return;
    }
    isOnProperPlace.value = false;
    flashTimeLeft.value = 0.0f;
    SetFlash(0.0f);
    InitializeEvents();
    SetRandomPosition();
}

engine::Vec2 TornPhotoPart::Position() const {
    return rectTransform.value ? rectTransform.value->anchoredPosition() : engine::Vec2{};
}

void TornPhotoPart::InitializeEvents() {
    ClearEvents();
    if (!trigger.value) {
        return;
    }
    hooks.value.push_back(
        trigger.value->onDrag.Subscribe([this](engine::PointerEventData& d) { OnDrag(d); }));
    hooks.value.push_back(trigger.value->onBeginDrag.Subscribe(
        [this](engine::PointerEventData& d) { OnBeginDrag(d); }));
    hooks.value.push_back(
        trigger.value->onEndDrag.Subscribe([this](engine::PointerEventData& d) { OnEndDrag(d); }));
}

void TornPhotoPart::ClearEvents() {
    hooks.value.clear();
}

void TornPhotoPart::SetRandomPosition() {
    if (!parentTransform.value) {
        return;
    }
    const engine::Vec2 panel = parentTransform.value->size();
    std::uniform_real_distribution<float> x(-0.5f * panel.x, 0.5f * panel.x);
    std::uniform_real_distribution<float> y(-0.5f * panel.y, 0.5f * panel.y);
    std::mt19937& random = engine::Device::Random();
    const engine::Vec3 scale = transform()->localScale;
    const engine::Vec2 size = rectTransform.value->size();
    const engine::Vec2 piece{size.x * scale.x, size.y * scale.y};
    // A few draws for a place off the photograph's; the table may have no room left.
    for (int attempt = 0; attempt < kScatterDraws; ++attempt) {
        const float px = x(random);
        SetPosition({px, y(random)});
        const engine::Vec2 at = Position();
        const engine::Rect rect{at.x - piece.x / 2, at.y - piece.y / 2, piece.x, piece.y};
        if (!avoid.value.Overlaps(rect))
            return;
    }
}

void TornPhotoPart::SetPosition(engine::Vec2 newPosition) {
    SetPosition(newPosition, {});
}

void TornPhotoPart::SetPosition(engine::Vec2 newPosition, engine::Vec2 offset) {
    if (!rectTransform.value || !parentTransform.value) {
        return;
    }
    const engine::Vec3 scale = transform()->localScale;
    const engine::Vec2 size = rectTransform.value->size();
    const engine::Vec2 panel = parentTransform.value->size();
    rectTransform.value->SetAnchoredPosition(
        {ClampInside(newPosition.x - offset.x, size.x * scale.x, panel.x),
         ClampInside(newPosition.y - offset.y, size.y * scale.y, panel.y)});
}

bool TornPhotoPart::IsCloseToProperPlace() const {
    return (Position() - properPlace.value).Magnitude() <= PROPER_PLACE_TOLERANCE;
}

float TornPhotoPart::ReleaseSnapRadius() const {
    if (!rectTransform.value)
        return PROPER_PLACE_TOLERANCE;
    const engine::Vec2 size = rectTransform.value->size();
    return std::max(PROPER_PLACE_TOLERANCE, RELEASE_SNAP_SHARE * std::max(size.x, size.y));
}

void TornPhotoPart::MoveToForeground() {
    gameObject()->SetAsLastSibling();
}

void TornPhotoPart::MoveToBackground() {
    gameObject()->SetAsFirstSibling();
}

engine::Vec2 TornPhotoPart::ConvertScreenPositionToLocalCoordinates(
    const engine::RectTransform* rect, engine::Vec2 position) {
    engine::Vec2 local;
    engine::ScreenPointToLocalPoint(rect, position, &local);
    return local;
}

void TornPhotoPart::OnBeginDrag(engine::PointerEventData& data) {
    // Held where the press began: a drag begins only past a threshold, and grabbing the piece
    // there would leave it that far behind the pointer for the whole drag.
    const engine::Vec3 scale = transform()->localScale;
    const engine::Vec2 inside =
        ConvertScreenPositionToLocalCoordinates(rectTransform.value, data.pressPosition);
    clickedPointInsidePart.value = engine::Vec2{inside.x * scale.x, inside.y * scale.y};
    MoveToForeground();
    if (BeginDragSound) {
        BeginDragSound->Play();
    }
    // A piece already lying at its place goes in as soon as it is moved at all.
    if (!isOnProperPlace.value && IsCloseToProperPlace())
        Snap();
}

void TornPhotoPart::OnDrag(engine::PointerEventData& data) {
    SetPosition(ConvertScreenPositionToLocalCoordinates(parentTransform.value, data.position),
                clickedPointInsidePart.value);
    if (IsCloseToProperPlace())
        Snap();
}

void TornPhotoPart::OnEndDrag(engine::PointerEventData&) {
    if (isOnProperPlace.value)
        return;
    // Let go near its place, the piece goes there: a finger cannot aim to five units.
    if ((Position() - properPlace.value).Magnitude() <= ReleaseSnapRadius())
        Snap();
}

void TornPhotoPart::Snap() {
    isOnProperPlace.value = true;
    flashTimeLeft.value = flashTimeDuration;
    if (ProperPlace) {
        ProperPlace->Play();
    }
    SetPosition(properPlace.value);
    // The finger may still be down: it moves the piece no more.
    ClearEvents();
}

void TornPhotoPart::SetFlash(float amount) {
    if (image.value) {
        image.value->material.SetFloat(FLASH, amount);
    }
}

float TornPhotoPart::CountDown(float left, float step, float duration) {
    const float next = std::clamp(left - step, 0.0f, duration);
    return next < 1e-4f ? 0.0f : next;
}

void TornPhotoPart::FixedUpdate() {
    if (!isOnProperPlace.value || flashTimeLeft.value <= 0.0f) {
        return;
    }
    flashTimeLeft.value =
        CountDown(flashTimeLeft.value, engine::Time::fixedDeltaTime(), flashTimeDuration);
    SetFlash(flashTimeLeft.value / flashTimeDuration);
    if (flashTimeLeft.value <= 0.0f) {
        // Under the loose pieces, which are scattered off the photograph's place: a loose piece
        // covers a placed one only where the player lays it.
        MoveToBackground();
        OnProperPlace.Invoke();
    }
}

}  // namespace game
