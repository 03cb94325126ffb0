#include "save/QuestSave.h"

#include <utility>

namespace game {

void QuestSave::PushActiveRecord(std::optional<MessageState> newRecord) {
    // An open entry for the same node is replaced, not closed.
    if (ActiveChapter && ActiveRecord && (!newRecord || newRecord->ID != ActiveRecord->ID)) {
        ActiveRecord->Music = Music;
        ActiveRecord->Karma = Karma;
        ActiveChapter->Messages.push_back(*ActiveRecord);
    }
    ActiveRecord = std::move(newRecord);
}

void QuestSave::BeginChapter(std::string_view name) {
    PushActiveRecord(std::nullopt);
    if (ActiveChapter)
        Chapters.push_back(std::move(*ActiveChapter));
    ActiveChapter.emplace();
    ActiveChapter->VideId = std::string(name);
}

void QuestSave::AddNpcMessage(std::int32_t id, NpcType type) {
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
    Karma += value;
    ActiveRecord->Karma = Karma;
}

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
    return SaveJson::WriteText(*this);
}

void QuestSave::ReadInto(QuestSave& target, std::string_view json) {
    SaveJson::ReadRecord(json, target);
}

bool QuestSave::DoLoad(std::string_view json) {
    std::unique_ptr<QuestSave> parsed = LoadFromJson(json);
    Chapters = std::move(parsed->Chapters);
    ActiveChapter = std::move(parsed->ActiveChapter);
    ActiveRecord = std::move(parsed->ActiveRecord);
    Music = parsed->Music;
    Karma = parsed->Karma;
    return true;
}

}  // namespace game
