#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "quest/ChatRow.h"
#include "save/QuestSave.h"
#include "story/History.h"

namespace engine {
class AudioSource;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace engine

namespace game {

class MessageUI;

// The chat view: a vertical scroll view whose content, the child "Messages", holds the bubbles.
// Set up by the scene: the list's own RectTransform is the viewport; "Messages" has its pivot on
// its bottom edge and its anchor on the viewport's top edge (so it grows upward); a ScrollRect and
// an AudioSource (the message sound) on the list's own object; `Samples` a parent far from view.
// An optional child "NewMessagesPill" (a button with a "Text" label) counts the bubbles that come
// in while the player reads back and, tapped, glides down to them.
// The ten sample fields start as bubble templates (kept inactive by the scene) and are replaced
// by active off-screen samples, named as the field, when the list is created.
//
// Every line is a row (ChatRow), measured once on its sample. Only the rows in and near the view
// have a live bubble: a row that leaves the view gives its bubble back to a small pool, from
// which the rows coming into view are shown, so a long chat costs the memory of its rows.
class MessageList : public engine::ComponentOf<MessageList> {
public:
    // How a bubble came into the chat.
    enum class Placement { Bottom, History };

    MessageUI* Magpie = nullptr;
    MessageUI* Operator = nullptr;
    MessageUI* Dictophone = nullptr;
    MessageUI* Cripple = nullptr;
    MessageUI* Plumpy = nullptr;
    MessageUI* Response = nullptr;
    MessageUI* SystemMessage = nullptr;
    MessageUI* Blonde = nullptr;
    MessageUI* Biker = nullptr;
    MessageUI* Somebody = nullptr;
    // The chat's own rows, not lines of the story: a chapter's title where it begins, and the
    // card of an ending (its line, headed by the kind, with the count of endings found). Both
    // optional; made into samples like the ten above.
    MessageUI* ChapterTitle = nullptr;
    MessageUI* EndingCard = nullptr;
    engine::Color GoodEndingColor = engine::Color::White();
    engine::Color BadEndingColor = engine::Color::White();

    float Spacing = 5.0f;
    float Padding = 5.0f;
    engine::RectTransform* Samples = nullptr;
    // How far beyond the view, in canvas pixels, rows keep their live bubbles.
    float evaluationDelta = 50.0f;
    // Played nodes not yet shown; the quest sets it once on resume.
    engine::InstanceOnly<History> history;
    float loadMessagesFromHistoryThreshold = 400.0f;
    std::int32_t messagesCountForHistroyRetrieve = 30;

    // Every line put into the chat, in the order made (history rows newest first, as a batch
    // makes them).
    engine::Event<const ChatRow&, Placement> OnBubbleAdded;

    MessageList() = default;

    void AddNpcMessage(const std::string& text, NpcType npc, bool withAnimation, bool withSound);
    void AddSystemMessage(const std::string& text, bool withAnimation, bool withSound);
    void AddPlayerMessage(const std::string& text, bool withAnimation, bool withSound);
    void Append(const std::string& text, MessageUI* sample, bool withAnimation);
    // A chapter's title across the chat where it begins; nothing for a chapter without one.
    // Not a line of the story: OnBubbleAdded does not hear of it.
    void AddChapterTitle(const std::string& chapter);
    // An ending's line on its card: `kind` above it, `count` ("endings found...") under it
    // when not empty; heard by OnBubbleAdded as a system line.
    void AddEndingCard(const std::string& text, const std::string& kind, bool good,
                       const std::string& count, bool withAnimation, bool withSound);
    // Null for NonNPC.
    MessageUI* GetMessageSampleBy(NpcType npcType) const;
    void Clear();
    void SetHistory(History newHistory);
    void LoadMessagesFromHistory(std::int32_t maxCount);
    void ScrollToLast();
    void ScrollTo(float value);
    // Stops any scrolling and shows the newest bubble at once (the player answers).
    void JumpToLast();
    // Bubbles that came in below the view since the player scrolled back; the pill shows them.
    int UnseenCount() const { return unseen.value; }
    // Gives the rows in and near the view their live bubbles, and takes them from the others.
    void DisableInvisibleMessages();

    engine::RectTransform* Container() const { return container.value; }
    engine::RectTransform* Viewport() const { return rectTransform.value; }
    engine::ScrollRect* Scroll() const { return scroll.value; }
    // Every row of the chat, top to bottom.
    const std::deque<ChatRow>& Rows() const { return rows.value; }
    // The live bubbles, top to bottom: those of the rows in and near the view.
    std::vector<MessageUI*> Bubbles() const;
    // Live bubbles made so far, in use or waiting in the pool.
    std::size_t PooledBubbles() const { return made.value; }
    // The title row a chapter opens with; empty when the chapter has none.
    std::string ChapterTitleText(const std::string& chapter) const;

protected:
    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    // Follows the list's height and position, which change only in frames that run anyway.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    MessageUI* CreateSample(const char* name, MessageUI* tmpl);
    // Puts a new row at the bottom; `followed` tells whether the view went with it.
    const ChatRow& AppendRow(ChatRow row, bool withAnimation, bool& followed);
    // A line of the story at the bottom, told to OnBubbleAdded.
    void Post(ChatRow row, bool withAnimation);
    // An ending card's kind and count on `card`'s header and footer.
    void ShowCardParts(MessageUI& card, const std::string& kind, bool good,
                       const std::string& count) const;
    // A row for `text`, measured on its sample.
    ChatRow Measure(const std::string& text, MessageUI* sample);
    // The rows of one history entry, newest first, and their place above the rows there are.
    void MeasureHistoryRows(const HistoryMessage& entry, std::vector<ChatRow>& batch);
    void PlaceHistoryRows(std::vector<ChatRow>& batch);
    void ShowRow(ChatRow& row);
    void HideRow(ChatRow& row);
    // The half-open run of rows in and near the view.
    std::pair<std::size_t, std::size_t> RowsInView() const;
    void ShowPill();
    void HidePill();
    engine::Coroutine GlideToLast();
    float ScrollPosition() const;
    float ContainerHeight() const;
    float ContainerY() const;
    void SetContainerHeight(float height);
    void PutIntoContainer(MessageUI* bubble, const MessageUI* sample, float top);

    engine::InstanceOnly<engine::RectTransform*> container{nullptr};
    engine::InstanceOnly<engine::RectTransform*> rectTransform{nullptr};
    engine::InstanceOnly<engine::ScrollRect*> scroll{nullptr};
    engine::InstanceOnly<engine::AudioSource*> messageSound{nullptr};
    // The horizontal placement of each template, which its off-screen sample loses.
    engine::InstanceOnly<std::vector<std::pair<const MessageUI*, float>>> placementX;
    engine::InstanceOnly<engine::GameObject*> pill{nullptr};
    engine::InstanceOnly<engine::Text*> pillText{nullptr};
    engine::InstanceOnly<int> unseen{0};
    engine::InstanceOnly<engine::CoroutineHandle> glide;
    engine::InstanceOnly<std::deque<ChatRow>> rows;
    // Rows outside [liveBegin, liveEnd) have no bubble.
    engine::InstanceOnly<std::size_t> liveBegin{0};
    engine::InstanceOnly<std::size_t> liveEnd{0};
    // Bubbles out of use, inactive in the container, by sample.
    engine::InstanceOnly<std::vector<std::pair<const MessageUI*, std::vector<MessageUI*>>>> spare;
    engine::InstanceOnly<std::size_t> made{0};
    // What the live run was last chosen for: the list's reach below the view's top, the view's
    // height and the number of rows.
    struct ViewKey {
        float reach = -1.0f;
        float view = -1.0f;
        std::size_t rows = 0;
        bool operator==(const ViewKey&) const = default;
    };
    engine::InstanceOnly<ViewKey> shownFor;
};

}  // namespace game
