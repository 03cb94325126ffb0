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
        drawField = field->GetComponent<engine::RectTransform>();
        for (int i = 0; i < STARS; ++i) {
            engine::GameObject* star = field->Find("Star" + std::to_string(i));
            stars.value[static_cast<std::size_t>(i)] = star ? star->GetComponent<Star>() : nullptr;
        }
    }
    if (engine::GameObject* label = root->Find("DescriptionPanel/Status")) {
        status = label->GetComponent<engine::Text>();
    }
    blocking = root->Find("Blocking");
    trigger = root->GetComponent<engine::EventTrigger>();
    for (Star* star : stars.value) {
        if (!star) {
            engine::Log::Error(root->name + ": the star field misses one of its 17 stars");
            break;
        }
    }
    if (!drawField || !trigger) {
        engine::Log::Error(root->name + ": the constellation misses its field or drag hooks");
    }
    Hide();
}

// What a run before this one in the same visit left: its lines, its done marks, a twinkle, its
// handlers (a second set would draw every line twice).
void ConstellationMinigame::ClearRun() {
    dragHandlers->clear();
    auto drop = [](StarLink* link) {
        link->gameObject()->SetActive(false);
        engine::Destroy(link->gameObject());
    };
    for (StarLink* link : drawnLinks.value) {
        drop(link);
    }
    drawnLinks->clear();
    if (activeLink) {
        drop(activeLink);
        activeLink = nullptr;
    }
    for (Star* star : stars.value) {
        if (star) {
            star->ResetBlink();
        }
    }
    solution->Reset();
    activeStarIndex = -1;
    lastWrongIndex = -1;
    winAnimationTime = -1.0f;
    isComplete = false;
}

void ConstellationMinigame::StarMinigame(std::int32_t id, const std::string& phrase) {
    ClearRun();
    nodeID = id;
    winPhrase = phrase;
    InitializeEvents();
    UpdateStatus();
    if (blocking) {
        blocking->SetActive(false);
    }
    Show();
}

void ConstellationMinigame::InitializeEvents() {
    if (!trigger) {
        return;
    }
    dragHandlers->push_back(
        trigger->onDrag.Subscribe([this](engine::PointerEventData& data) { OnDrag(data); }));
    dragHandlers->push_back(trigger->onBeginDrag.Subscribe(
        [this](engine::PointerEventData& data) { OnBeginDrag(data); }));
    dragHandlers->push_back(
        trigger->onEndDrag.Subscribe([this](engine::PointerEventData& data) { OnEndDrag(data); }));
}

bool ConstellationMinigame::IsBlocked() const {
    return blocking && blocking->activeInHierarchy();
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
    if (!drawField || !engine::ScreenPointToLocalPoint(drawField, position, &local)) {
        return local;
    }
    return {local.x + drawField->size().x / 2.0f, local.y};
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
    if (IsBlocked() || activeLink) {
        return;
    }
    const int s = GetStarIndexInPoint(ConvertScreenPositionToLocalCoordinates(data.position));
    if (s == -1) {
        return;
    }
    Play(CorrectLink);
    CreateLink(s);
}

void ConstellationMinigame::OnDrag(engine::PointerEventData& data) {
    if (!activeLink) {
        return;
    }
    const engine::Vec2 point = ConvertScreenPositionToLocalCoordinates(data.position);
    const int s = GetStarIndexInPoint(point);
    const int p = solution->GetSolutionIndex(activeLink->StartIndex, s);
    if (s == -1) {
        activeLink->SetColor(NormalColor);
        activeLink->SetEndPosition(point);
        lastWrongIndex = -1;
    } else if (p == -1) {
        activeLink->SetColor(WrongColor);
        if (s != lastWrongIndex && s != activeLink->StartIndex) {
            Play(WrongLink);
            lastWrongIndex = s;
        }
        activeLink->SetEndPosition(GetStar(s)->GetPosition());
    } else {
        CompleteLink(s, p);
        if (solution->AllDone()) {
            // The figure is whole: no new line hangs from the finger over the twinkle.
            SetActiveIndex(-1);
            return;
        }
        CreateLink(s);
        lastWrongIndex = -1;
        activeLink->SetEndPosition(GetStar(s)->GetPosition());
    }
    SetActiveIndex(s);
}

void ConstellationMinigame::OnEndDrag(engine::PointerEventData& data) {
    if (!activeLink) {
        return;
    }
    const int s = GetStarIndexInPoint(ConvertScreenPositionToLocalCoordinates(data.position));
    const int p = solution->GetSolutionIndex(activeLink->StartIndex, s);
    const int start = activeLink->StartIndex;
    if (p == -1) {
        activeLink->gameObject()->SetActive(false);
        engine::Destroy(activeLink->gameObject());
    } else {
        CompleteLink(s, p);
    }
    if (Star* star = GetStar(start)) {
        star->Deselect();
    }
    SetActiveIndex(-1);
    activeLink = nullptr;
}

void ConstellationMinigame::CreateLink(int index) {
    Star* star = GetStar(index);
    if (!Line || !drawField || !star) {
        return;
    }
    StarLink* link = engine::Instantiate(Line, drawField->gameObject());
    if (!link) {
        return;
    }
    link->gameObject()->name = "StarLink";
    link->gameObject()->SetActive(true);
    activeLink = link;
    link->SetStartPosition(star->GetPosition());
    link->StartIndex = index;
    link->SetColor(NormalColor);
    link->StartLinking();
    // Over the sky, under the stars.
    link->gameObject()->SetSiblingIndex(1);
    star->Select();
}

void ConstellationMinigame::CompleteLink(int index, int solutionIndex) {
    StarLink* link = activeLink;
    solution->MarkDone(solutionIndex);
    link->SetColor(CorrectColor);
    link->SetEndPosition(GetStar(index)->GetPosition());
    link->EndLinking();
    if (Star* start = GetStar(link->StartIndex)) {
        start->Deselect();
    }
    GetStar(index)->Deselect();
    drawnLinks->push_back(link);
    // The line stays on the field; the next one, if any, is a new object.
    activeLink = nullptr;
    UpdateStatus();
    Play(CorrectLink);
}

void ConstellationMinigame::SetActiveIndex(int index) {
    if (activeStarIndex != -1 && activeStarIndex != index) {
        if (Star* star = GetStar(activeStarIndex)) {
            star->Deselect();
        }
    }
    activeStarIndex = index;
    if (Star* star = GetStar(index)) {
        star->Select();
    }
}

// ---- Status and win ---------------------------------------------------------------------------

void ConstellationMinigame::UpdateStatus() {
    const int done = solution->DoneCount();
    const bool complete = done == ConstellationSolution::LINES;
    if (status) {
        status->SetText(complete ? Str(COMPLETE_TEXT)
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
    if (blocking) {
        blocking->SetActive(true);
    }
    winAnimationTime = WIN_ANIMATION_TIME;
}

void ConstellationMinigame::FixedUpdate() {
    if (winAnimationTime <= 0.0f) {
        return;
    }
    winAnimationTime = winAnimationTime - engine::Time::fixedDeltaTime();
    if (winAnimationTime <= 0.0f) {
        Win();
    }
}

void ConstellationMinigame::Play(engine::AudioSource* sound) {
    if (sound) {
        sound->Play();
    }
}

}  // namespace game
