// The chat's history: the played lines of a resumed chat coming back a batch at a time, above
// those shown.
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "engine/ui/RectTransform.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "story/Node.h"
#include "story/StringsProject.h"

namespace game {

namespace {

const StringsProject& StringsOrEmpty() {
    static const StringsProject empty;
    return GameApplication::Strings ? *GameApplication::Strings : empty;
}

}  // namespace

void MessageList::SetHistory(History newHistory) {
    history.value = std::move(newHistory);
    LoadMessagesFromHistory(messagesCountForHistroyRetrieve);
}

void MessageList::LoadMessagesFromHistory(std::int32_t maxCount) {
    if (maxCount <= 0) {
        return;
    }
    // Newest first, as the entries come off the stack.
    std::vector<ChatRow> batch;
    for (std::int32_t taken = 0; taken < maxCount; ++taken) {
        std::optional<HistoryMessage> entry = history.value.Pop();
        if (!entry) {
            break;
        }
        MeasureHistoryRows(*entry, batch);
    }
    PlaceHistoryRows(batch);
}

void MessageList::MeasureHistoryRows(const HistoryMessage& entry, std::vector<ChatRow>& batch) {
    auto make = [&](const std::string& text, MessageUI* sample) {
        if (sample) {
            batch.push_back(Measure(text, sample));
        }
    };
    if (!entry.Node) {
        if (!entry.ChapterStart.empty()) {
            if (const std::string title = ChapterTitleText(entry.ChapterStart); !title.empty()) {
                make(title, ChapterTitle);
            }
        }
        return;
    }
    const StringsProject& strings = StringsOrEmpty();
    const Node& node = *entry.Node;
    const MessageState& state = entry.State;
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

void MessageList::PlaceHistoryRows(std::vector<ChatRow>& batch) {
    float total = 0.0f;
    for (const ChatRow& row : batch) {
        total += row.height;
    }
    if (total == 0.0f) {
        return;
    }
    // The same gap as between live bubbles, so a rebuilt chat looks as it did when played.
    const float gap = Spacing + Padding;
    const float shift = total + gap * static_cast<float>(batch.size());
    SetContainerHeight(ContainerHeight() + shift);
    for (ChatRow& row : rows.value) {
        row.top -= shift;
        if (row.bubble) {
            if (auto* rect = row.bubble->Rect()) {
                rect->SetAnchoredPositionY(row.top);
            }
        }
    }
    float top = 0.0f;
    for (auto it = batch.rbegin(); it != batch.rend(); ++it) {
        it->top = top;
        top -= it->height + gap;
    }
    // Newest first onto the front: the oldest ends up on top.
    for (ChatRow& row : batch) {
        rows.value.push_front(std::move(row));
    }
    liveBegin.value = liveBegin.value + batch.size();
    liveEnd.value = liveEnd.value + batch.size();
    for (std::size_t i = batch.size(); i-- > 0;) {
        const ChatRow& row = (rows.value)[i];
        if (row.sample != ChapterTitle) {
            OnBubbleAdded.Invoke(row, Placement::History);
        }
    }
}

}  // namespace game
