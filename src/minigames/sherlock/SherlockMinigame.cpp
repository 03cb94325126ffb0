#include "minigames/sherlock/SherlockMinigame.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Log.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/Letters.h"
#include "minigames/PuzzlePanelPaths.h"

namespace game {

namespace {

engine::Vec2 WorldOf(const engine::GameObject* object) {
    return object->transform()->Position().xy();
}

engine::Vec2 SizeOf(const engine::GameObject* object) {
    const auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->size() : engine::Vec2{};
}

void SetSize(engine::GameObject* object, engine::Vec2 size) {
    if (auto* rect = object ? object->GetComponent<engine::RectTransform>() : nullptr) {
        rect->SetSize(size);
    }
}

// A uniform whole number from 0 (inclusive) to `bound` (exclusive); 0 when there is no room.
int Draw(int bound) {
    if (bound <= 0) {
        return 0;
    }
    std::uniform_int_distribution<int> pick(0, bound - 1);
    return pick(engine::Device::Random());
}

}  // namespace

void SherlockMinigame::Awake() {
    engine::GameObject* root = gameObject();
    lettersFieldContainer.value = root->Find("CentralPanel/LettersField");
    keyWordContainer.value = root->Find(PuzzlePanelPaths::kKeywordContainer);
    blocking.value = root->Find("CentralPanel/Blocking");
    if (engine::GameObject* container = root->Find("CentralPanel/LettersFilter/Container")) {
        stencilContainer.value = container->GetComponent<engine::RectTransform>();
    }
    if (!lettersFieldContainer.value || !keyWordContainer.value || !stencilContainer.value) {
        engine::Log::Error(root->name + ": the letter grid misses its field, slots or stencil");
    }
    if (stencilContainer.value) {
        stencilHome.value = stencilContainer.value->anchoredPosition();
    }
    if (Width < 2 || Height < 2) {
        // The cell size is read from two neighbouring letters.
        engine::Log::Error(root->name + ": the letter field needs at least 2 x 2 letters");
        Width = std::max(Width, 2);
        Height = std::max(Height, 2);
    }
    loseEffect.value = root->GetComponentInChildren<NegativeShakingEffect>(true);
    winEffect.value = root->GetComponentInChildren<ShootUpEffect>(true);
    if (winEffect.value) {
        Subscribe(winEffect.value->OnEnd, [this] { WinEffect_OnEnd(); });
    }
    if (loseEffect.value) {
        Subscribe(loseEffect.value->OnEnd, [this] { LoseEffect_OnEnd(); });
    }
    Hide();
}

MinigameLetter* SherlockMinigame::LetterAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= Width || row >= Height ||
        letterField.value.size() != static_cast<std::size_t>(Width * Height)) {
        return nullptr;
    }
    return letterField.value[static_cast<std::size_t>(column * Height + row)];
}

void SherlockMinigame::SetBlocking(bool active) {
    if (blocking.value && blocking.value->activeSelf() != active) {
        blocking.value->SetActive(active);
    }
}

// A run left behind in this visit: its letters, slots and holes go, the stencil goes home and
// the detection starts over, so that the quest finds the run incomplete.
void SherlockMinigame::ClearRun() {
    auto drop = [](engine::GameObject* object) {
        object->SetActive(false);
        engine::Destroy(object);
    };
    for (MinigameLetter* letter : letterField.value) {
        if (letter) {
            drop(letter->gameObject());
        }
    }
    letterField.value.clear();
    for (engine::RectTransform* hole : letterPlaces.value) {
        drop(hole->gameObject());
    }
    letterPlaces.value.clear();
    for (MinigameLetterHolder& holder : keyWordLetters.value) {
        drop(holder.Letter->gameObject());
    }
    keyWordLetters.value.clear();
    if (stencilContainer.value) {
        stencilContainer.value->SetAnchoredPosition(stencilHome.value);
    }
    state.value = MinigameState::Starting;
    detectTimeLeft.value = 0.5f;
    isComplete.value = false;
}

void SherlockMinigame::StarForWord(const std::string& word, const std::string& description,
                                   std::int32_t id) {
    ClearRun();
    nodeID.value = id;
    InitializeField();
    InitializeKeyWord(word);
    InitializeDescription(description);
    InitializeStencil();
    SetBlocking(false);
    Show();
}

void SherlockMinigame::InitializeField() {
    letterField.value.assign(static_cast<std::size_t>(Width * Height), nullptr);
    for (int c = 0; c < Width; ++c) {
        for (int r = 0; r < Height; ++r) {
            MinigameLetter* letter = MinigameLetter::Create(
                GetRandomLetterFromAlphabet(), BackgroundLetter, lettersFieldContainer.value);
            if (!letter) {
                continue;
            }
            auto* rect = letter->GetComponent<engine::RectTransform>();
            const engine::Vec2 size = rect->size();
            rect->SetAnchoredPosition({size.x * static_cast<float>(c - Width / 2),
                                       size.y * static_cast<float>(r - Height / 2)});
            letterField.value[static_cast<std::size_t>(c * Height + r)] = letter;
        }
    }
}

void SherlockMinigame::InitializeKeyWord(const std::string& word) {
    winPhrase.value = word;
    keyWord.value = Letters::ToUpper(Letters::FromUtf8(word));
    const int n = static_cast<int>(keyWord.value.size());
    if (n > Width - 1) {
        // Hole i reads column (first + i): a longer word would read past the field.
        engine::Log::Warning(gameObject()->name + ": the keyword \"" + word + "\" is longer than " +
                             std::to_string(Width - 1) + " letters; only its start is hidden");
        keyWord.value.resize(static_cast<std::size_t>(std::max(Width - 1, 0)));
    }
    const int length = static_cast<int>(keyWord.value.size());
    const int a = Draw(Width - length - 1);
    const int b = Draw(Height - 1);
    for (int i = 0; i < length; ++i) {
        if (MinigameLetter* letter = LetterAt(a + i, b)) {
            letter->SetLetter(keyWord.value[static_cast<std::size_t>(i)]);
        }
    }
    for (int i = 0; i < length; ++i) {
        if (MinigameLetter* slot =
                MinigameLetter::Create(u'?', KeywordLetter, keyWordContainer.value)) {
            keyWordLetters.value.emplace_back(slot);
        }
    }
}

void SherlockMinigame::InitializeDescription(const std::string& description) {
    engine::GameObject* label = gameObject()->Find("CentralPanel/Description");
    if (auto* text = label ? label->GetComponent<engine::Text>() : nullptr) {
        text->SetText(description);
    }
}

void SherlockMinigame::InitializeStencil() {
    if (!stencilContainer.value || !BackgroundLetter || !HoleForLetter) {
        return;
    }
    const engine::Vec2 cell = SizeOf(BackgroundLetter->gameObject());
    const float w = cell.x;
    const float h = cell.y;
    const float m = LetterMargin;
    const int n = KeywordLength();
    const float nf = static_cast<float>(n);
    const float e = SizeOf(HoleForLetter).x;
    const float F = 2.0f * static_cast<float>(Width) * w + 2.0f * static_cast<float>(Width) * m + w;
    const float P = VerticalPadding + h * static_cast<float>(Height);

    engine::GameObject* container = stencilContainer.value->gameObject();
    SetSize(container, {F - w * nf, 2.0f * P});
    const engine::Vec2 edge{F - w / 2.0f, m + P - h / 2.0f};
    // The sides fill only the band of the window, between the top and the bottom: parts that
    // overlapped would darken the corners of a see-through stencil.
    const engine::Vec2 side{m + F / 2.0f - w * nf, h - 2.0f * m};
    SetSize(container->Find("Top"), edge);
    SetSize(container->Find("Bottom"), edge);
    SetSize(container->Find("Left"), side);
    SetSize(container->Find("Right"), side);

    float x = e * static_cast<float>(-n / 2);
    if (n % 2 == 0) {
        x += e / 2.0f;
        const engine::Vec2 at = stencilContainer.value->anchoredPosition();
        stencilContainer.value->SetAnchoredPosition({at.x - e / 2.0f, at.y});
    }
    for (int i = 0; i < n; ++i) {
        engine::GameObject* hole = engine::Instantiate(HoleForLetter, container);
        hole->SetActive(true);
        auto* rect = hole->GetComponent<engine::RectTransform>();
        rect->SetAnchoredPosition({x, 0.0f});
        letterPlaces.value.push_back(rect);
        x += e;
    }
    MinigameLetter* first = LetterAt(0, 0);
    MinigameLetter* diagonal = LetterAt(1, 1);
    if (!first || !diagonal) {
        return;
    }
    bottomLeftLetterPosition.value = WorldOf(first->gameObject());
    realSize.value = WorldOf(diagonal->gameObject()) - bottomLeftLetterPosition.value;
    previousPosition.value = FirstHoleOffset();
}

engine::Vec2 SherlockMinigame::FirstHoleOffset() const {
    if (letterPlaces.value.empty()) {
        return {};
    }
    return WorldOf(letterPlaces.value.front()->gameObject()) - bottomLeftLetterPosition.value;
}

engine::Vec2 SherlockMinigame::MaxFirstHoleOffset() const {
    return {realSize.value.x * static_cast<float>(Width - KeywordLength()),
            realSize.value.y * static_cast<float>(Height - 1)};
}

engine::Vec2 SherlockMinigame::CellPosition(int column, int row) const {
    return bottomLeftLetterPosition.value +
           engine::Vec2{realSize.value.x * static_cast<float>(column),
                        realSize.value.y * static_cast<float>(row)};
}

int SherlockMinigame::NearestCell(float cells, int count) {
    // The default rounding mode takes halves to the even neighbour.
    return static_cast<int>(
        std::nearbyint(std::clamp(cells, 0.0f, static_cast<float>(std::max(count - 1, 0)))));
}

void SherlockMinigame::FixedUpdate() {
    if (state.value == MinigameState::Checking || state.value == MinigameState::Completing ||
        state.value == MinigameState::Failing || letterPlaces.value.empty() ||
        realSize.value.x == 0.0f || realSize.value.y == 0.0f) {
        return;
    }
    const engine::Vec2 o = FirstHoleOffset();
    const int column = NearestCell(o.x / realSize.value.x, Width);
    const int row = NearestCell(o.y / realSize.value.y, Height);
    const engine::Vec2 hole = WorldOf(letterPlaces.value.front()->gameObject());
    MinigameLetter* nearest = LetterAt(column, row);
    bool onRow = false;
    if (nearest) {
        const engine::Vec2 cell = WorldOf(nearest->gameObject());
        onRow = std::abs(hole.x - cell.x) < LetterUncertainty &&
                std::abs(hole.y - cell.y) < LetterUncertainty;
    }
    const engine::Vec2 moved = o - previousPosition.value;
    const bool resting = static_cast<double>(moved.SqrMagnitude()) < 1e-10;
    if (onRow) {
        if (resting) {
            if (state.value == MinigameState::Starting) {
                return;
            }
            if (state.value == MinigameState::Searching) {
                state.value = MinigameState::Detecting;
            }
            if (state.value == MinigameState::Detecting) {
                detectTimeLeft.value = detectTimeLeft.value - engine::Time::fixedDeltaTime();
                if (detectTimeLeft.value <= 0.0f) {
                    CheckWinState();
                }
            }
        } else {
            detectTimeLeft.value = DetectionTime;
            for (int i = 0; i < KeywordLength(); ++i) {
                if (MinigameLetter* under = LetterAt(column + i, row)) {
                    keyWordLetters.value[static_cast<std::size_t>(i)].SetLetter(under->GetChar(),
                                                                                i);
                }
            }
        }
    }
    if (!resting) {
        state.value = MinigameState::Searching;
    }
    previousPosition.value = o;
}

void SherlockMinigame::CheckWinState() {
    state.value = MinigameState::Checking;
    std::u16string shown;
    for (const MinigameLetterHolder& holder : keyWordLetters.value) {
        shown.push_back(holder.Letter->GetChar());
    }
    if (shown == keyWord.value) {
        state.value = MinigameState::Completing;
        if (CorrectAnswer) {
            CorrectAnswer->Play();
        }
        if (!PopKeyword(winEffect.value, keyWordLetters.value)) {
            WinEffect_OnEnd();
        }
        return;
    }
    state.value = MinigameState::Failing;
    if (WrongAnswer) {
        WrongAnswer->Play();
    }
    if (loseEffect.value) {
        loseEffect.value->Play();
    } else {
        LoseEffect_OnEnd();
    }
}

void SherlockMinigame::WinEffect_OnEnd() {
    Win();
}

void SherlockMinigame::LoseEffect_OnEnd() {
    state.value = MinigameState::Starting;
    SetBlocking(false);
}

}  // namespace game
