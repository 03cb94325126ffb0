// Rebuilding the chat of a saved story line: the history of every chapter played, then the
// record in play, so that the player is back where they left.
#include <cmath>
#include <string>
#include <utility>

#include "achievements/StoryChapters.h"
#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "engine/platform/Log.h"
#include "engine/ui/Text.h"
#include "quest/JournalCheck.h"
#include "quest/MessageList.h"
#include "quest/Quest.h"
#include "save/QuestSave.h"
#include "story/ContentError.h"
#include "story/Dialogue.h"
#include "story/History.h"
#include "story/NodeKind.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"

namespace game {

namespace {

constexpr std::int32_t kChapterWithoutRecords = 3419;

std::string Describe(const std::string& chapter, std::size_t index, const MessageState& record) {
    return chapter + " record " + std::to_string(index) + " (node " + std::to_string(record.ID) +
           ")";
}

// The records of a finished chapter that the current content can still show: a record whose
// node is gone or is now another kind of node is left out of the chat (the save keeps it).
ChapterState ShowableRecords(const ChapterState& chapter, const Dialogue& dialogue,
                             const JournalCheck& rules) {
    ChapterState showable;
    showable.VideId = chapter.VideId;
    for (std::size_t i = 0; i < chapter.Messages.size(); ++i) {
        const MessageState& record = chapter.Messages[i];
        const Node* node = dialogue.GetNodeById(record.ID);
        const std::string problem =
            node ? rules.KindProblem(*node, record) : std::string("the node is gone");
        if (problem.empty()) {
            showable.Messages.push_back(record);
        } else {
            engine::Log::Warning("Resume: " + Describe(*chapter.VideId, i, record) +
                                 " left out of the chat: " + problem);
        }
    }
    return showable;
}

}  // namespace

bool Quest::RepairActiveChapter(const JournalCheck& rules, std::filesystem::path* kept) {
    ChapterState& active = *gameSave.value->ActiveChapter;
    std::vector<MessageState> journal = active.Messages;
    if (gameSave.value->ActiveRecord)
        journal.push_back(*gameSave.value->ActiveRecord);
    std::string why;
    const std::size_t keep = rules.FirstMismatch(*Dialogue.value, journal, &why);
    if (keep == journal.size())
        return false;
    // The copy is made before the records go: what the journal held must survive the write.
    *kept = gameSave.value->KeepCopy();
    engine::Log::Warning("Resume: " + Describe(*active.VideId, keep, journal[keep]) + " and the " +
                         std::to_string(journal.size() - keep - 1) +
                         " records after it dropped: " + why);
    journal.resize(keep);
    if (journal.empty()) {
        // Nothing of the chapter still holds: it starts again, with the karma it began with.
        if (const ChapterFiguresState* entered = GameApplication::GetChapterState(*active.VideId))
            gameSave.value->Karma = entered->Karma;
        active.Messages.clear();
        gameSave.value->ActiveRecord.reset();
        return true;
    }
    // The last record that holds is where the player goes on, as after a rewind.
    MessageState last = std::move(journal.back());
    journal.pop_back();
    active.Messages = std::move(journal);
    gameSave.value->Karma = last.Karma;
    gameSave.value->Music = last.Music;
    gameSave.value->ActiveRecord = std::move(last);
    return true;
}

bool Quest::DropRecordsThatNoLongerHold() {
    if (!gameSave.value || !gameSave.value->ActiveChapter || !Dialogue.value)
        return false;
    const JournalCheck rules(Strings(), GameApplication::WasBonusChapterStarted());
    std::filesystem::path kept;
    if (!RepairActiveChapter(rules, &kept))
        return false;
    gameSave.value->Save();
    PlayerNotices::RecordsDropped(gameSave.value->GetPathToGameSaveFile(), kept);
    return true;
}

void Quest::ResumeGame() {
    History history;
    ResumeFinishedChapters(history);
    LoadChapter(*gameSave.value->ActiveChapter->VideId);
    DropRecordsThatNoLongerHold();
    MarkChapterStart(history, *gameSave.value->ActiveChapter->VideId);
    if (gameSave.value->ActiveRecord) {
        const MessageState record = *gameSave.value->ActiveRecord;
        ResumeActiveRecord(record, history);
    }
    if (messagesList.value) {
        messagesList.value->history.value = std::move(history);
        messagesList.value->LoadMessagesFromHistory(
            messagesList.value->messagesCountForHistroyRetrieve);
    }
    StartCoroutine(DelayedScrollToLast());
    ApplyMusic(gameSave.value->Music);
}

void Quest::ResumeFinishedChapters(History& history) {
    const JournalCheck rules(Strings(), GameApplication::WasBonusChapterStarted());
    for (const ChapterState& chapter : gameSave.value->Chapters) {
        if (!chapter.VideId) {
            continue;
        }
        bool shown = false;
        try {
            LoadChapter(*chapter.VideId);
            const ChapterState showable = ShowableRecords(chapter, *Dialogue.value, rules);
            // Its title goes above its lines, as when the chapter began.
            if (!showable.Messages.empty())
                MarkChapterStart(history, *chapter.VideId);
            shown = Dialogue.value->RetrieveHistory(&showable, &history);
        } catch (const ContentError& error) {
            // A finished chapter is history only: the story goes on without it.
            engine::Log::Warning(std::string("Resume: ") + error.what() + "; the history of " +
                                 *chapter.VideId + " is left out");
        }
        if (!shown && messagesList.value) {
            messagesList.value->Append(Strings().GetById(kChapterWithoutRecords),
                                       messagesList.value->SystemMessage, false);
        }
    }
}

void Quest::ResumeActiveRecord(const MessageState& record, History& history) {
    Dialogue.value->RetrieveHistory(&*gameSave.value->ActiveChapter, &history);
    nodeData.value->SetNode(record.ID);
    const Node* node = nodeData.value->Current;
    switch (record.Type) {
        case MessageType::Npc:
            ResumeBubbles(record, node);
            break;
        case MessageType::Choice:
            ApplyPlayerChoice(record.Choice);
            break;
        case MessageType::System:
            ResumeWait(record, node);
            break;
        case MessageType::Minigame:
            if (node) {
                if (messagesList.value) {
                    messagesList.value->Append(node->LocalizedExtra(Strings()) + ".",
                                               messagesList.value->Response, false);
                }
                nodeData.value->Next();
                SetMode(Mode::Messages);
            }
            break;
    }
}

// The bubbles of the node that were shown already are shown again, without their delays.
void Quest::ResumeBubbles(const MessageState& record, const Node* node) {
    if (record.Index <= 0 || !node) {
        return;
    }
    MessageUI* sample =
        messagesList.value ? messagesList.value->GetMessageSampleBy(record.NPC) : nullptr;
    for (std::int32_t shown = 0; shown < record.Index && nodeData.value->Current == node; ++shown) {
        if (messagesList.value) {
            messagesList.value->Append(nodeData.value->MessageForChat(), sample, false);
        }
        nodeData.value->Next();
    }
    SetMode(Mode::Messages);
}

// A wait goes on with the time it had already run.
void Quest::ResumeWait(const MessageState& record, const Node* node) {
    if (!node || NodeKind::Of(*node, Strings()).role != NodeKind::Role::Wait) {
        return;
    }
    if (messagesList.value) {
        messagesList.value->Append(nodeData.value->MessageForChat(),
                                   messagesList.value->SystemMessage, false);
    }
    timePassed.value = static_cast<float>(record.PassedTime);
    SetMode(Mode::Waiting);
    if (waitingText.value) {
        waitingText.value->SetText(FormatCountdown(
            GetWaitAfter(*node) - static_cast<std::int32_t>(std::trunc(timePassed.value))));
    }
}

void Quest::MarkChapterStart(History& history, const std::string& chapter) {
    // Chapters without a title leave no mark, so their history is only their lines.
    if (StoryChapters::TitleId(chapter) != 0)
        history.PushChapterStart(chapter);
}

engine::Coroutine Quest::DelayedScrollToLast() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    if (messagesList.value) {
        messagesList.value->ScrollToLast();
    }
}

}  // namespace game
