#include "ui/ChapterUI.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "story/StringsProject.h"

namespace game {

namespace {

std::string Str(int id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

void ReplaceAll(std::string& text, const std::string& what, const std::string& with) {
    for (std::size_t at = text.find(what); at != std::string::npos;
         at = text.find(what, at + with.size())) {
        text.replace(at, what.size(), with);
    }
}

}  // namespace

std::string ChapterUI::FormatEndings(const std::string& format, int found, int total) {
    std::string text = format;
    ReplaceAll(text, "{0}", std::to_string(found));
    ReplaceAll(text, "{1}", std::to_string(total));
    return text;
}

void ChapterUI::Awake() {
    FindParts();
}

// The list fills its entries before they were ever active.
void ChapterUI::FindParts() {
    if (button.value) {
        return;
    }
    engine::GameObject* root = gameObject();
    if (engine::GameObject* header = root->Find("Point/Header"))
        title.value = header->GetComponent<engine::Text>();
    if (engine::GameObject* endings = root->Find("Point/Header/Endings"))
        statistics.value = endings->GetComponent<engine::Text>();
    button.value = GetComponent<engine::Button>();
}

void ChapterUI::Start() {
    FindParts();
    if (button.value)
        Subscribe(button.value->onClick, [this] { OnChapterClicked.Invoke(VideID); });
}

void ChapterUI::UpdateUI() {
    FindParts();
    if (button.value)
        button.value->interactable = IsChapterStarted.value;
    if (!IsChapterStarted.value) {
        if (title.value)
            title.value->SetText(Str(LOCKED_TITLE));
        if (statistics.value)
            statistics.value->SetText(Str(LOCKED_STATISTICS));
        return;
    }
    if (title.value)
        title.value->SetText(Str(Name));
    if (statistics.value)
        statistics.value->SetText(
            GetTotalEndings.value > 0
                ? FormatEndings(Str(ENDINGS_FORMAT), GetFoundEndings.value, GetTotalEndings.value)
                : Str(NO_ENDINGS));
}

}  // namespace game
