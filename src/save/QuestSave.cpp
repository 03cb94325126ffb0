#include "save/QuestSave.h"

#include <type_traits>
#include <utility>

namespace game {

void QuestSave::PushActiveRecord(std::optional<MessageState> newRecord) {
    // An open entry for the same node is replaced, not closed.
    if (ActiveChapter && ActiveRecord && (!newRecord || newRecord->ID != ActiveRecord->ID)) {
        // The closing entry is stamped with the current music and karma, which RewindToKeyPoint
        // later restores.
        ActiveRecord->Music = Music;
        ActiveRecord->Karma = Karma;
        ActiveChapter->Messages.push_back(*ActiveRecord);
    }
    ActiveRecord = std::move(newRecord);
}

void QuestSave::BeginChapter(std::string_view name) {
    // The open entry must be closed before the chapter is moved away, or it would miss the history
    // it belongs to.
    PushActiveRecord(std::nullopt);
    if (ActiveChapter)
        Chapters.push_back(std::move(*ActiveChapter));
    ActiveChapter.emplace();
    ActiveChapter->VideId = std::string(name);
}

void QuestSave::AddNpcMessage(std::int32_t id, NpcType type) {
    // Another bubble of the same node only advances Index: three calls with one new ID leave a
    // single entry, its Index raised twice.
    if (ActiveRecord && ActiveRecord->ID == id) {
        ++ActiveRecord->Index;
        return;
    }
    MessageState entry;
    entry.Type = MessageType::Npc;
    entry.NPC = type;
    entry.ID = id;
    PushActiveRecord(entry);
}

void QuestSave::AddSystemMessage(std::int32_t id) {
    MessageState entry;
    entry.Type = MessageType::System;
    entry.ID = id;
    PushActiveRecord(entry);
}

void QuestSave::AddChoice(std::int32_t id, std::int32_t choice, bool keyPoint, bool print) {
    MessageState entry;
    entry.Type = MessageType::Choice;
    entry.ID = id;
    entry.Choice = choice;
    entry.KeyPoint = keyPoint;
    entry.PrintToChat = print;
    PushActiveRecord(entry);
}

void QuestSave::AddMinigame(std::int32_t id) {
    MessageState entry;
    entry.Type = MessageType::Minigame;
    entry.ID = id;
    PushActiveRecord(entry);
}

void QuestSave::DecreaseKarma(std::int32_t value) {
    if (!ActiveRecord)
        return;
    // The value is added, so a negative one lowers karma: 5 with -2 gives 3.
    Karma += value;
    ActiveRecord->Karma = Karma;
}

// Reopens the entry just before the latest closed key point. With closed entries 1, 2, 3 (key
// point), 4 and 5 open, it drops 5, 4 and 3, reopens 2 and leaves 1 in the list.
void QuestSave::RewindToKeyPoint() {
    ActiveRecord.reset();
    if (!ActiveChapter)
        return;
    std::vector<MessageState>& messages = ActiveChapter->Messages;
    bool previousWasKeyPoint = false;
    while (!messages.empty()) {
        MessageState removed = std::move(messages.back());
        messages.pop_back();
        if (previousWasKeyPoint) {
            Music = removed.Music;
            Karma = removed.Karma;
            ActiveRecord = std::move(removed);
            return;
        }
        previousWasKeyPoint = removed.KeyPoint;
    }
}

void QuestSave::ResetProgress() {
    ActiveChapter.reset();
    ActiveRecord.reset();
    Music = MusicType::No;
    Chapters.clear();
}

std::string QuestSave::ToJsonText() const {
    // The journal is written after every node: its closed chapters and entries are kept as text
    // and only what changed since the last write is serialised.
    std::string out;
    out.reserve(4096);
    SaveJson::WriteRecord(out, *this, 0, [this](std::string& text, const auto& field, int depth) {
        using Field = std::decay_t<decltype(field)>;
        if constexpr (std::is_same_v<Field, std::vector<ChapterState>>) {
            chaptersText.Write(text, field, depth);
            return true;
        } else if constexpr (std::is_same_v<Field, std::optional<ChapterState>>) {
            if (!field)
                return false;
            SaveJson::WriteRecord(text, *field, depth,
                                  [this](std::string& inner, const auto& member, int at) {
                                      if constexpr (std::is_same_v<std::decay_t<decltype(member)>,
                                                                   std::vector<MessageState>>) {
                                          activeMessagesText.Write(inner, member, at);
                                          return true;
                                      } else {
                                          return false;
                                      }
                                  });
            return true;
        } else {
            return false;
        }
    });
    return out;
}

void QuestSave::ReadInto(QuestSave& target, std::string_view json) {
    SaveJson::ReadRecord(json, target);
}

bool QuestSave::DoLoad(std::string_view json) {
    // A parse error throws here, before any member of this record has changed.
    std::unique_ptr<QuestSave> parsed = LoadFromJson(json);
    Chapters = std::move(parsed->Chapters);
    ActiveChapter = std::move(parsed->ActiveChapter);
    ActiveRecord = std::move(parsed->ActiveRecord);
    Music = parsed->Music;
    Karma = parsed->Karma;
    return true;
}

}  // namespace game
