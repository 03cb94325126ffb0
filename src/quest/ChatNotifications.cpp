#include "quest/ChatNotifications.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "app/GameApplication.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DesktopNotifications.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "quest/AwayClock.h"
#include "quest/ChatRow.h"
#include "quest/ChatUI.h"
#include "quest/Quest.h"

namespace game {

namespace {

bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The bubbles' rich-text tags ("<b>", "</color>", "<color=#fff>") mean nothing on the desktop.
std::string WithoutTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            const bool tag =
                close != std::string::npos && close > i + 1 && text.find(' ', i) > close &&
                (std::isalpha(static_cast<unsigned char>(text[i + 1])) || text[i + 1] == '/');
            if (tag) {
                // A line break tag still parts two words.
                if (text.compare(i, close - i + 1, "<br>") == 0)
                    out += ' ';
                i = close;
                continue;
            }
        }
        out += text[i] == '\n' ? ' ' : text[i];
    }
    return out;
}

}  // namespace

std::string ChatNotifications::FirstWords(const std::string& raw, std::size_t maxLength) {
    const std::string text(ExtensionMethods::TrimBlanks(WithoutTags(raw)));
    // Byte offsets of the first maxLength + 1 characters.
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsContinuationByte(text[i]))
            continue;
        if (characters == maxLength) {
            cut = i;
            break;
        }
        ++characters;
    }
    if (cut == text.size()) {
        return text;
    }
    std::size_t end = cut;
    // Back to the last blank, unless the first word alone is longer than the whole.
    const std::size_t blank = text.rfind(' ', cut);
    if (blank != std::string::npos && blank > 0) {
        end = blank;
    }
    return std::string(ExtensionMethods::TrimBlanks(text.substr(0, end))) + "…";
}

void ChatNotifications::Start() {
    quest.value = GetComponent<Quest>();
    chat.value = GetComponent<ChatUI>();
    if (!quest.value) {
        return;
    }
    state.value.mode = quest.value->GetMode();
    Subscribe(quest.value->OnModeChanged, [this](Mode mode) { OnModeChanged(mode); });
    if (MessageList* list = quest.value->GetMessagesList()) {
        Subscribe(list->OnBubbleAdded,
                  [this](const ChatRow& row, MessageList::Placement placement) {
                      OnBubbleAdded(row, placement);
                  });
    }
}

INotificationCenter* ChatNotifications::Center() const {
    INotificationCenter* center = GameApplication::Notifications.get();
    return center && center->IsEnabled() ? center : nullptr;
}

bool ChatNotifications::PlayerIsAway() {
    const engine::Runtime& runtime = engine::Runtime::Instance();
    return runtime.IsPaused() || !runtime.HasFocus();
}

std::string ChatNotifications::BackOnline() const {
    const std::string name = chat.value ? chat.value->ContactName() : std::string();
    const std::string pattern =
        GameApplication::Strings ? GameApplication::Strings->GetById(BACK_ONLINE) : "{0}";
    return ExtensionMethods::FormatPlaceholders(pattern, {name});
}

std::string ChatNotifications::SpeakerOf(const ChatRow& row) const {
    // The contact's own bubbles carry no name: the chat is with them.
    if (std::string name = row.SpeakerName(); !name.empty()) {
        return name;
    }
    return chat.value ? chat.value->ContactName() : std::string();
}

void ChatNotifications::OnModeChanged(Mode mode) {
    const Mode before = state.value.mode;
    state.value.mode = mode;
    if (mode == Mode::Waiting && before != Mode::Waiting) {
        state.value.waitAnnounced = false;
        state.value.announcedFor.reset();
        // The browser asks for its leave here, at a moment that explains it, not at load.
        if (Center()) {
            engine::DesktopNotifications::AskPermission();
        }
        return;
    }
    if (before != Mode::Waiting || mode != Mode::Messages || state.value.waitAnnounced ||
        !PlayerIsAway()) {
        return;
    }
    if (INotificationCenter* center = Center()) {
        center->Add(BackOnline(), 0);
        state.value.waitAnnounced = true;
        state.value.awayNotified = true;
    }
}

void ChatNotifications::OnBubbleAdded(const ChatRow& row, MessageList::Placement placement) {
    if (placement != MessageList::Placement::Bottom || state.value.awayNotified ||
        !PlayerIsAway()) {
        return;
    }
    const std::string& sample = row.Name();
    if (sample == "Response" || sample == "SystemMessage" || sample == "EndingCard" ||
        sample == "ChapterTitle") {
        return;
    }
    if (INotificationCenter* center = Center()) {
        center->Add(SpeakerOf(row) + "\n" + FirstWords(row.text, FIRST_WORDS_LENGTH), 0);
        state.value.awayNotified = true;
    }
}

void ChatNotifications::OnApplicationPause(bool paused) {
    if (!paused) {
        // The game counts the time itself again and announces the end if the player is still
        // away: what was set for later is withdrawn.
        if (state.value.announcedFor) {
            if (GameApplication::Notifications)
                GameApplication::Notifications->CancelAll();
            state.value.waitAnnounced = engine::Device::Now() >= *state.value.announcedFor;
            state.value.announcedFor.reset();
        }
        return;
    }
    if (!quest.value || state.value.mode != Mode::Waiting || state.value.waitAnnounced) {
        return;
    }
    const NodeTraveller* cursor = quest.value->GetNodeData();
    INotificationCenter* center = Center();
    if (!cursor || !cursor->Current || !center) {
        return;
    }
    const float left = static_cast<float>(quest.value->GetWaitAfter(*cursor->Current)) -
                       quest.value->GetTimePassed();
    // Away longer than this, the game counts no more of the wait on its return.
    if (left > AwayClock::MAX_AWAY_SECONDS) {
        return;
    }
    const auto seconds = static_cast<std::int32_t>(std::ceil(std::max(left, 0.0f)));
    center->Add(BackOnline(), seconds);
    state.value.waitAnnounced = true;
    state.value.announcedFor = engine::Device::Now() + std::chrono::seconds(seconds);
    state.value.awayNotified = true;
}

void ChatNotifications::OnApplicationFocus(bool focused) {
    if (focused) {
        PlayerReturned();
    }
}

void ChatNotifications::PlayerReturned() {
    if (!state.value.awayNotified) {
        return;
    }
    // What was posted is old news once the chat is in front of the player.
    if (GameApplication::Notifications) {
        GameApplication::Notifications->CancelAll();
    }
    if (state.value.announcedFor && engine::Device::Now() < *state.value.announcedFor) {
        state.value.waitAnnounced = false;
    }
    state.value.announcedFor.reset();
    state.value.awayNotified = false;
}

}  // namespace game
