#include "quest/MessageList.h"

#include <algorithm>
#include <cmath>

#include "achievements/StoryChapters.h"
#include "app/GameApplication.h"
#include "common/TextExtensions.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "quest/MessageUI.h"
#include "story/Node.h"

namespace game {

namespace {

constexpr std::int32_t kNewMessages = 3309;

const StringsProject& StringsOrEmpty() {
    static const StringsProject empty;
    return GameApplication::Strings ? *GameApplication::Strings : empty;
}

}  // namespace

// A copy keeps the templates and settings; its own parts and history start empty.

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void MessageList::Awake() {
    rectTransform = GetComponent<engine::RectTransform>();
    if (engine::GameObject* messages = gameObject()->Find("Messages")) {
        container = messages->GetComponent<engine::RectTransform>();
    }
    scroll = GetComponent<engine::ScrollRect>();
    messageSound = GetComponent<engine::AudioSource>();
    if ((pill = gameObject()->Find("NewMessagesPill"))) {
        if (engine::GameObject* label = pill->Find("Text"))
            pillText = label->GetComponent<engine::Text>();
        if (auto* button = pill->GetComponent<engine::Button>())
            Subscribe(button->onClick, [this] {
                HidePill();
                glide = StartCoroutine(GlideToLast());
            });
        pill->SetActive(false);
    }
    Clear();
    Magpie = CreateSample("Magpie", Magpie);
    Operator = CreateSample("Operator", Operator);
    Dictophone = CreateSample("Dictophone", Dictophone);
    Cripple = CreateSample("Cripple", Cripple);
    Plumpy = CreateSample("Plumpy", Plumpy);
    Response = CreateSample("Response", Response);
    SystemMessage = CreateSample("SystemMessage", SystemMessage);
    Blonde = CreateSample("Blonde", Blonde);
    Biker = CreateSample("Biker", Biker);
    Somebody = CreateSample("Somebody", Somebody);
    ChapterTitle = CreateSample("ChapterTitle", ChapterTitle);
    EndingCard = CreateSample("EndingCard", EndingCard);
}

void MessageList::Start() {
    previousHeight = ContainerHeight();
    previousY = ContainerY();
}

MessageUI* MessageList::CreateSample(const char* name, MessageUI* tmpl) {
    if (!tmpl) {
        return nullptr;
    }
    engine::GameObject* parent = Samples ? Samples->gameObject() : gameObject();
    MessageUI* sample = engine::Instantiate(tmpl, parent);
    if (!sample) {
        return nullptr;
    }
    float x = 0.0f;
    if (auto* rect = tmpl->GetComponent<engine::RectTransform>()) {
        x = rect->anchoredPosition().x;
    }
    placementX->emplace_back(sample, x);
    engine::GameObject* object = sample->gameObject();
    object->name = name;
    // Templates are kept inactive; a sample must be live to be measured.
    object->SetActive(true);
    object->transform()->localScale = engine::Vec3::One();
    object->transform()->SetPosition(engine::Vec3{2000.0f, 2000.0f, 0.0f});
    return sample;
}

// ---------------------------------------------------------------------------------------------
// Geometry helpers
// ---------------------------------------------------------------------------------------------

float MessageList::ScrollPosition() const {
    return scroll ? scroll->verticalNormalizedPosition() : 0.0f;
}

float MessageList::ContainerHeight() const {
    return container ? container->size().y : 0.0f;
}

float MessageList::ContainerY() const {
    return container ? container->anchoredPosition().y : 0.0f;
}

void MessageList::SetContainerHeight(float height) {
    if (container) {
        container->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
    }
}

void MessageList::SetTop(MessageUI* bubble, float top) {
    if (auto* rect = bubble->Rect()) {
        rect->SetAnchoredPositionY(top);
    }
}

float MessageList::GetTop(MessageUI* bubble) {
    auto* rect = bubble->Rect();
    return rect ? rect->anchoredPosition().y : 0.0f;
}

void MessageList::PutIntoContainer(MessageUI* bubble, const MessageUI* sample, float top) {
    engine::GameObject* object = bubble->gameObject();
    if (container) {
        object->SetParent(container->gameObject(), false);
    }
    object->transform()->localScale = engine::Vec3::One();
    if (auto* rect = bubble->Rect()) {
        // Bubbles hang from the container's top edge; the template decides the horizontal side.
        rect->SetAnchors({rect->anchorMin().x, 1.0f}, {rect->anchorMax().x, 1.0f});
        rect->SetPivot({rect->pivot().x, 1.0f});
        float x = 0.0f;
        for (const auto& [s, px] : *placementX) {
            if (s == sample) {
                x = px;
            }
        }
        rect->SetAnchoredPosition({x, top});
    }
}

// ---------------------------------------------------------------------------------------------
// Adding bubbles
// ---------------------------------------------------------------------------------------------

MessageUI* MessageList::GetMessageSampleBy(NpcType npcType) const {
    switch (npcType) {
        case NpcType::Character:
            return GameApplication::WasBonusChapterStarted() ? Operator : Magpie;
        case NpcType::Cripple:
            return Cripple;
        case NpcType::Plumpy:
            return Plumpy;
        case NpcType::Dictophone:
            return Dictophone;
        case NpcType::Blonde:
            return Blonde;
        case NpcType::Biker:
            return Biker;
        case NpcType::Somebody:
            return Somebody;
        case NpcType::NonNPC:
            break;
    }
    return nullptr;
}

void MessageList::AddNpcMessage(const std::string& text, NpcType npc, bool withAnimation,
                                bool withSound) {
    Append(text, GetMessageSampleBy(npc), withAnimation);
    if (withSound && messageSound && messageSound->isActiveAndEnabled()) {
        messageSound->Play();
    }
}

void MessageList::AddSystemMessage(const std::string& text, bool withAnimation, bool withSound) {
    Append(text, SystemMessage, withAnimation);
    if (withSound && messageSound && messageSound->isActiveAndEnabled()) {
        messageSound->Play();
    }
}

void MessageList::AddPlayerMessage(const std::string& text, bool withAnimation, bool withSound) {
    Append(text, Response, withAnimation);
    if (withSound && messageSound && messageSound->isActiveAndEnabled()) {
        messageSound->Play();
    }
}

MessageUI* MessageList::Create(const std::string& text, MessageUI* sample) {
    if (!sample) {
        return nullptr;
    }
    if (container) {
        sample->MaxWidth = container->size().x * 0.8f;
    }
    sample->SetText(text);
    MessageUI* bubble = engine::Instantiate(sample, sample->gameObject()->parent());
    if (!bubble) {
        return nullptr;
    }
    bubble->gameObject()->name = sample->gameObject()->name;
    bubble->SetText(text, *sample);
    return bubble;
}

MessageUI* MessageList::Append(const std::string& text, MessageUI* sample, bool withAnimation) {
    bool followed = true;
    MessageUI* bubble = AppendRow(text, sample, withAnimation, followed);
    if (!bubble) {
        return nullptr;
    }
    if (!followed) {
        ++unseen;
        ShowPill();
    }
    OnBubbleAdded.Invoke(*bubble, Placement::Bottom);
    return bubble;
}

std::string MessageList::ChapterTitleText(const std::string& chapter) const {
    const int id = StoryChapters::TitleId(chapter);
    return id != 0 && GameApplication::Strings ? GameApplication::Strings->GetById(id)
                                               : std::string();
}

void MessageList::AddChapterTitle(const std::string& chapter) {
    const std::string title = ChapterTitleText(chapter);
    if (!title.empty()) {
        bool followed = true;
        AppendRow(title, ChapterTitle, false, followed);
    }
}

void MessageList::AddEndingCard(const std::string& text, const std::string& kind, bool good,
                                const std::string& count, bool withAnimation, bool withSound) {
    MessageUI* sample = EndingCard ? EndingCard : SystemMessage;
    if (EndingCard) {
        engine::GameObject* root = EndingCard->gameObject();
        if (engine::GameObject* header = root->Find("Header")) {
            if (auto* label = header->GetComponent<engine::Text>()) {
                label->SetText(kind);
                label->color = good ? GoodEndingColor : BadEndingColor;
            }
        }
        if (engine::GameObject* footer = root->Find("Footer")) {
            footer->SetActive(!count.empty());
            if (auto* label = footer->GetComponent<engine::Text>())
                label->SetText(count);
        }
    }
    Append(text, sample, withAnimation);
    if (withSound && messageSound && messageSound->isActiveAndEnabled()) {
        messageSound->Play();
    }
}

MessageUI* MessageList::AppendRow(const std::string& text, MessageUI* sample, bool withAnimation,
                                  bool& followed) {
    const float p = ScrollPosition();
    const float h = ContainerHeight();
    MessageUI* bubble = Create(text, sample);
    if (!bubble) {
        return nullptr;
    }
    PutIntoContainer(bubble, sample, Padding - h);
    const float grown = h + bubble->Height() + Spacing + Padding;
    SetContainerHeight(grown);
    followed = ScrollPosition() <= 0.01f;
    if (followed) {
        if (withAnimation) {
            bubble->PlayAppearAnimation();
        }
        ScrollTo(0.0f);
    } else {
        // The player reads older lines: keep the bubbles in view where they are.
        if (scroll) {
            scroll->StopMovement();
        }
        const float v = rectTransform ? rectTransform->size().y : 0.0f;
        if (grown - v != 0.0f) {
            ScrollTo((p * (h - v) + (grown - h)) / (grown - v));
        }
    }
    return bubble;
}

void MessageList::Clear() {
    if (!container) {
        return;
    }
    for (engine::GameObject* child : container->gameObject()->children()) {
        if (child->GetComponent<MessageUI>()) {
            engine::Destroy(child);
        }
    }
    SetContainerHeight(Padding);
}

// ---------------------------------------------------------------------------------------------
// History
// ---------------------------------------------------------------------------------------------

void MessageList::SetHistory(History newHistory) {
    history = std::move(newHistory);
    LoadMessagesFromHistory(messagesCountForHistroyRetrieve);
}

void MessageList::LoadMessagesFromHistory(std::int32_t maxCount) {
    if (maxCount <= 0) {
        return;
    }
    const StringsProject& strings = StringsOrEmpty();
    // Newest first, as the entries come off the stack.
    std::vector<std::pair<MessageUI*, MessageUI*>> made;  // bubble, sample
    auto make = [&](const std::string& text, MessageUI* sample) {
        if (MessageUI* bubble = Create(text, sample)) {
            made.emplace_back(bubble, sample);
        }
    };
    for (std::int32_t taken = 0; taken < maxCount;) {
        std::optional<HistoryMessage> entry = history->Pop();
        if (!entry) {
            break;
        }
        ++taken;
        if (!entry->Node) {
            if (!entry->ChapterStart.empty()) {
                if (const std::string title = ChapterTitleText(entry->ChapterStart);
                    !title.empty()) {
                    make(title, ChapterTitle);
                }
            }
            continue;
        }
        const Node& node = *entry->Node;
        const MessageState& state = entry->State;
        switch (state.Type) {
            case MessageType::Npc: {
                std::vector<std::string> phrases = node.GetPhrases(strings);
                for (auto it = phrases.rbegin(); it != phrases.rend(); ++it) {
                    make(*it, GetMessageSampleBy(state.NPC));
                }
                break;
            }
            case MessageType::Choice: {
                if (state.PrintToChat) {
                    std::vector<std::string> phrases = node.GetPhrases(strings);
                    if (state.Choice >= 0 && state.Choice < static_cast<int>(phrases.size())) {
                        make(phrases[static_cast<std::size_t>(state.Choice)], Response);
                    }
                }
                break;
            }
            case MessageType::System: {
                std::vector<std::string> phrases = node.GetPhrases(strings);
                for (auto it = phrases.rbegin(); it != phrases.rend(); ++it) {
                    make(*it, SystemMessage);
                }
                break;
            }
            case MessageType::Minigame:
                make(node.LocalizedExtra(strings) + ".", Response);
                break;
        }
    }
    float total = 0.0f;
    for (const auto& [bubble, sample] : made) {
        total += bubble->Height();
    }
    if (total == 0.0f) {
        for (const auto& [bubble, sample] : made) {
            engine::Destroy(bubble->gameObject());
        }
        return;
    }
    // The same gap as between live bubbles, so a rebuilt chat looks as it did when played.
    const float gap = Spacing + Padding;
    const float shift = total + gap * static_cast<float>(made.size());
    const std::vector<MessageUI*> shown = Bubbles();
    SetContainerHeight(ContainerHeight() + shift);
    for (MessageUI* bubble : shown) {
        SetTop(bubble, GetTop(bubble) - shift);
    }
    float top = 0.0f;
    int sibling = 0;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        PutIntoContainer(it->first, it->second, top);
        it->first->gameObject()->SetSiblingIndex(sibling++);
        top -= it->first->Height() + gap;
    }
    for (const auto& [bubble, sample] : made) {
        if (sample != ChapterTitle) {
            OnBubbleAdded.Invoke(*bubble, Placement::History);
        }
    }
}

std::vector<MessageUI*> MessageList::Bubbles() const {
    std::vector<MessageUI*> bubbles;
    if (!container) {
        return bubbles;
    }
    for (engine::GameObject* child : container->gameObject()->children()) {
        if (child->IsDestroyed()) {
            continue;
        }
        if (auto* bubble = child->GetComponent<MessageUI>()) {
            bubbles.push_back(bubble);
        }
    }
    return bubbles;
}

// ---------------------------------------------------------------------------------------------
// Scrolling and visibility
// ---------------------------------------------------------------------------------------------

void MessageList::ScrollToLast() {
    ScrollTo(0.0f);
}

void MessageList::ScrollTo(float value) {
    if (scroll) {
        scroll->SetVerticalNormalizedPosition(value);
    }
}

void MessageList::JumpToLast() {
    if (glide->IsRunning())
        StopCoroutine(glide);
    if (scroll)
        scroll->StopMovement();
    ScrollToLast();
    HidePill();
}

void MessageList::ShowPill() {
    if (!pill)
        return;
    if (pillText && GameApplication::Strings) {
        pillText->SetText(ExtensionMethods::FormatPlaceholders(
            GameApplication::Strings->GetById(kNewMessages), {std::to_string(*unseen)}));
    }
    if (!pill->activeSelf())
        pill->SetActive(true);
}

void MessageList::HidePill() {
    unseen = 0;
    if (pill && pill->activeSelf())
        pill->SetActive(false);
}

engine::Coroutine MessageList::GlideToLast() {
    // Eases down over a quarter of a second: the player sees where the new lines are.
    if (scroll)
        scroll->StopMovement();
    const float from = ScrollPosition();
    constexpr float kSeconds = 0.25f;
    for (float t = 0.0f; t < kSeconds; t += engine::Time::deltaTime()) {
        const float k = t / kSeconds;
        ScrollTo(from * (1.0f - k) * (1.0f - k));
        co_await engine::NextFrame{};
    }
    ScrollToLast();
}

void MessageList::FixedUpdate() {
    // Read down to the end, the player has seen what came in.
    if (unseen > 0 && ScrollPosition() <= 0.01f)
        HidePill();
    const float height = ContainerHeight();
    if (std::fabs(height - previousHeight) > evaluationDelta) {
        previousHeight = height;
        DisableInvisibleMessages();
    }
    const float y = ContainerY();
    if (std::fabs(y - previousY) > evaluationDelta) {
        previousY = y;
        DisableInvisibleMessages();
    }
    if (!history->IsEmpty() && height + y < loadMessagesFromHistoryThreshold) {
        LoadMessagesFromHistory(messagesCountForHistroyRetrieve);
    }
}

void MessageList::DisableInvisibleMessages() {
    if (!container) {
        return;
    }
    const float d = ContainerHeight() + ContainerY();
    const float v = rectTransform ? rectTransform->size().y : 0.0f;
    const engine::GameObject* messages = container->gameObject();
    // Bubbles hang one under another in sibling order, so the visible ones are one run of
    // siblings, found by binary search: no walk over a long chat's hidden history.
    const int count = messages->childCount();
    auto bubbleAt = [&](int index) -> MessageUI* {
        engine::GameObject* child = messages->GetChild(index);
        return child && !child->IsDestroyed() ? child->GetComponent<MessageUI>() : nullptr;
    };
    // The first sibling from `index` on (downwards) that is a bubble, or `count`.
    auto nextBubble = [&](int index) {
        while (index < count && !bubbleAt(index)) {
            ++index;
        }
        return index;
    };
    auto firstWhere = [&](auto&& holds) {
        int lo = 0;
        int hi = count;
        while (lo < hi) {
            const int mid = nextBubble(lo + (hi - lo) / 2);
            if (mid >= hi) {
                hi = lo + (hi - lo) / 2;
                continue;
            }
            if (holds(bubbleAt(mid))) {
                hi = mid;
            } else {
                lo = mid + 1;
            }
        }
        return lo;
    };
    // From `first` on the bubbles end below the view's top; from `end` on they start below its
    // bottom.
    const int first = firstWhere([&](MessageUI* b) { return GetTop(b) - b->Height() < -d; });
    const int end = firstWhere([&](MessageUI* b) { return !(GetTop(b) > -d - v); });
    // Those to look at: the bubbles shown now and those in view, in sibling order.
    std::vector<int> indices;
    for (const engine::GameObject* child : messages->activeChildren()) {
        const int index = child->GetSiblingIndex();
        if (index < first || index >= end) {
            indices.push_back(index);
        }
    }
    for (int index = first; index < end; ++index) {
        indices.push_back(index);
    }
    std::sort(indices.begin(), indices.end());
    for (const int index : indices) {
        MessageUI* bubble = bubbleAt(index);
        if (!bubble) {
            continue;
        }
        const float top = GetTop(bubble);
        const bool visible = top > -d - v && top - bubble->Height() < -d;
        engine::GameObject* object = bubble->gameObject();
        if (object->activeSelf() == visible) {
            continue;
        }
        object->SetActive(visible);
        if (!visible) {
            // Hidden mid-animation, it must come back at full size.
            object->transform()->localScale = engine::Vec3::One();
        }
    }
}

}  // namespace game
