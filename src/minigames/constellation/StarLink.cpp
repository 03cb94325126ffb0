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
    if (rectTransform) {
        return;
    }
    rectTransform = GetComponent<engine::RectTransform>();
    image = GetComponentInChildren<engine::Image>(true);
    if (rectTransform) {
        rectTransform->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rectTransform->SetPivot({0.0f, 0.5f});
    }
}

void StarLink::SetStartPosition(engine::Vec2 position) {
    FindParts();
    if (rectTransform) {
        rectTransform->SetAnchoredPosition(position);
    }
}

void StarLink::SetEndPosition(engine::Vec2 end) {
    FindParts();
    if (!rectTransform) {
        return;
    }
    const ConstellationGeometry::LinkShape shape =
        ConstellationGeometry::LinkTo(rectTransform->anchoredPosition(), end);
    rectTransform->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, shape.length);
    transform()->localRotationZ = shape.angle;
}

void StarLink::SetColor(engine::Color color) {
    FindParts();
    if (image) {
        image->color = color;
    }
}

engine::Color StarLink::GetColor() const {
    return image ? image->color : engine::Color{};
}

void StarLink::SetThickness(float thickness) {
    FindParts();
    if (rectTransform) {
        rectTransform->SetSizeWithCurrentAnchors(engine::Axis::Vertical, thickness);
    }
}

void StarLink::StartLinking() {
    SetThickness(DRAWING_THICKNESS);
}

void StarLink::EndLinking() {
    SetThickness(DRAWN_THICKNESS);
}

engine::Vec2 StarLink::StartPosition() const {
    return rectTransform ? rectTransform->anchoredPosition() : engine::Vec2{};
}

float StarLink::Length() const {
    return rectTransform ? rectTransform->size().x : 0.0f;
}

float StarLink::Thickness() const {
    return rectTransform ? rectTransform->size().y : 0.0f;
}

float StarLink::Angle() const {
    return transform()->localRotationZ;
}

}  // namespace game
