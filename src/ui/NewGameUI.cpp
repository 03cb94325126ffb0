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
    if (partsFound) {
        return;
    }
    partsFound = true;
    engine::GameObject* root = gameObject();
    if (engine::GameObject* list = root->Find("Window/Chapters")) {
        for (engine::GameObject* child : list->children()) {
            if (auto* chapter = child->GetComponent<ChapterUI>()) {
                chapters->push_back(chapter);
                Subscribe(chapter->OnChapterClicked,
                          [this](const std::string& id) { OnChapterClicked(id); });
            }
        }
    }
    badEndingsStatus = TextAt(root, "Window/BadEndings/Values");
    goodEndingsStatus = TextAt(root, "Window/GoodEndings/Values");
    blockingPanel = root->Find("BlockingPanel");
    dialogueAnimator = GetComponent<DialogueAnimator>();
    if (blockingPanel)
        blockingPanel->SetActive(false);
}

void NewGameUI::Show(bool main, OnChapterSelected newCallback) {
    FindParts();
    std::unique_ptr<Endings> endings;
    if (main)
        endings = std::make_unique<MainPartEndings>();
    else
        endings = std::make_unique<BonusPartEndings>();

    gameObject()->SetActive(true);
    if (blockingPanel)
        blockingPanel->SetActive(true);
    IsShown = true;
    callback = std::move(newCallback);
    selectedChapter = std::nullopt;

    int badSum = 0;
    for (ChapterUI* chapter : chapters.value) {
        const ChapterFiguresState* state = GameApplication::GetChapterState(chapter->VideID);
        chapter->IsChapterStarted = state != nullptr;
        chapter->GetFoundEndings = endings->GetFoundEndingsCountForChapter(state);
        chapter->GetTotalEndings = endings->GetTotalEndingsCountForChapter(state);
        chapter->UpdateUI();
        badSum += chapter->GetFoundEndings;
    }
    if (badEndingsStatus)
        badEndingsStatus->SetText(std::to_string(badSum) + " / " +
                                  std::to_string(endings->GetTotalBadEndings()));
    int goodSum = 0;
    for (const std::string& id : FinalChapters(main)) {
        goodSum += endings->GetFoundEndingsCountForChapter(GameApplication::GetChapterState(id));
    }
    if (goodEndingsStatus)
        goodEndingsStatus->SetText(std::to_string(goodSum) + " / " +
                                   std::to_string(endings->GetTotalGoodEndings()));
    // The last chapter leads into the final ones: its line counts their endings too.
    if (!chapters->empty()) {
        ChapterUI* last = chapters->back();
        last->GetFoundEndings = last->GetFoundEndings + goodSum;
        last->GetTotalEndings = last->GetTotalEndings + endings->GetTotalGoodEndings();
        last->UpdateUI();
    }
    if (dialogueAnimator)
        dialogueAnimator->Show();
}

void NewGameUI::OnChapterClicked(const std::string& chapter) {
    if (!IsShown || !dialogue || hiding->IsSubscribed()) {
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
    if (!IsShown || hiding->IsSubscribed()) {
        return;
    }
    HideThen(std::nullopt);
}

void NewGameUI::HideThen(std::optional<std::string> chosen) {
    selectedChapter = std::move(chosen);
    if (!dialogueAnimator) {
        OnHidden();
        return;
    }
    hiding = dialogueAnimator->OnAnimationEndEvent.Subscribe([this] { OnHidden(); });
    dialogueAnimator->Hide();
}

void NewGameUI::OnHidden() {
    hiding->Reset();
    if (blockingPanel)
        blockingPanel->SetActive(false);
    OnChapterSelected then = callback.value;
    std::optional<std::string> chosen = selectedChapter.value;
    IsShown = false;
    gameObject()->SetActive(false);
    if (then && chosen) {
        then(*chosen);
    }
}

void NewGameUI::FixedUpdate() {
    if (!IsShown || (dialogue && dialogue->IsShown)) {
        return;
    }
    if (DialogueAnimator::BackKeyCancels(dialogueAnimator)) {
        Close();
    }
}

}  // namespace game
