#include "quest/MessageUI.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void MessageUI::Awake() {
    FindParts();
}

void MessageUI::FindParts() {
    if (partsFound) {
        return;
    }
    partsFound = true;
    if (engine::GameObject* label = gameObject()->Find("Text")) {
        messageTextComponent = label->GetComponent<engine::Text>();
        messageTextFitter = label->GetComponent<engine::ContentSizeFitter>();
    }
    if (engine::GameObject* strip = gameObject()->Find("Header")) {
        messageHeaderComponent = strip->GetComponent<engine::RectTransform>();
    }
    animator = GetComponent<engine::Animator>();
    showHash = engine::Animator::StringToHash("Show");
}

engine::Text* MessageUI::TextComponent() {
    FindParts();
    return messageTextComponent;
}

engine::RectTransform* MessageUI::Rect() {
    return GetComponent<engine::RectTransform>();
}

engine::Vec2 MessageUI::LabelSize() {
    FindParts();
    auto* label = messageTextComponent ? messageTextComponent->GetComponent<engine::RectTransform>()
                                       : nullptr;
    return label ? label->size() : engine::Vec2{};
}

float MessageUI::Height() {
    engine::RectTransform* rect = Rect();
    return rect ? rect->size().y : 0.0f;
}

void MessageUI::RebuildAll() {
    if (messageHeaderComponent) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(messageHeaderComponent);
    }
    if (messageTextComponent) {
        if (auto* label = messageTextComponent->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        }
    }
    if (engine::RectTransform* own = Rect()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
}

void MessageUI::SetText(const std::string& text) {
    FindParts();
    shownText = text;
    if (messageTextComponent) {
        auto* label = messageTextComponent->GetComponent<engine::RectTransform>();
        // Measure the one-line width first, then wrap at MaxWidth at most.
        if (messageTextFitter) {
            messageTextFitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
        }
        messageTextComponent->SetText(text);
        if (label) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        }
        if (messageTextFitter) {
            messageTextFitter->horizontalFit = engine::ContentSizeFitter::FitMode::Unconstrained;
        }
        if (label) {
            const float width = std::clamp(label->size().x, MinWidth, std::max(MinWidth, MaxWidth));
            label->SetSizeWithCurrentAnchors(engine::Axis::Horizontal, width);
        }
    }
    RebuildAll();
}

void MessageUI::SetText(const std::string& text, engine::Vec2 labelSize) {
    FindParts();
    shownText = text;
    if (messageTextComponent) {
        messageTextComponent->SetText(text);
        if (auto* label = messageTextComponent->GetComponent<engine::RectTransform>()) {
            label->SetSize(labelSize);
        }
    }
    if (messageHeaderComponent) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(messageHeaderComponent);
    }
    if (engine::RectTransform* own = Rect()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
}

void MessageUI::PlayAppearAnimation() {
    FindParts();
    if (animator) {
        animator->SetBool(showHash, true);
    }
}

}  // namespace game
