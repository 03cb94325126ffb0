#include "minigames/constellation/ConstellationMinigame.h"

#include <random>

#include "app/GameApplication.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Text.h"
#include "minigames/constellation/Star.h"
#include "minigames/constellation/StarLink.h"
#include "story/StringsProject.h"

namespace game {

namespace {

std::string Str(int id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

float Uniform(float low, float high) {
    std::uniform_real_distribution<float> pick(low, high);
    return pick(engine::Device::Random());
}

}  // namespace

void ConstellationMinigame::Awake() {
    engine::GameObject* root = gameObject();
    if (engine::GameObject* field = root->Find("DrawField")) {
        drawField.value = field->GetComponent<engine::RectTransform>();
        for (int i = 0; i < STARS; ++i) {
            engine::GameObject* star = field->Find("Star" + std::to_string(i));
            stars.value[static_cast<std::size_t>(i)] = star ? star->GetComponent<Star>() : nullptr;
        }
    }
    if (engine::GameObject* label = root->Find("DescriptionPanel/Status")) {
        status.value = label->GetComponent<engine::Text>();
    }
    blocking.value = root->Find("Blocking");
    trigger.value = root->GetComponent<engine::EventTrigger>();
    for (Star* star : stars.value) {
        if (!star) {
            engine::Log::Error(root->name + ": the star field misses one of its 17 stars");
            break;
        }
    }
    if (!drawField.value || !trigger.value) {
        engine::Log::Error(root->name + ": the constellation misses its field or drag hooks");
    }
    Hide();
}

// What a run before this one in the same visit left: its lines, its done marks, a twinkle, its
// handlers (a second set would draw every line twice).
void ConstellationMinigame::ClearRun() {
    dragHandlers.value.clear();
    auto drop = [](StarLink* link) {
        link->gameObject()->SetActive(false);
        engine::Destroy(link->gameObject());
    };
    for (StarLink* link : drawnLinks.value) {
        drop(link);
    }
    drawnLinks.value.clear();
    if (activeLink.value) {
        drop(activeLink.value);
        activeLink.value = nullptr;
    }
    for (Star* star : stars.value) {
        if (star) {
            star->ResetBlink();
        }
    }
    solution.value.Reset();
    activeStarIndex.value = -1;
    lastWrongIndex.value = -1;
    winAnimationTime.value = -1.0f;
    isComplete.value = false;
}

void ConstellationMinigame::StarMinigame(std::int32_t id, const std::string& phrase) {
    ClearRun();
    nodeID.value = id;
    winPhrase.value = phrase;
    InitializeEvents();
    UpdateStatus();
    if (blocking.value) {
        blocking.value->SetActive(false);
    }
    Show();
}

void ConstellationMinigame::InitializeEvents() {
    if (!trigger.value) {
        return;
    }
    dragHandlers.value.push_back(
        trigger.value->onDrag.Subscribe([this](engine::PointerEventData& data) { OnDrag(data); }));
    dragHandlers.value.push_back(trigger.value->onBeginDrag.Subscribe(
        [this](engine::PointerEventData& data) { OnBeginDrag(data); }));
    dragHandlers.value.push_back(trigger.value->onEndDrag.Subscribe(
        [this](engine::PointerEventData& data) { OnEndDrag(data); }));
}

bool ConstellationMinigame::IsBlocked() const {
    return blocking.value && blocking.value->activeInHierarchy();
}

Star* ConstellationMinigame::GetStar(int index) const {
    if (index < 0 || index >= STARS) {
        return nullptr;
    }
    return stars.value[static_cast<std::size_t>(index)];
}

engine::Vec2 ConstellationMinigame::ConvertScreenPositionToLocalCoordinates(
    engine::Vec2 position) const {
    engine::Vec2 local;
    if (!drawField.value || !engine::ScreenPointToLocalPoint(drawField.value, position, &local)) {
        return local;
    }
    return {local.x + drawField.value->size().x / 2.0f, local.y};
}

int ConstellationMinigame::GetStarIndexInPoint(engine::Vec2 point) const {
    std::array<engine::Vec2, STARS> positions;
    for (int i = 0; i < STARS; ++i) {
        const Star* star = GetStar(i);
        // A missing star sits where no pointer reaches.
        positions[static_cast<std::size_t>(i)] =
            star ? star->GetPosition() : engine::Vec2{-1e9f, -1e9f};
    }
    return ConstellationGeometry::GetStarIndexInPoint(positions, StarSize, point);
}

// ---- The stroke -------------------------------------------------------------------------------

void ConstellationMinigame::OnBeginDrag(engine::PointerEventData& data) {
    // The overlay holds the figure still while it twinkles.
    if (IsBlocked() || activeLink.value) {
        return;
    }
    // The star pressed, not the one under the pointer once it has passed the drag threshold.
    const int s = GetStarIndexInPoint(ConvertScreenPositionToLocalCoordinates(data.pressPosition));
    if (s == -1) {
        return;
    }
    Play(CorrectLink);
    CreateLink(s);
}

void ConstellationMinigame::OnDrag(engine::PointerEventData& data) {
    if (!activeLink.value) {
        return;
    }
    const engine::Vec2 point = ConvertScreenPositionToLocalCoordinates(data.position);
    const int s = GetStarIndexInPoint(point);
    const int p = solution.value.GetSolutionIndex(activeLink.value->StartIndex, s);
    if (s == -1) {
        activeLink.value->SetColor(NormalColor);
        activeLink.value->SetEndPosition(point);
        lastWrongIndex.value = -1;
    } else if (p == -1) {
        activeLink.value->SetColor(WrongColor);
        if (s != lastWrongIndex.value && s != activeLink.value->StartIndex) {
            Play(WrongLink);
            lastWrongIndex.value = s;
        }
        activeLink.value->SetEndPosition(GetStar(s)->GetPosition());
    } else {
        CompleteLink(s, p);
        if (solution.value.AllDone()) {
            // The figure is whole: no new line hangs from the finger over the twinkle.
            SetActiveIndex(-1);
            return;
        }
        CreateLink(s);
        lastWrongIndex.value = -1;
        activeLink.value->SetEndPosition(GetStar(s)->GetPosition());
    }
    SetActiveIndex(s);
}

void ConstellationMinigame::OnEndDrag(engine::PointerEventData& data) {
    if (!activeLink.value) {
        return;
    }
    const int s = GetStarIndexInPoint(ConvertScreenPositionToLocalCoordinates(data.position));
    const int p = solution.value.GetSolutionIndex(activeLink.value->StartIndex, s);
    const int start = activeLink.value->StartIndex;
    if (p == -1) {
        activeLink.value->gameObject()->SetActive(false);
        engine::Destroy(activeLink.value->gameObject());
    } else {
        CompleteLink(s, p);
    }
    if (Star* star = GetStar(start)) {
        star->Deselect();
    }
    SetActiveIndex(-1);
    activeLink.value = nullptr;
}

void ConstellationMinigame::CreateLink(int index) {
    Star* star = GetStar(index);
    if (!Line || !drawField.value || !star) {
        return;
    }
    StarLink* link = engine::Instantiate(Line, drawField.value->gameObject());
    if (!link) {
        return;
    }
    link->gameObject()->name = "StarLink";
    link->gameObject()->SetActive(true);
    activeLink.value = link;
    link->SetStartPosition(star->GetPosition());
    link->StartIndex = index;
    link->SetColor(NormalColor);
    link->StartLinking();
    // Over the sky, under the stars.
    link->gameObject()->SetSiblingIndex(1);
    star->Select();
}

void ConstellationMinigame::CompleteLink(int index, int solutionIndex) {
    StarLink* link = activeLink.value;
    solution.value.MarkDone(solutionIndex);
    link->SetColor(CorrectColor);
    link->SetEndPosition(GetStar(index)->GetPosition());
    link->EndLinking();
    if (Star* start = GetStar(link->StartIndex)) {
        start->Deselect();
    }
    GetStar(index)->Deselect();
    drawnLinks.value.push_back(link);
    // The line stays on the field; the next one, if any, is a new object.
    activeLink.value = nullptr;
    UpdateStatus();
    Play(CorrectLink);
}

void ConstellationMinigame::SetActiveIndex(int index) {
    if (activeStarIndex.value != -1 && activeStarIndex.value != index) {
        if (Star* star = GetStar(activeStarIndex.value)) {
            star->Deselect();
        }
    }
    activeStarIndex.value = index;
    if (Star* star = GetStar(index)) {
        star->Select();
    }
}

// ---- Status and win ---------------------------------------------------------------------------

void ConstellationMinigame::UpdateStatus() {
    const int done = solution.value.DoneCount();
    const bool complete = done == ConstellationSolution::LINES;
    if (status.value) {
        status.value->SetText(complete ? Str(COMPLETE_TEXT)
                                       : Str(LINES_LEFT_TEXT) +
                                             std::to_string(ConstellationSolution::LINES - done));
    }
    if (complete) {
        RunWinAnimation();
    }
}

void ConstellationMinigame::RunWinAnimation() {
    for (Star* star : stars.value) {
        if (star) {
            const float delay = Uniform(0.5f, 3.0f);
            const float time = Uniform(0.3f, 1.5f);
            star->Blink(delay, time, Uniform(1.0f, 2.5f));
        }
    }
    Play(WinSound);
    if (blocking.value) {
        blocking.value->SetActive(true);
    }
    winAnimationTime.value = WIN_ANIMATION_TIME;
}

void ConstellationMinigame::FixedUpdate() {
    if (winAnimationTime.value <= 0.0f) {
        return;
    }
    winAnimationTime.value = winAnimationTime.value - engine::Time::fixedDeltaTime();
    if (winAnimationTime.value <= 0.0f) {
        Win();
    }
}

void ConstellationMinigame::Play(engine::AudioSource* sound) {
    if (sound) {
        sound->Play();
    }
}

}  // namespace game
