#include "minigames/photo/TornPhotoMinigame.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/photo/TornPhotoPart.h"

namespace game {

void TornPhotoMinigame::Awake() {
    engine::GameObject* root = gameObject();
    blocking.value = root->Find("CentralPanel/Blocking");
    if (engine::GameObject* whole = root->Find("CentralPanel/Completed")) {
        completed.value = whole->GetComponent<engine::Image>();
    }
    if (engine::GameObject* label = root->Find("CentralPanel/Description")) {
        descriptionText.value = label->GetComponent<engine::Text>();
    }
    InitializePhotoParts();
    Hide();
}

void TornPhotoMinigame::InitializePhotoParts() {
    photos.value.clear();
    engine::GameObject* parts = gameObject()->Find("CentralPanel/Parts");
    if (!parts) {
        engine::Log::Error(gameObject()->name + ": the torn photo has no parts panel");
        return;
    }
    for (engine::GameObject* child : parts->children()) {
        if (auto* part = child->GetComponent<TornPhotoPart>()) {
            photos.value.push_back(part);
            Subscribe(part->OnProperPlace, [this] { TornPhotoMinigame_OnProperPlace(); });
        }
    }
    if (completed.value) {
        completed.value->gameObject()->SetActive(false);
    }
}

void TornPhotoMinigame::StartMinigame(const std::string& phrase, const std::string& description,
                                      std::int32_t id) {
    nodeID.value = id;
    winPhrase.value = phrase;
    if (descriptionText.value) {
        descriptionText.value->SetText(description);
    }
    if (blocking.value && blocking.value->activeSelf()) {
        blocking.value->SetActive(false);
    }
    // The quest expects every run to begin incomplete: one left behind in this visit goes.
    isComplete.value = false;
    animationTimeLeft.value = 0.0f;
    holdTimeLeft.value = 0.0f;
    if (completed.value) {
        completed.value->gameObject()->SetActive(false);
        SetCompletedLook(0.0f, 1.0f);
    }
    // Shown first: the pieces wake with the panel, and only awake do they know their parts.
    Show();
    const engine::Rect area = PhotoArea();
    for (TornPhotoPart* part : photos.value) {
        part->Restart(area);
    }
}

engine::Rect TornPhotoMinigame::PhotoArea() const {
    // The pieces' own places, each as big as the piece: where the photograph comes together.
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any = false;
    for (const TornPhotoPart* part : photos.value) {
        const auto* rect = part->GetComponent<engine::RectTransform>();
        if (!rect)
            continue;
        const engine::Vec2 at = part->IsStarted() ? part->ProperPlacePosition() : part->Position();
        const engine::Vec2 half = rect->size() * 0.5f;
        left = any ? std::min(left, at.x - half.x) : at.x - half.x;
        right = any ? std::max(right, at.x + half.x) : at.x + half.x;
        bottom = any ? std::min(bottom, at.y - half.y) : at.y - half.y;
        top = any ? std::max(top, at.y + half.y) : at.y + half.y;
        any = true;
    }
    return {left, bottom, right - left, top - bottom};
}

void TornPhotoMinigame::TornPhotoMinigame_OnProperPlace() {
    // Settled, not only snapped: a piece laid down while another one still flashes would start
    // the photograph early, and start it again when it settles itself.
    const bool all = std::all_of(photos.value.begin(), photos.value.end(),
                                 [](const TornPhotoPart* part) { return part->IsSettled(); });
    if (!all || animationTimeLeft.value > 0.0f || holdTimeLeft.value > 0.0f || isComplete.value) {
        return;
    }
    StartWinAnimation();
    if (WinSound) {
        WinSound->Play();
    }
}

void TornPhotoMinigame::StartWinAnimation() {
    animationTimeLeft.value = animationDuration;
    if (completed.value) {
        completed.value->gameObject()->SetActive(true);
        SetCompletedLook(0.0f, 0.0f);
    }
}

void TornPhotoMinigame::SetCompletedLook(float flash, float alpha) {
    if (completed.value) {
        completed.value->material.SetFloat(TornPhotoPart::FLASH, flash);
        completed.value->color = completed.value->color.WithAlpha(alpha);
    }
}

void TornPhotoMinigame::FixedUpdate() {
    if (holdTimeLeft.value > 0.0f) {
        // The player looks at the whole photograph before the chat comes back.
        holdTimeLeft.value = TornPhotoPart::CountDown(holdTimeLeft.value,
                                                      engine::Time::fixedDeltaTime(), holdDuration);
        if (holdTimeLeft.value <= 0.0f)
            Win();
        return;
    }
    if (animationTimeLeft.value <= 0.0f) {
        return;
    }
    animationTimeLeft.value = TornPhotoPart::CountDown(
        animationTimeLeft.value, engine::Time::fixedDeltaTime(), animationDuration);
    const float q = 1.0f - animationTimeLeft.value / animationDuration;
    if (q > animationRatio) {
        // Past the flash's rise the photograph is wholly there, however the steps fell.
        SetCompletedLook(1.0f - (q - animationRatio) / (1.0f - animationRatio), 1.0f);
    } else {
        // It fades in as the flash rises.
        SetCompletedLook(q / animationRatio, q / animationRatio);
    }
    if (animationTimeLeft.value <= 0.0f) {
        holdTimeLeft.value = holdDuration;
        if (holdDuration <= 0.0f)
            Win();
    }
}

}  // namespace game
