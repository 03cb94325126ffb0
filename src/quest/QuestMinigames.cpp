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
// Minigame hand-off
// =============================================================================================

void Quest::ShowMinigame() {
    if (mode.value != Mode::WaitMinigame || !nodeData.value || !nodeData.value->Current) {
        return;
    }
    const Node& node = *nodeData.value->Current;
    SetMode(Mode::Loading);
    const std::string description = nodeData.value->MessageForChat();
    minigameNodeId.value = node.ID;
    minigameTag.value = node.LocalizedTag(Strings());
    minigameAnswer.value = node.LocalizedExtra(Strings());
    GameAnalytics::OnQuestMinigameStarted(minigameTag.value, minigameNodeId.value);
    // The cursor leaves the node at once, past its other phrases too (they are not bubbles);
    // the fade only reports later.
    PumpStep::LeaveMinigame(*nodeData.value);
    if (nodeData.value->Current) {
        ReportBlock(nodeData.value->Current->ID);
    }
    FadeThen(true, [this, description] {
        currentMinigame.value = StartMinigameFor(
            {minigameTag.value, minigameAnswer.value, description, minigameNodeId.value});
        if (currentMinigame.value) {
            FadeThen(false, [this] { OnMinigameShown(); });
            return;
        }
        // No puzzle to show: the node ends as a skipped one, its answer posted as the reply.
        FadeThen(false, [this] { FinishMinigame(minigameAnswer.value, minigameNodeId.value); });
    });
}

Minigame* Quest::StartMinigameFor(const MinigameRequest& request) {
    if (!MinigameRegistry::Names(request.Tag)) {
        engine::Log::Warning("Quest: \"" + request.Tag + "\" names no minigame (node " +
                             std::to_string(request.NodeId) + "); its answer is posted");
        return nullptr;
    }
    // A puzzle the scene does not hold is skipped the same way, without a word.
    Minigame* minigame = minigames.value.Find(request.Tag);
    if (minigame) {
        minigame->Start(request);
    }
    return minigame;
}

bool Quest::MinigameIsRunning() const {
    return currentMinigame.value && currentMinigame.value->IsRunning();
}

bool Quest::MinigameIsComplete() const {
    return currentMinigame.value && currentMinigame.value->IsComplete();
}

void Quest::HideMinigame() {
    if (currentMinigame.value) {
        currentMinigame.value->Hide();
    }
}

void Quest::ProccessMinigameMessage() {
    if (MinigameIsComplete()) {
        WinMinigame();
    }
    timePassed.value = 0.0f;
}

void Quest::WinMinigame() {
    SetMode(Mode::Loading);
    if (currentMinigame.value) {
        minigameAnswer.value = currentMinigame.value->WinPhrase();
        minigameNodeId.value = currentMinigame.value->NodeID();
    }
    FadeThen(true, [this] {
        FadeThen(false, [this] { FinishMinigame(minigameAnswer.value, minigameNodeId.value); });
        HideMinigame();
    });
}

void Quest::OnMinigameShown() {
    SetMode(Mode::Minigame);
}

void Quest::FinishMinigame(const std::string& answer, std::int32_t nodeId) {
    if (messagesList.value) {
        messagesList.value->AddPlayerMessage(answer + ".", true, true);
    }
    gameSave.value->AddMinigame(nodeId);
    gameSave.value->WriteLatest();
    currentMinigame.value = nullptr;
    SetMode(Mode::Messages);
}

// =============================================================================================
// Music
// =============================================================================================

MusicType Quest::MusicFromExtra(const std::string& extra) {
    const std::string upper = ExtensionMethods::ToUpperAscii(extra);
    if (upper == "CALM")
        return MusicType::Calm;
    if (upper == "SCARY")
        return MusicType::Scary;
    if (upper == "DYNAMIC")
        return MusicType::Dynamic;
    return MusicType::No;
}

void Quest::ProccessMusicTag(const Node& node) {
    const MusicType type = MusicFromExtra(node.LocalizedExtra(Strings()));
    if (type != gameSave.value->Music) {
        gameSave.value->Music = type;
        ApplyMusic(type);
    }
}

void Quest::ApplyMusic(MusicType music) {
    if (!musicMixer.value) {
        return;
    }
    switch (music) {
        case MusicType::No:
            musicMixer.value->PlayNoMusic(false);
            break;
        case MusicType::Scary:
            musicMixer.value->PlayScaryMusic();
            break;
        case MusicType::Dynamic:
            musicMixer.value->PlayDynamicMusic();
            break;
        case MusicType::Calm:
            if (GameApplication::WasBonusChapterStarted()) {
                musicMixer.value->PlayCalmBonusMusic();
            } else {
                musicMixer.value->PlayCalmMusic();
            }
            break;
    }
}

}  // namespace game
