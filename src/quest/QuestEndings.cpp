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
// Choices, karma and endings
// =============================================================================================

void Quest::ShowChoicesToPlayer() {
    if (!nodeData.value || !nodeData.value->Current) {
        return;
    }
    const std::vector<std::string> phrases = nodeData.value->Current->GetPhrases(Strings());
    if (choice1.value) {
        choice1.value->SetText(phrases.size() > 0 ? phrases[0] : std::string());
    }
    if (choice2.value) {
        choice2.value->SetText(phrases.size() > 1 ? phrases[1] : std::string());
    }
    // An earlier success screen may have hidden it.
    SetActive(secondChoiceButton.value, true);
    SetMode(Mode::Choice);
    timePassed.value = 0.0f;
    messagesDelay = kDelayAfterChoice;
    gameSave.value->Save();
    GameAnalytics::OnShowChoices();
}

void Quest::ChooseFirstOption() {
    ApplyPlayerChoice(0);
}

void Quest::ChooseSecondOption() {
    ApplyPlayerChoice(1);
}

void Quest::ApplyPlayerChoice(std::int32_t index) {
    if (mode.value == Mode::GameOver) {
        SetMode(Mode::Loading);
        FadeThen(true, [this, index] { FinishGameOverFade(index); });
        return;
    }
    if (!nodeData.value || !nodeData.value->Current || !nodeData.value->Current->IsPlayer) {
        return;
    }
    const Node& node = *nodeData.value->Current;
    const NodeKind kind = NodeKind::Of(node, Strings());
    const bool print = kind.print;
    const bool keyPoint = kind.keyPoint;
    gameSave.value->AddChoice(node.ID, index, keyPoint, print);
    nodeData.value->MessageIndex = index;
    // The answer goes under the newest line, wherever the player had scrolled to.
    if (messagesList.value) {
        messagesList.value->JumpToLast();
    }
    if (print && messagesList.value) {
        messagesList.value->AddPlayerMessage(nodeData.value->MessageForChat(), true, true);
    }
    gameSave.value->WriteLatest();
    NextBlock();
    SetMode(Mode::Messages);
    timePassed.value = 0.0f;
}

void Quest::FinishGameOverFade(std::int32_t index) {
    if (index == 0) {
        GameApplication::ExitToMainMenu();
        return;
    }
    gameSave.value->RewindToKeyPoint();
    gameSave.value->Save();
    GameApplication::ResumeGame();
}

void Quest::ResolveBonusKarmaCheck(const Node& node, const PumpStep& step) {
    if (node.Messages.size() <= step.pick || !node.Messages[step.pick].Next) {
        engine::Log::Error("Quest: the karma check at node " + std::to_string(node.ID) +
                           " has no successor for text " + std::to_string(step.pick + 1));
    }
    MoveToNode(step.targetNode);
}

std::string Quest::EndingsFoundLine(const std::string& chapter) const {
    // Counted over the story line the chapter belongs to; a chapter outside it has no count.
    const bool bonus = GameApplication::WasBonusChapterStarted();
    std::unique_ptr<Endings> endings;
    if (bonus) {
        endings = std::make_unique<BonusPartEndings>();
    } else {
        endings = std::make_unique<MainPartEndings>();
    }
    if (!endings->HasEndingForChapter(chapter)) {
        return {};
    }
    int found = 0;
    for (const Endings::Table* table : {&endings->BadEndings(), &endings->GoodEndings()}) {
        for (const auto& [id, nodes] : *table) {
            found += endings->GetFoundEndingsCountForChapter(GameApplication::GetChapterState(id));
        }
    }
    return ExtensionMethods::FormatPlaceholders(
        Strings().GetById(kEndingsFound),
        {std::to_string(found), std::to_string(endings->GetTotalEndingsCount())});
}

std::string Quest::ResolveKarmaCheck(std::int32_t karma) const {
    return Rules(false).ResolveKarmaCheck(karma);
}

PumpRules Quest::Rules(bool bonusPart) const {
    return {KarmaThreshold, KarmaBonusThreshold, GoodKarmaChapter, BadKarmaChapter, bonusPart};
}

PumpRules Quest::Rules() const {
    return Rules(GameApplication::WasBonusChapterStarted());
}

std::int32_t Quest::Karma() const {
    return gameSave.value ? gameSave.value->Karma : 0;
}

void Quest::ProccessEnding(const Node& node, const PumpStep& step) {
    timePassed.value = 0.0f;
    const std::string target = step.chapter;
    if (step.action == PumpStep::Action::GameEnd) {
        const bool success = step.success;
        const std::string chapter = ActiveChapterId();
        const std::int32_t id = node.ID;
        if (success) {
            GameApplication::SaveGameStatusAsCompleted();
            ShowCompleteGameButton();
        } else {
            ShowRestartGameOptions();
        }
        GameApplication::OnEndingHappened(chapter, id, success);
        const std::vector<std::string> phrases = node.GetPhrases(Strings());
        if (messagesList.value) {
            messagesList.value->AddEndingCard(phrases.empty() ? std::string() : phrases.front(),
                                              Strings().GetById(success ? kGoodEnding : kBadEnding),
                                              success, EndingsFoundLine(chapter), true, true);
        }
        gameSave.value->AddSystemMessage(id);
        gameSave.value->WriteLatest();
        OnGameEnded.Invoke(chapter, id, success);
        return;
    }
    GameApplication::OnNewChapterStarted(target, gameSave.value->Karma);
    GameAnalytics::OnQuestChapterStarted(target);
    gameSave.value->BeginChapter(target);
    gameSave.value->Save();
    LoadChapter(target);
    if (messagesList.value) {
        messagesList.value->AddChapterTitle(target);
    }
    if (switcher.value) {
        switcher.value->ClearParticipants();
    }
}

void Quest::ShowCompleteGameButton() {
    if (choice1.value) {
        choice1.value->SetText(Strings().GetById(kToMainMenu));
    }
    SetActive(secondChoiceButton.value, false);
    SetMode(Mode::GameOver);
    GameApplication::SetQuestCompleted();
    gameSave.value->Save();
}

void Quest::ShowRestartGameOptions() {
    if (choice1.value) {
        choice1.value->SetText(Strings().GetById(kFailToMainMenu));
    }
    if (choice2.value) {
        choice2.value->SetText(Strings().GetById(kRestartFromKeyPoint));
    }
    SetActive(secondChoiceButton.value, true);
    SetMode(Mode::GameOver);
}

}  // namespace game
