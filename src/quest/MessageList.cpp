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

namespace game {

namespace {

constexpr std::int32_t kNewMessages = 3309;

}  // namespace

// A copy keeps the templates and settings; its own parts and history start empty.

// ---------------------------------------------------------------------------------------------
// Start-up
// ---------------------------------------------------------------------------------------------

void MessageList::Awake() {
    rectTransform.value = GetComponent<engine::RectTransform>();
    if (engine::GameObject* messages = gameObject()->Find("Messages")) {
        container.value = messages->GetComponent<engine::RectTransform>();
    }
    scroll.value = GetComponent<engine::ScrollRect>();
    messageSound.value = GetComponent<engine::AudioSource>();
    if ((pill.value = gameObject()->Find("NewMessagesPill"))) {
        if (engine::GameObject* label = pill.value->Find("Text"))
            pillText.value = label->GetComponent<engine::Text>();
        if (auto* button = pill.value->GetComponent<engine::Button>())
            Subscribe(button->onClick, [this] {
                HidePill();
                glide.value = StartCoroutine(GlideToLast());
            });
        pill.value->SetActive(false);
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
    placementX.value.emplace_back(sample, x);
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
    return scroll.value ? scroll.value->verticalNormalizedPosition() : 0.0f;
}

float MessageList::ContainerHeight() const {
    return container.value ? container.value->size().y : 0.0f;
}

float MessageList::ContainerY() const {
    return container.value ? container.value->anchoredPosition().y : 0.0f;
}

void MessageList::SetContainerHeight(float height) {
    if (container.value) {
        container.value->SetSizeWithCurrentAnchors(engine::Axis::Vertical, height);
    }
}

void MessageList::PutIntoContainer(MessageUI* bubble, const MessageUI* sample, float top) {
    engine::GameObject* object = bubble->gameObject();
    if (container.value && object->parent() != container.value->gameObject()) {
        object->SetParent(container.value->gameObject(), false);
    }
    object->transform()->localScale = engine::Vec3::One();
    if (auto* rect = bubble->Rect()) {
        // Bubbles hang from the container's top edge; the template decides the horizontal side.
        rect->SetAnchors({rect->anchorMin().x, 1.0f}, {rect->anchorMax().x, 1.0f});
        rect->SetPivot({rect->pivot().x, 1.0f});
        float x = 0.0f;
        for (const auto& [s, px] : placementX.value) {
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
    if (withSound && messageSound.value && messageSound.value->isActiveAndEnabled()) {
        messageSound.value->Play();
    }
}

void MessageList::AddSystemMessage(const std::string& text, bool withAnimation, bool withSound) {
    Append(text, SystemMessage, withAnimation);
    if (withSound && messageSound.value && messageSound.value->isActiveAndEnabled()) {
        messageSound.value->Play();
    }
}

void MessageList::AddPlayerMessage(const std::string& text, bool withAnimation, bool withSound) {
    Append(text, Response, withAnimation);
    if (withSound && messageSound.value && messageSound.value->isActiveAndEnabled()) {
        messageSound.value->Play();
    }
}

ChatRow MessageList::Measure(const std::string& text, MessageUI* sample) {
    if (container.value) {
        sample->MaxWidth = container.value->size().x * 0.8f;
    }
    sample->SetText(text);
    ChatRow row;
    row.sample = sample;
    row.text = text;
    row.labelSize = sample->LabelSize();
    row.height = sample->Height();
    return row;
}

void MessageList::Append(const std::string& text, MessageUI* sample, bool withAnimation) {
    if (!sample) {
        return;
    }
    Post(Measure(text, sample), withAnimation);
}

void MessageList::Post(ChatRow row, bool withAnimation) {
    bool followed = true;
    const ChatRow& added = AppendRow(std::move(row), withAnimation, followed);
    if (!followed) {
        ++unseen.value;
        ShowPill();
    }
    OnBubbleAdded.Invoke(added, Placement::Bottom);
}

std::string MessageList::ChapterTitleText(const std::string& chapter) const {
    const int id = StoryChapters::TitleId(chapter);
    return id != 0 && GameApplication::Strings ? GameApplication::Strings->GetById(id)
                                               : std::string();
}

void MessageList::AddChapterTitle(const std::string& chapter) {
    const std::string title = ChapterTitleText(chapter);
    if (!title.empty() && ChapterTitle) {
        bool followed = true;
        AppendRow(Measure(title, ChapterTitle), false, followed);
    }
}

void MessageList::AddEndingCard(const std::string& text, const std::string& kind, bool good,
                                const std::string& count, bool withAnimation, bool withSound) {
    MessageUI* sample = EndingCard ? EndingCard : SystemMessage;
    if (!sample) {
        return;
    }
    if (EndingCard) {
        // Measured with its kind and count, as its bubble shows them.
        ShowCardParts(*EndingCard, kind, good, count);
    }
    ChatRow row = Measure(text, sample);
    if (EndingCard) {
        row.kind = kind;
        row.good = good;
        row.count = count;
    }
    Post(std::move(row), withAnimation);
    if (withSound && messageSound.value && messageSound.value->isActiveAndEnabled()) {
        messageSound.value->Play();
    }
}

void MessageList::ShowCardParts(MessageUI& card, const std::string& kind, bool good,
                                const std::string& count) const {
    engine::GameObject* root = card.gameObject();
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

const ChatRow& MessageList::AppendRow(ChatRow row, bool withAnimation, bool& followed) {
    const float h = ContainerHeight();
    row.top = Padding - h;
    const float grown = h + row.height + Spacing + Padding;
    rows.value.push_back(std::move(row));
    ChatRow& added = rows.value.back();
    SetContainerHeight(grown);
    followed = ScrollPosition() <= 0.01f;
    if (followed) {
        ScrollTo(0.0f);
        // In view at once, so that it can play its appear animation.
        DisableInvisibleMessages();
        if (withAnimation && added.bubble) {
            added.bubble->PlayAppearAnimation();
        }
    } else {
        // The player reads older lines: the list grew below them, so they move down by as
        // much to stay in view where they are, and a scroll under way glides on.
        if (scroll.value) {
            scroll.value->MoveContentBy(-(grown - h));
        }
    }
    return added;
}

void MessageList::Clear() {
    rows.value.clear();
    spare.value.clear();
    liveBegin.value = 0;
    liveEnd.value = 0;
    made.value = 0;
    shownFor.value = ViewKey{};
    if (!container.value) {
        return;
    }
    for (engine::GameObject* child : container.value->gameObject()->children()) {
        if (child->GetComponent<MessageUI>()) {
            engine::Destroy(child);
        }
    }
    SetContainerHeight(Padding);
}

std::vector<MessageUI*> MessageList::Bubbles() const {
    std::vector<MessageUI*> bubbles;
    for (std::size_t i = liveBegin.value; i < liveEnd.value && i < rows.value.size(); ++i) {
        if (MessageUI* bubble = (rows.value)[i].bubble) {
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
    if (scroll.value) {
        scroll.value->SetVerticalNormalizedPosition(value);
    }
}

void MessageList::JumpToLast() {
    if (glide.value.IsRunning())
        StopCoroutine(glide.value);
    if (scroll.value)
        scroll.value->StopMovement();
    ScrollToLast();
    HidePill();
}

void MessageList::ShowPill() {
    if (!pill.value)
        return;
    if (pillText.value && GameApplication::Strings) {
        pillText.value->SetText(ExtensionMethods::FormatPlaceholders(
            GameApplication::Strings->GetById(kNewMessages), {std::to_string(unseen.value)}));
    }
    if (!pill.value->activeSelf())
        pill.value->SetActive(true);
}

void MessageList::HidePill() {
    unseen.value = 0;
    if (pill.value && pill.value->activeSelf())
        pill.value->SetActive(false);
}

engine::Coroutine MessageList::GlideToLast() {
    // Eases down over a quarter of a second: the player sees where the new lines are.
    if (scroll.value)
        scroll.value->StopMovement();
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
    if (unseen.value > 0 && ScrollPosition() <= 0.01f)
        HidePill();
}

void MessageList::LateUpdate() {
    // After the scroll view has moved the list for this frame, before it is drawn. The history
    // comes back ahead of a fast fling, so that the list's top stays above the view in the next
    // frames too: a batch per fixed step could not keep up with it.
    if (!history.value.IsEmpty()) {
        const float speed = scroll.value ? std::fabs(scroll.value->velocity().y) : 0.0f;
        const float ahead = speed * std::max(2.0f * engine::Time::unscaledDeltaTime(), 1.0f / 30);
        while (!history.value.IsEmpty() &&
               ContainerHeight() + ContainerY() < loadMessagesFromHistoryThreshold + ahead) {
            const std::size_t before = history.value.Count();
            LoadMessagesFromHistory(messagesCountForHistroyRetrieve);
            if (history.value.Count() == before) {
                break;
            }
        }
    }
    const ViewKey now{ContainerHeight() + ContainerY(),
                      rectTransform.value ? rectTransform.value->size().y : 0.0f,
                      rows.value.size()};
    if (!(now == shownFor.value)) {
        DisableInvisibleMessages();
    }
}

std::pair<std::size_t, std::size_t> MessageList::RowsInView() const {
    const float d = ContainerHeight() + ContainerY();
    const float v = rectTransform.value ? rectTransform.value->size().y : 0.0f;
    const float m = evaluationDelta;
    // Rows hang one under another, so those near the view are one run, found by halving.
    const auto begin =
        std::partition_point(rows.value.begin(), rows.value.end(),
                             [&](const ChatRow& row) { return row.top - row.height >= -d + m; });
    const auto end = std::partition_point(begin, rows.value.end(),
                                          [&](const ChatRow& row) { return row.top > -d - v - m; });
    return {static_cast<std::size_t>(begin - rows.value.begin()),
            static_cast<std::size_t>(end - rows.value.begin())};
}

void MessageList::DisableInvisibleMessages() {
    if (!container.value) {
        return;
    }
    const auto [begin, end] = RowsInView();
    bool changed = false;
    for (std::size_t i = liveBegin.value; i < liveEnd.value && i < rows.value.size(); ++i) {
        if ((i < begin || i >= end) && (rows.value)[i].bubble) {
            HideRow((rows.value)[i]);
            changed = true;
        }
    }
    for (std::size_t i = begin; i < end; ++i) {
        if (!(rows.value)[i].bubble) {
            ShowRow((rows.value)[i]);
            changed = true;
        }
    }
    if (changed) {
        // The live bubbles last among the container's children, in the rows' order: the last
        // child is the newest bubble shown, as a path to it ("Messages/*[last]") expects.
        for (std::size_t i = begin; i < end; ++i) {
            if (MessageUI* bubble = (rows.value)[i].bubble) {
                bubble->gameObject()->SetAsLastSibling();
            }
        }
    }
    liveBegin.value = begin;
    liveEnd.value = end;
    shownFor.value =
        ViewKey{ContainerHeight() + ContainerY(),
                rectTransform.value ? rectTransform.value->size().y : 0.0f, rows.value.size()};
}

void MessageList::ShowRow(ChatRow& row) {
    MessageUI* bubble = nullptr;
    for (auto& [sample, free] : spare.value) {
        if (sample == row.sample && !free.empty()) {
            bubble = free.back();
            free.pop_back();
            break;
        }
    }
    if (bubble) {
        bubble->gameObject()->SetActive(true);
    } else {
        bubble = engine::Instantiate(row.sample, row.sample->gameObject()->parent());
        if (!bubble) {
            return;
        }
        bubble->gameObject()->name = row.Name();
        ++made.value;
    }
    if (row.sample == EndingCard) {
        ShowCardParts(*bubble, row.kind, row.good, row.count);
    }
    bubble->SetText(row.text, row.labelSize);
    PutIntoContainer(bubble, row.sample, row.top);
    row.bubble = bubble;
}

void MessageList::HideRow(ChatRow& row) {
    MessageUI* bubble = row.bubble;
    row.bubble = nullptr;
    engine::GameObject* object = bubble->gameObject();
    object->SetActive(false);
    // Hidden mid-animation, it must come back at full size.
    object->transform()->localScale = engine::Vec3::One();
    for (auto& [sample, free] : spare.value) {
        if (sample == row.sample) {
            free.push_back(bubble);
            return;
        }
    }
    spare.value.push_back({row.sample, {bubble}});
}

}  // namespace game
