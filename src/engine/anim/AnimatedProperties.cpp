#include "engine/anim/AnimatedProperties.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine::animated {

Component* FindTarget(GameObject* go, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::AnchoredPosition:
            return go->GetComponent<RectTransform>();
        case AnimatedProperty::Alpha:
            if (auto* group = go->GetComponent<CanvasGroup>()) {
                return group;
            }
            return go->GetComponent<Graphic>();
        case AnimatedProperty::Color:
            return go->GetComponent<Graphic>();
        case AnimatedProperty::Scale:
        case AnimatedProperty::RotationZ:
        case AnimatedProperty::Active:
            return nullptr;
    }
    return nullptr;
}

bool NeedsComponent(AnimatedProperty property) {
    return property == AnimatedProperty::AnchoredPosition || property == AnimatedProperty::Alpha ||
           property == AnimatedProperty::Color;
}

AnimatedValue Read(GameObject* go, Component* c, AnimatedProperty property) {
    switch (property) {
        case AnimatedProperty::AnchoredPosition: {
            const Vec2 p = static_cast<RectTransform*>(c)->anchoredPosition();
            return {p.x, p.y, 0.0f, 0.0f};
        }
        case AnimatedProperty::Scale: {
            const Vec3 s = go->transform()->localScale;
            return {s.x, s.y, s.z, 0.0f};
        }
        case AnimatedProperty::RotationZ:
            return {go->transform()->localRotationZ};
        case AnimatedProperty::Alpha:
            if (auto* group = c->As<CanvasGroup>()) {
                return {group->alpha};
            }
            return {static_cast<Graphic*>(c)->color.a};
        case AnimatedProperty::Color: {
            const Color k = static_cast<Graphic*>(c)->color;
            return {k.r, k.g, k.b, k.a};
        }
        case AnimatedProperty::Active:
            return {go->activeSelf() ? 1.0f : 0.0f};
    }
    return {};
}

void Write(GameObject* go, Component* c, AnimatedProperty property, const AnimatedValue& v) {
    switch (property) {
        case AnimatedProperty::AnchoredPosition:
            static_cast<RectTransform*>(c)->SetAnchoredPosition({v[0], v[1]});
            break;
        case AnimatedProperty::Scale:
            // Less motion: windows and bubbles no longer swing in, they only fade; a scale that
            // hides something still applies.
            if (Announcer::ReducedMotion() && v[0] != 0.0f && v[1] != 0.0f)
                break;
            go->transform()->localScale = {v[0], v[1], v[2]};
            break;
        case AnimatedProperty::RotationZ:
            go->transform()->localRotationZ = v[0];
            break;
        case AnimatedProperty::Alpha:
            if (auto* group = c->As<CanvasGroup>()) {
                group->alpha = v[0];
            } else {
                static_cast<Graphic*>(c)->color.a = v[0];
            }
            break;
        case AnimatedProperty::Color:
            static_cast<Graphic*>(c)->color = {v[0], v[1], v[2], v[3]};
            break;
        case AnimatedProperty::Active: {
            const bool active = v[0] >= 0.5f;
            if (go->activeSelf() != active) {
                go->SetActive(active);
            }
            break;
        }
    }
}

AnimatedValue Blend(const AnimatedValue& a, const AnimatedValue& b, float t) {
    AnimatedValue out{};
    for (std::size_t k = 0; k < out.size(); ++k) {
        out[k] = LerpUnclamped(a[k], b[k], t);
    }
    return out;
}

}  // namespace engine::animated
