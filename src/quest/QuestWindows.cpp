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

void Quest::ExitToMainMenu() {
    auto leave = [self = engine::WeakHandle<Quest>(this)] {
        if (Quest* quest = self.Get()) {
            if (quest->gameSave.value) {
                quest->gameSave.value->Save();
            }
        }
        GameApplication::ExitToMainMenu();
    };
    if (!yesNoDialogue.value) {
        leave();
        return;
    }
    yesNoDialogue.value->ShowYesNo(Strings().GetById(kExitText), Strings().GetById(kExitCaption),
                                   [leave](DialogueUI::DialogueResult result) {
                                       if (result == DialogueUI::DialogueResult::Yes) {
                                           leave();
                                       }
                                   });
}

void Quest::ShowSettings() {
    if (settingsWindow.value)
        settingsWindow.value->Show();
}

void Quest::ApplySettings(const Settings& newSettings) {
    settings.value = newSettings;
}

void Quest::ShowAchievementWindow() {
    if (achievementsWindow.value)
        achievementsWindow.value->Show();
}

void Quest::ShowAchievementWidget(Achievement& achievement) {
    // Looked up here rather than kept: completions are rare, and the stack may be absent.
    auto* banners = GetComponentInChildren<AchievementWidgetContainer>(true);
    AchievementWidgetUI* banner = banners ? banners->Show(achievement) : nullptr;
    if (!banner) {
        return;
    }
    // A tap on any banner clears them all, the waiting ones too, and opens the list.
    banner->Keep(banner->OnClicked.Subscribe(
        [self = engine::WeakHandle<Quest>(this), banners](AchievementWidgetUI&) {
            if (Quest* quest = self.Get()) {
                banners->ClearAll();
                quest->ShowAchievementWindow();
            }
        }));
}

void Quest::FadeThen(bool toBlack, std::function<void()> then) {
    if (!blackScreen.value || FadeScreenTime <= 0.0f || !blackScreen.value->isActiveAndEnabled()) {
        // Nothing would report the end of the fade.
        if (blackScreen.value) {
            blackScreen.value->SetAlpha(toBlack ? 1.0f : 0.0f);
        }
        then();
        return;
    }
    engine::Subscription& subscription =
        toBlack ? fadeInSubscription.value : fadeOutSubscription.value;
    auto& finished = toBlack ? blackScreen.value->OnFadedIn : blackScreen.value->OnFadedOut;
    subscription = finished.Subscribe([this, toBlack, then = std::move(then)] {
        std::function<void()> next = then;
        (toBlack ? fadeInSubscription : fadeOutSubscription).value.Reset();
        next();
    });
    if (toBlack) {
        blackScreen.value->FadeIn(FadeScreenTime);
    } else {
        blackScreen.value->FadeOut(FadeScreenTime);
    }
}

void Quest::ShowSavedNotice() {
    if (!savedNotice.value) {
        return;
    }
    if (savedNoticeRun.value.IsRunning()) {
        StopCoroutine(savedNoticeRun.value);
    }
    savedNoticeRun.value = StartCoroutine(ShowSavedNoticeFor(kSavedNoticeSeconds));
}

engine::Coroutine Quest::ShowSavedNoticeFor(float seconds) {
    // Shown at once, faded out after a moment: the player knows the S key did something.
    auto* group = savedNotice.value->GetComponent<engine::CanvasGroup>();
    if (group) {
        group->alpha = 1.0f;
    }
    savedNotice.value->SetActive(true);
    co_await engine::WaitForSeconds{seconds};
    constexpr float kFade = 0.3f;
    for (float t = 0.0f; group && t < kFade; t += engine::Time::deltaTime()) {
        group->alpha = 1.0f - t / kFade;
        co_await engine::NextFrame{};
    }
    savedNotice.value->SetActive(false);
}

void Quest::FadeInFromBlack() {
    const Mode remembered = mode.value;
    SetMode(Mode::Loading);
    FadeThen(false, [this, remembered] { SetMode(remembered); });
}

}  // namespace game
