#include "quest/Quest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <utility>

#include "achievements/AchievementsSystem.h"
#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "cheats/Cheats.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "quest/AwayClock.h"
#include "quest/ChatUI.h"
#include "quest/LeftTheChat.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/MusicMixer.h"
#include "quest/PumpStep.h"
#include "quest/QuestTexts.h"
#include "services/GameAnalytics.h"
#include "story/ContentError.h"
#include "ui/AchievementWidgetContainer.h"
#include "ui/AchievementWidgetUI.h"
#include "ui/AchievementsUI.h"
#include "ui/DialogueUI.h"
#include "ui/ImageFader.h"
#include "ui/LastSeenLabel.h"
#include "ui/RateMyAppUI.h"
#include "ui/SettingsUI.h"

namespace game {

using namespace QuestTexts;

// =============================================================================================
// Waits
// =============================================================================================

std::int32_t Quest::GetWaitAfter(const Node& node, const StringsProject& strings) {
    return PumpStep::WaitSeconds(node, strings);
}

std::int32_t Quest::GetWaitAfter(const Node& node) const {
    return GetWaitAfter(node, Strings());
}

std::string Quest::FormatCountdown(std::int32_t remaining) {
    char label[32];
    std::snprintf(label, sizeof label, "%02d:%02d", remaining / 60, remaining % 60);
    return label;
}

void Quest::ProccessWaitMessage(const Node& node) {
    const std::int32_t length = GetWaitAfter(node);
    if (mode.value == Mode::Messages) {
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        if (messagesList.value) {
            messagesList.value->AddSystemMessage(phrases.empty() ? std::string() : phrases.front(),
                                                 true, true);
        }
        gameSave.value->AddSystemMessage(node.ID);
        gameSave.value->WriteLatest();
        SetMode(Mode::Waiting);
        if (waitingText.value) {
            // Shown at once, not one step later.
            waitingText.value->SetText(
                FormatCountdown(length - static_cast<std::int32_t>(std::trunc(timePassed.value))));
        }
        ReportBlock(node.ID);
        GameAnalytics::OnWaitBlock();
        if (length > 30) {
            GameAnalytics::OnLongWaitBlock();
        }
        return;
    }
    if (mode.value != Mode::Waiting) {
        return;
    }
    if (gameSave.value->ActiveRecord) {
        gameSave.value->ActiveRecord->PassedTime = timePassed.value;
    }
    if (timePassed.value >= static_cast<float>(length)) {
        timePassed.value -= static_cast<float>(length);
        nodeData.value->Next();
        SetMode(Mode::Messages);
        return;
    }
    if (waitingText.value) {
        waitingText.value->SetText(
            FormatCountdown(length - static_cast<std::int32_t>(std::trunc(timePassed.value))));
    }
}

void Quest::SkipWaiting() {
    auto skip = [self = engine::WeakHandle<Quest>(this)] {
        Quest* quest = self.Get();
        if (quest && quest->nodeData.value) {
            quest->timePassed.value = 0.0f;
            quest->NextBlock();
        }
    };
    if (!yesNoDialogue.value) {
        skip();
        return;
    }
    yesNoDialogue.value->ShowYesNo(Strings().GetById(kSkipWaitText),
                                   Strings().GetById(kSkipWaitCaption),
                                   [skip](DialogueUI::DialogueResult result) {
                                       if (result == DialogueUI::DialogueResult::Yes) {
                                           skip();
                                       }
                                   });
}

void Quest::ApplyPassedTimeFromTimer() {
    timePassed.value += static_cast<float>(GameApplication::PassedTimeFromTimer);
    GameApplication::PassedTimeFromTimer = 0;
}

void Quest::OnApplicationPause(bool paused) {
    const bool waiting = mode.value == Mode::Waiting;
    if (!paused) {
        // The wait went on while the player was away: the clock's time counts now.
        if (waiting)
            timePassed.value += AwayClock::TakeAwaySeconds();
        return;
    }
    if (waiting)
        AwayClock::Store();
    // The process may not come back (the window closed, the system stopped it): the journal
    // is written, with the time already waited, so that the next start rebuilds this chat.
    if (gameSave.value) {
        if (waiting && gameSave.value->ActiveRecord)
            gameSave.value->ActiveRecord->PassedTime = timePassed.value;
        gameSave.value->Save();
    }
}

void Quest::ApplyTimeAway() {
    if (mode.value != Mode::Waiting) {
        // Left during a wait that has since been skipped or played on elsewhere.
        AwayClock::Forget();
        return;
    }
    // A wait left by closing the game: the time since counts as an absence, and the contact
    // has been offline since the wait began, not since this start.
    const float waitedBefore = timePassed.value;
    engine::LocalDateTime leftAt;
    timePassed.value += AwayClock::TakeAwaySeconds(&leftAt);
    if (waitingText.value && nodeData.value && nodeData.value->Current) {
        waitingText.value->SetText(
            FormatCountdown(GetWaitAfter(*nodeData.value->Current) -
                            static_cast<std::int32_t>(std::trunc(timePassed.value))));
    }
    if (offlineLabel.value) {
        offlineLabel.value->SetSeenAt(AwayClock::Before(leftAt, waitedBefore));
    }
}

}  // namespace game
