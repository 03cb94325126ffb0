#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/BaseSave.h"
#include "save/SaveJson.h"

namespace game {

// The kind of a journal entry.
enum class MessageType : std::int32_t { Npc = 0, Choice = 1, System = 2, Minigame = 3 };

// Who sent the chat lines of an Npc entry.
enum class NpcType : std::int32_t {
    NonNPC = 0,
    Character = 1,
    Cripple = 2,
    Plumpy = 3,
    Dictophone = 4,
    Blonde = 5,
    Biker = 6,
    Somebody = 7,
};

// The music mood.
enum class MusicType : std::int32_t { No = 0, Scary = 1, Dynamic = 2, Calm = 3 };

namespace SaveJson {
template <>
struct EnumRange<MessageType> {
    static constexpr int First = 0, Last = 3;
};
template <>
struct EnumRange<NpcType> {
    static constexpr int First = 0, Last = 7;
};
template <>
struct EnumRange<MusicType> {
    static constexpr int First = 0, Last = 3;
};
}  // namespace SaveJson

// One journal entry: one story node the quest processed.
struct MessageState {
    MessageType Type = MessageType::Npc;
    MusicType Music = MusicType::No;
    NpcType NPC = NpcType::NonNPC;
    std::int32_t ID = 0;
    std::int32_t Choice = -1;
    std::int32_t Index = 1;
    bool KeyPoint = false;
    double PassedTime = 0;
    std::int32_t Karma = 0;
    bool PrintToChat = false;

    bool operator==(const MessageState&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("Type", self.Type);
        visit("Music", self.Music);
        visit("NPC", self.NPC);
        visit("ID", self.ID);
        visit("Choice", self.Choice);
        visit("Index", self.Index);
        visit("KeyPoint", self.KeyPoint);
        visit("PassedTime", self.PassedTime);
        visit("Karma", self.Karma);
        visit("PrintToChat", self.PrintToChat);
    }
};

// One chapter of the current run with its closed journal entries, oldest first.
struct ChapterState {
    std::optional<std::string> VideId;
    std::vector<MessageState> Messages;

    bool operator==(const ChapterState&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("VideId", self.VideId);
        visit("Messages", self.Messages);
    }
};

// The story progress of one story line: a journal of the nodes processed, in play order.
// Nothing here saves; the caller calls Save() when it chooses.
class QuestSave : public BaseSave {
public:
    std::vector<ChapterState> Chapters;
    std::optional<ChapterState> ActiveChapter;
    std::optional<MessageState> ActiveRecord;
    MusicType Music = MusicType::No;
    std::int32_t Karma = 0;

    void BeginChapter(std::string_view name);
    void AddNpcMessage(std::int32_t id, NpcType type);
    void AddSystemMessage(std::int32_t id);
    void AddChoice(std::int32_t id, std::int32_t choice, bool keyPoint, bool print);
    void AddMinigame(std::int32_t id);
    // Adds `value` (negative lowers it); only while an entry is open.
    void DecreaseKarma(std::int32_t value);
    // Drops the latest key-point choice and everything after it in the active chapter.
    void RewindToKeyPoint();
    // Forgets the run; karma is kept.
    void ResetProgress() override;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("Chapters", self.Chapters);
        visit("ActiveChapter", self.ActiveChapter);
        visit("ActiveRecord", self.ActiveRecord);
        visit("Music", self.Music);
        visit("Karma", self.Karma);
    }

protected:
    bool DoLoad(std::string_view json) override;
    std::string ToJsonText() const override;
    // Parses the text as the concrete record.
    virtual std::unique_ptr<QuestSave> LoadFromJson(std::string_view json) const = 0;

    // Reads the members shared by every quest save into `target`.
    static void ReadInto(QuestSave& target, std::string_view json);

private:
    void PushActiveRecord(std::optional<MessageState> newRecord);

    mutable SaveJson::ListText<ChapterState> chaptersText;
    mutable SaveJson::ListText<MessageState> activeMessagesText;
};

}  // namespace game
