#include "ui/RateMyAppUI.h"

#include <algorithm>
#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "services/GameAnalytics.h"
#include "ui/DialogueAnimator.h"

namespace game {

using engine::Preferences;

void RateMyAppUI::Awake() {
    FindParts();
    if (blockingPanel) {
        blockingPanel->SetActive(false);
    }
}

void RateMyAppUI::FindParts() {
    if (partsFound) {
        return;
    }
    partsFound = true;
    blockingPanel = gameObject()->Find("BlockingPanel");
    dialogueAnimator = GetComponent<DialogueAnimator>();
}

std::string RateMyAppUI::ChapterKey(const std::string& chapter) {
    std::string key = RMA_CHAPTER_PREFIX;
    for (unsigned char c : chapter) {
        key += static_cast<char>(std::tolower(c));
    }
    return key;
}

void RateMyAppUI::ResetForTests() {
    offeredThisRun = false;
    MarketPageAddress = BuildSettings::StorePage;
}

bool RateMyAppUI::Show(const std::string& chapter) {
    if (!HasStorePage() || offeredThisRun) {
        return false;
    }
    if (chapter == "Chapter1" || chapter == "Chapter2.Part1") {
        return false;
    }
    if (Preferences::GetInt(RMA_SHOW, 1) != 1) {
        return false;
    }
    const std::string key = ChapterKey(chapter);
    if (Preferences::GetInt(key, 0) != 0) {
        return false;
    }
    FindParts();
    offeredThisRun = true;
    IsShown = true;
    if (blockingPanel) {
        blockingPanel->SetActive(true);
    }
    if (dialogueAnimator) {
        dialogueAnimator->Show();
    }
    Preferences::SetInt(key, 1);
    Preferences::Flush();
    GameAnalytics::OnRMAOpened();
    return true;
}

void RateMyAppUI::Rate() {
    Preferences::SetInt(RMA_SHOW, 0);
    Preferences::Flush();
    GameAnalytics::OnRMARate();
    OpenMarketPage();
    Close();
}

void RateMyAppUI::NoThanks() {
    Preferences::SetInt(RMA_SHOW, 0);
    Preferences::Flush();
    GameAnalytics::OnRMANoThanks();
    Close();
}

void RateMyAppUI::RemindMeLater() {
    Preferences::SetInt(RMA_SHOW, 1);
    Preferences::Flush();
    GameAnalytics::OnRMARemindMeLater();
    Close();
}

void RateMyAppUI::Cancel() {
    GameAnalytics::OnRMACanceled();
    Close();
}

void RateMyAppUI::OpenMarketPage() {
    if (!HasStorePage()) {
        return;
    }
    engine::Device::OpenUrl(MarketPageAddress);
}

void RateMyAppUI::Close() {
    FindParts();
    auto closed = [this] {
        closing->Reset();
        if (blockingPanel) {
            blockingPanel->SetActive(false);
        }
        IsShown = false;
    };
    if (!dialogueAnimator) {
        closed();
        return;
    }
    closing = dialogueAnimator->OnAnimationEndEvent.Subscribe(closed);
    dialogueAnimator->Hide();
}

void RateMyAppUI::FixedUpdate() {
    if (!IsShown) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator)) {
        Cancel();
    }
}

}  // namespace game
