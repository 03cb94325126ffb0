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
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    if (engine::GameObject* label = gameObject()->Find("Text")) {
        messageTextComponent.value = label->GetComponent<engine::Text>();
        messageTextFitter.value = label->GetComponent<engine::ContentSizeFitter>();
    }
    if (engine::GameObject* strip = gameObject()->Find("Header")) {
        messageHeaderComponent.value = strip->GetComponent<engine::RectTransform>();
    }
    animator.value = GetComponent<engine::Animator>();
    showHash.value = engine::Animator::StringToHash("Show");
}

engine::Text* MessageUI::TextComponent() {
    FindParts();
    return messageTextComponent.value;
}

engine::RectTransform* MessageUI::Rect() {
    return GetComponent<engine::RectTransform>();
}

engine::Vec2 MessageUI::LabelSize() {
    FindParts();
    auto* label = messageTextComponent.value
                      ? messageTextComponent.value->GetComponent<engine::RectTransform>()
                      : nullptr;
    return label ? label->size() : engine::Vec2{};
}

float MessageUI::Height() {
    engine::RectTransform* rect = Rect();
    return rect ? rect->size().y : 0.0f;
}

void MessageUI::RebuildAll() {
    if (messageHeaderComponent.value) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(messageHeaderComponent.value);
    }
    if (messageTextComponent.value) {
        if (auto* label = messageTextComponent.value->GetComponent<engine::RectTransform>()) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        }
    }
    if (engine::RectTransform* own = Rect()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
}

void MessageUI::SetText(const std::string& text) {
    FindParts();
    shownText.value = text;
    if (messageTextComponent.value) {
        auto* label = messageTextComponent.value->GetComponent<engine::RectTransform>();
        // Measure the one-line width first, then wrap at MaxWidth at most.
        if (messageTextFitter.value) {
            messageTextFitter.value->horizontalFit =
                engine::ContentSizeFitter::FitMode::PreferredSize;
        }
        messageTextComponent.value->SetText(text);
        if (label) {
            engine::LayoutRebuilder::ForceRebuildLayoutImmediate(label);
        }
        if (messageTextFitter.value) {
            messageTextFitter.value->horizontalFit =
                engine::ContentSizeFitter::FitMode::Unconstrained;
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
    shownText.value = text;
    if (messageTextComponent.value) {
        messageTextComponent.value->SetText(text);
        if (auto* label = messageTextComponent.value->GetComponent<engine::RectTransform>()) {
            label->SetSize(labelSize);
        }
    }
    if (messageHeaderComponent.value) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(messageHeaderComponent.value);
    }
    if (engine::RectTransform* own = Rect()) {
        engine::LayoutRebuilder::ForceRebuildLayoutImmediate(own);
    }
}

void MessageUI::PlayAppearAnimation() {
    FindParts();
    if (animator.value) {
        animator.value->SetBool(showHash.value, true);
    }
}

}  // namespace game
