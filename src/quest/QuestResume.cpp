// Rebuilding the chat of a saved story line: the history of every chapter played, then the
// record in play, so that the player is back where they left.
#include <cmath>
#include <utility>

#include "engine/ui/Text.h"
#include "quest/MessageList.h"
#include "quest/Quest.h"
#include "save/QuestSave.h"
#include "story/Dialogue.h"
#include "story/History.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"

namespace game {

namespace {

constexpr std::int32_t kChapterWithoutRecords = 3419;

}  // namespace

void Quest::ResumeGame() {
    History history;
    for (const ChapterState& chapter : gameSave->Chapters) {
        if (!chapter.VideId) {
            continue;
        }
        LoadChapter(*chapter.VideId);
        if (!Dialogue->RetrieveHistory(&chapter, &history) && messagesList) {
            messagesList->Append(Strings().GetById(kChapterWithoutRecords),
                                 messagesList->SystemMessage, false);
        }
    }
    LoadChapter(*gameSave->ActiveChapter->VideId);
    if (gameSave->ActiveRecord) {
        const MessageState record = *gameSave->ActiveRecord;
        Dialogue->RetrieveHistory(&*gameSave->ActiveChapter, &history);
        nodeData->SetNode(record.ID);
        const Node* node = nodeData->Current;
        switch (record.Type) {
            case MessageType::Npc:
                if (record.Index > 0 && node) {
                    MessageUI* sample =
                        messagesList ? messagesList->GetMessageSampleBy(record.NPC) : nullptr;
                    for (std::int32_t shown = 0; shown < record.Index && nodeData->Current == node;
                         ++shown) {
                        if (messagesList) {
                            messagesList->Append(nodeData->MessageForChat(), sample, false);
                        }
                        nodeData->Next();
                    }
                    SetMode(Mode::Messages);
                }
                break;
            case MessageType::Choice:
                ApplyPlayerChoice(record.Choice);
                break;
            case MessageType::System:
                if (node && node->LocalizedTag(Strings()) == "WAIT") {
                    if (messagesList) {
                        messagesList->Append(nodeData->MessageForChat(),
                                             messagesList->SystemMessage, false);
                    }
                    timePassed = static_cast<float>(record.PassedTime);
                    SetMode(Mode::Waiting);
                    if (waitingText) {
                        waitingText->SetText(
                            FormatCountdown(GetWaitAfter(*node) -
                                            static_cast<std::int32_t>(std::trunc(timePassed))));
                    }
                }
                break;
            case MessageType::Minigame:
                if (node) {
                    if (messagesList) {
                        messagesList->Append(node->LocalizedExtra(Strings()) + ".",
                                             messagesList->Response, false);
                    }
                    nodeData->Next();
                    SetMode(Mode::Messages);
                }
                break;
        }
    }
    if (messagesList) {
        messagesList->history = std::move(history);
        messagesList->LoadMessagesFromHistory(messagesList->messagesCountForHistroyRetrieve);
    }
    StartCoroutine(DelayedScrollToLast());
    ApplyMusic(gameSave->Music);
}

engine::Coroutine Quest::DelayedScrollToLast() {
    co_await engine::WaitForEndOfFrame{};
    co_await engine::WaitForEndOfFrame{};
    if (messagesList) {
        messagesList->ScrollToLast();
    }
}

}  // namespace game
