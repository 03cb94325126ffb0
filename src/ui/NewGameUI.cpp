#include "ui/NewGameUI.h"

#include <memory>

#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"
#include "ui/ChapterUI.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"

namespace game {

namespace {

const std::vector<std::string>& FinalChapters(bool main) {
    static const std::vector<std::string> mainPart = {"EndNoMoney", "BadKarmaChapter",
                                                      "GoodKarmaChapter"};
    static const std::vector<std::string> bonusPart = {"DLC_EndBlondyDie", "DLC_EndBlondyOk2",
                                                       "DLC_EndBlondyOk", "DLC_BadKarma"};
    return main ? mainPart : bonusPart;
}

engine::Text* TextAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

// The list is filled before its object was ever active.
void NewGameUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    if (engine::GameObject* list = root->Find("Window/Chapters")) {
        for (engine::GameObject* child : list->children()) {
            if (auto* chapter = child->GetComponent<ChapterUI>()) {
                chapters.value.push_back(chapter);
                Subscribe(chapter->OnChapterClicked,
                          [this](const std::string& id) { OnChapterClicked(id); });
            }
        }
    }
    badEndingsStatus.value = TextAt(root, "Window/BadEndings/Values");
    goodEndingsStatus.value = TextAt(root, "Window/GoodEndings/Values");
    blockingPanel.value = root->Find("BlockingPanel");
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
    if (blockingPanel.value)
        blockingPanel.value->SetActive(false);
}

void NewGameUI::Show(bool main, OnChapterSelected newCallback) {
    FindParts();
    std::unique_ptr<Endings> endings;
    if (main)
        endings = std::make_unique<MainPartEndings>();
    else
        endings = std::make_unique<BonusPartEndings>();

    gameObject()->SetActive(true);
    if (blockingPanel.value)
        blockingPanel.value->SetActive(true);
    IsShown.value = true;
    callback.value = std::move(newCallback);
    selectedChapter.value = std::nullopt;

    int badSum = 0;
    for (ChapterUI* chapter : chapters.value) {
        const ChapterFiguresState* state = GameApplication::GetChapterState(chapter->VideID);
        chapter->IsChapterStarted.value = state != nullptr;
        chapter->GetFoundEndings.value = endings->GetFoundEndingsCountForChapter(state);
        chapter->GetTotalEndings.value = endings->GetTotalEndingsCountForChapter(state);
        chapter->UpdateUI();
        badSum += chapter->GetFoundEndings.value;
    }
    if (badEndingsStatus.value)
        badEndingsStatus.value->SetText(std::to_string(badSum) + " / " +
                                        std::to_string(endings->GetTotalBadEndings()));
    int goodSum = 0;
    for (const std::string& id : FinalChapters(main)) {
        goodSum += endings->GetFoundEndingsCountForChapter(GameApplication::GetChapterState(id));
    }
    if (goodEndingsStatus.value)
        goodEndingsStatus.value->SetText(std::to_string(goodSum) + " / " +
                                         std::to_string(endings->GetTotalGoodEndings()));
    // The last chapter leads into the final ones: its line counts their endings too.
    if (!chapters.value.empty()) {
        ChapterUI* last = chapters.value.back();
        last->GetFoundEndings.value = last->GetFoundEndings.value + goodSum;
        last->GetTotalEndings.value = last->GetTotalEndings.value + endings->GetTotalGoodEndings();
        last->UpdateUI();
    }
    if (dialogueAnimator.value)
        dialogueAnimator.value->Show();
}

void NewGameUI::OnChapterClicked(const std::string& chapter) {
    if (!IsShown.value || !dialogue || hiding.value.IsSubscribed()) {
        return;
    }
    dialogue->ShowYesNo(
        GameApplication::Strings ? GameApplication::Strings->GetById(CONFIRM_TEXT) : "",
        GameApplication::Strings ? GameApplication::Strings->GetById(CONFIRM_CAPTION) : "",
        [self = engine::WeakHandle<NewGameUI>(this), chapter](DialogueUI::DialogueResult result) {
            NewGameUI* list = self.Get();
            if (list && result == DialogueUI::DialogueResult::Yes) {
                list->HideThen(chapter);
            }
        });
}

void NewGameUI::Close() {
    if (!IsShown.value || hiding.value.IsSubscribed()) {
        return;
    }
    HideThen(std::nullopt);
}

void NewGameUI::HideThen(std::optional<std::string> chosen) {
    selectedChapter.value = std::move(chosen);
    if (!dialogueAnimator.value) {
        OnHidden();
        return;
    }
    hiding.value = dialogueAnimator.value->OnAnimationEndEvent.Subscribe([this] { OnHidden(); });
    dialogueAnimator.value->Hide();
}

void NewGameUI::OnHidden() {
    hiding.value.Reset();
    if (blockingPanel.value)
        blockingPanel.value->SetActive(false);
    OnChapterSelected then = callback.value;
    std::optional<std::string> chosen = selectedChapter.value;
    IsShown.value = false;
    gameObject()->SetActive(false);
    if (then && chosen) {
        then(*chosen);
    }
}

void NewGameUI::FixedUpdate() {
    if (!IsShown.value || (dialogue && dialogue->IsShown.value)) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator.value)) {
        Close();
    }
}

}  // namespace game
