#include "minigames/constellation/StarLink.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "minigames/constellation/ConstellationRules.h"

namespace game {

void StarLink::Awake() {
    FindParts();
}

// Found on first use too: a line may be placed before its object has woken.
void StarLink::FindParts() {
    if (rectTransform.value) {
        return;
    }
    rectTransform.value = GetComponent<engine::RectTransform>();
    image.value = GetComponentInChildren<engine::Image>(true);
    if (rectTransform.value) {
        rectTransform.value->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rectTransform.value->SetPivot({0.0f, 0.5f});
    }
}

void StarLink::SetStartPosition(engine::Vec2 position) {
    FindParts();
    if (rectTransform.value) {
        rectTransform.value->SetAnchoredPosition(position);
    }
}

void StarLink::SetEndPosition(engine::Vec2 end) {
    FindParts();
    if (!rectTransform.value) {
        return;
    }
    const ConstellationGeometry::LinkShape shape =
        ConstellationGeometry::LinkTo(rectTransform.value->anchoredPosition(), end);
    rectTransform.value->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, shape.length);
    transform()->localRotationZ = shape.angle;
}

void StarLink::SetColor(engine::Color color) {
    FindParts();
    if (image.value) {
        image.value->color = color;
    }
}

engine::Color StarLink::GetColor() const {
    return image.value ? image.value->color : engine::Color{};
}

void StarLink::SetThickness(float thickness) {
    FindParts();
    if (rectTransform.value) {
        rectTransform.value->SetSizeWithCurrentAnchors(engine::Axis::Vertical, thickness);
    }
}

void StarLink::StartLinking() {
    SetThickness(DRAWING_THICKNESS);
}

void StarLink::EndLinking() {
    SetThickness(DRAWN_THICKNESS);
}

engine::Vec2 StarLink::StartPosition() const {
    return rectTransform.value ? rectTransform.value->anchoredPosition() : engine::Vec2{};
}

float StarLink::Length() const {
    return rectTransform.value ? rectTransform.value->size().x : 0.0f;
}

float StarLink::Thickness() const {
    return rectTransform.value ? rectTransform.value->size().y : 0.0f;
}

float StarLink::Angle() const {
    return transform()->localRotationZ;
}

}  // namespace game
