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
    if (blockingPanel.value) {
        blockingPanel.value->SetActive(false);
    }
}

void RateMyAppUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    blockingPanel.value = gameObject()->Find("BlockingPanel");
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
}

std::string RateMyAppUI::ChapterKey(const std::string& chapter) {
    std::string key = RMA_CHAPTER_PREFIX;
    // Read as unsigned char because std::tolower is undefined for negative values other than EOF.
    // "Chapter3.Part1" gives "rma-chapter-chapter3.part1".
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
    IsShown.value = true;
    if (blockingPanel.value) {
        blockingPanel.value->SetActive(true);
    }
    if (dialogueAnimator.value) {
        dialogueAnimator.value->Show();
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
    // Keeps the value Show requires, so a later chapter may ask again.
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
        closing.value.Reset();
        if (blockingPanel.value) {
            blockingPanel.value->SetActive(false);
        }
        IsShown.value = false;
    };
    if (!dialogueAnimator.value) {
        closed();
        return;
    }
    closing.value = dialogueAnimator.value->OnAnimationEndEvent.Subscribe(closed);
    dialogueAnimator.value->Hide();
}

void RateMyAppUI::FixedUpdate() {
    if (!IsShown.value) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator.value)) {
        Cancel();
    }
}

}  // namespace game
