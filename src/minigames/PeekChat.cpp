#include "minigames/PeekChat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "minigames/Minigame.h"
#include "ui/Localizer.h"

namespace game {

namespace {

engine::CanvasGroup* GroupOf(engine::GameObject* object) {
    auto* group = object->GetComponent<engine::CanvasGroup>();
    return group ? group : object->AddComponent<engine::CanvasGroup>();
}

}  // namespace

void PeekChat::Awake() {
    FindParts();
}

void PeekChat::FindParts() {
    if (partsFound.value)
        return;
    partsFound.value = true;
    if (engine::GameObject* text = gameObject()->Find("Text"))
        label.value = text->GetComponent<Localizer>();
    face.value = GetComponent<engine::Image>();
    if (face.value)
        idleColor.value = face.value->color;
    // The panel is the nearest object above with the puzzle on it; the control sits in a strip
    // of it (the header), whose other parts hide with the rest.
    engine::GameObject* strip = gameObject()->parent();
    engine::GameObject* panel = strip;
    while (panel && !panel->GetComponent<Minigame>()) panel = panel->parent();
    if (!strip || !panel)
        return;
    for (engine::GameObject* level : {panel, strip}) {
        if (auto* image = level->GetComponent<engine::Image>())
            backgrounds.value.push_back(image);
        for (engine::GameObject* child : level->children()) {
            if (child != gameObject() && child != strip)
                parts.value.push_back(GroupOf(child));
        }
        if (level == strip)
            break;
    }
}

void PeekChat::SetPeeking(bool on) {
    FindParts();
    if (peeking.value == on)
        return;
    peeking.value = on;
    for (engine::CanvasGroup* group : parts.value) {
        group->alpha = on ? 0.0f : 1.0f;
        group->blocksRaycasts = !on;
    }
    for (engine::Image* image : backgrounds.value) image->SetEnabled(!on);
    if (label.value)
        label.value->SetID(on ? PUZZLE_ID : CHAT_ID);
    if (face.value)
        face.value->color = on ? PeekingColor : idleColor.value;
}

void PeekChat::OnPointerDown(engine::PointerEventData&) {
    pressOpened.value = !peeking.value;
    pressedAt.value = engine::Time::unscaledTime();
    if (pressOpened.value)
        SetPeeking(true);
}

void PeekChat::OnPointerUp(engine::PointerEventData&) {
    const bool held = engine::Time::unscaledTime() - pressedAt.value >= HOLD_SECONDS;
    // A tap opens the peek and the next tap closes it; a hold lasts as long as the finger.
    if (!pressOpened.value || held)
        SetPeeking(false);
    pressOpened.value = false;
}

void PeekChat::OnDisable() {
    // The puzzle closed (won, skipped, left): it comes back whole next time.
    SetPeeking(false);
    pressOpened.value = false;
}

}  // namespace game
