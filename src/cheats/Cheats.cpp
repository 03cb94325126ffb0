#include "cheats/Cheats.h"

#include <algorithm>

#include "app/GameApplication.h"
#include "app/Settings.h"
#include "cheats/IQuestControls.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "save/QuestSave.h"
#include "story/Dialogue.h"
#include "story/NodeKind.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"

namespace game {

namespace {

constexpr int kNodeLabel = 3905;
constexpr int kKarmaLabel = 3912;
constexpr int kRepliesLabel = 3913;

const StringsProject& Strings() {
    static const StringsProject empty;
    return GameApplication::Strings ? *GameApplication::Strings : empty;
}

template <class T>
T* PartAt(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponent<T>() : nullptr;
}

void SetShown(engine::GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) {
        object->SetActive(shown);
    }
}

std::string Signed(std::int32_t value) {
    return (value > 0 ? "+" : "") + std::to_string(value);
}

void SetTextIfChanged(engine::Text* text, const std::string& value) {
    if (text && text->text != value) {
        text->SetText(value);
    }
}

}  // namespace

// =============================================================================================
// Developer mode
// =============================================================================================

bool Cheats::IsEnabled() {
    if (cheatMode == -1) {
        const bool marker = engine::Files::Exists(engine::Files::DataPath(".cheats"));
        cheatMode = engine::Device::IsEditor() || marker ? 1 : 0;
    }
    return cheatMode == 1;
}

void Cheats::EnableCheats() {
    cheatMode = 1;
}

void Cheats::ResetForTests() {
    cheatMode = -1;
}

const std::vector<std::string>& Cheats::ChapterIds() {
    static const std::vector<std::string> ids = {
        "DLC_01",           "DLC_02",
        "DLC_03",           "DLC_04",
        "Chapter1",         "Chapter2.Part1",
        "Chapter2.Part2",   "Chapter2.Part3",
        "Chapter3.Part1",   "Chapter3.Part2",
        "Chapter4.Part1",   "Chapter4.Part2",
        "Chapter5.Part1",   "Chapter5.Part2",
        "GoodKarmaChapter", "BadKarmaChapter",
        "EndNoMoney",       "DLC_EndBlondyDie",
        "DLC_EndBlondyOk2", "DLC_EndBlondyOk",
        "DLC_BadKarma",     "Test01.SimpleMessages",
        "Test03.Minigame",  "Test07.Music",
    };
    return ids;
}

std::int32_t Cheats::KarmaOfReply(const Node& choice, std::size_t index,
                                  const StringsProject& strings) {
    if (!choice.IsPlayer || index >= choice.Messages.size()) {
        return 0;
    }
    std::int32_t karma = 0;
    std::vector<const Node*> seen;
    for (const Node* node = choice.Messages[index].Next; node && !node->IsPlayer;
         node = node->Messages.empty() ? nullptr : node->Messages.front().Next) {
        // A script may loop back on itself without a choice in between.
        if (std::find(seen.begin(), seen.end(), node) != seen.end()) {
            break;
        }
        seen.push_back(node);
        if (NodeKind::Of(*node, strings).karma) {
            karma += ExtensionMethods::ParseInt32(node->LocalizedExtra(strings)).value_or(0);
        }
        if (node->IsEnd) {
            break;
        }
    }
    return karma;
}

// =============================================================================================
// The panel
// =============================================================================================

void Cheats::Bind(const char* path, void (Cheats::*operation)()) {
    if (auto* button = PartAt<engine::Button>(gameObject(), path)) {
        Subscribe(button->onClick, [this, operation] { (this->*operation)(); });
    }
}

void Cheats::Start() {
    engine::GameObject* root = gameObject();
    chaptersDropdown.value = PartAt<engine::Dropdown>(root, "LoadChapterList");
    minigamesDropdown.value = PartAt<engine::Dropdown>(root, "Minigames");
    minigameGetButton.value = root->Find("GetMinigames");
    minigameRunButton.value = root->Find("RunMinigame");
    nodeField.value = PartAt<engine::InputField>(root, "Node");
    positionText.value = PartAt<engine::Text>(root, "Position");
    karmaText.value = PartAt<engine::Text>(root, "Karma");
    Bind("LoadChapter", &Cheats::LoadChapter);
    Bind("LoadNode", &Cheats::LoadNode);
    Bind("SkipWaiting", &Cheats::SkipWaiting);
    Bind("ResetProgress", &Cheats::ResetProgress);
    Bind("GetMinigames", &Cheats::ExtractMinigames);
    Bind("RunMinigame", &Cheats::RunMinigame);
    Bind("CompleteChapter", &Cheats::CompleteChapter);
    Bind("HideCheats", &Cheats::HideCheats);
    if (CheatButton) {
        SetShown(CheatButton->gameObject(), IsEnabled());
        Subscribe(CheatButton->onClick, [this] { ShowCheats(); });
    }
    HideCheats();
    if (Quest) {
        Settings settings;
        settings.Load();
        Quest->ApplySettings(settings);
    }
    root->SetAsLastSibling();
}

void Cheats::HideCheats() {
    SetShown(gameObject(), false);
}

void Cheats::ShowCheats() {
    dialogue.value = Quest ? Quest->GetDialogue() : nullptr;
    SetShown(gameObject(), true);
    if (chaptersDropdown.value) {
        chaptersDropdown.value->options = ChapterIds();
        chaptersDropdown.value->SetValueWithoutNotify(chaptersDropdown.value->value());
        chaptersDropdown.value->RefreshShownValue();
    }
    minigames.value.clear();
    if (minigamesDropdown.value) {
        minigamesDropdown.value->options.clear();
    }
    UpdateMinigameControls();
    UpdateReadout();
}

void Cheats::UpdateMinigameControls() {
    const bool found = !minigames.value.empty();
    if (minigamesDropdown.value) {
        SetShown(minigamesDropdown.value->gameObject(), found);
    }
    SetShown(minigameRunButton.value, found);
    SetShown(minigameGetButton.value, !found);
}

void Cheats::Update() {
    // The chat goes on under the panel: keep the read-out current.
    UpdateReadout();
}

void Cheats::UpdateReadout() {
    const NodeTraveller* cursor = Quest ? Quest->GetNodeData() : nullptr;
    const QuestSave* save = Quest ? Quest->GetGameSave() : nullptr;
    const Node* node = cursor ? cursor->Current : nullptr;
    const StringsProject& strings = Strings();
    std::string chapter = "-";
    if (save && save->ActiveChapter && save->ActiveChapter->VideId) {
        chapter = *save->ActiveChapter->VideId;
    }
    SetTextIfChanged(positionText.value, chapter + "  \xC2\xB7  " + strings.GetById(kNodeLabel) +
                                             " " +
                                             (node ? std::to_string(node->ID) : std::string("-")));
    std::string karma = strings.GetById(kKarmaLabel) + " " + (save ? Signed(save->Karma) : "-");
    if (node && node->IsPlayer) {
        karma += "  \xC2\xB7  " + strings.GetById(kRepliesLabel) + " " +
                 Signed(KarmaOfReply(*node, 0, strings)) + " / " +
                 Signed(KarmaOfReply(*node, 1, strings));
    }
    SetTextIfChanged(karmaText.value, karma);
}

void Cheats::LoadChapter() {
    if (!chaptersDropdown.value || chaptersDropdown.value->options.empty()) {
        return;
    }
    const std::size_t index = static_cast<std::size_t>(
        std::clamp(chaptersDropdown.value->value(), 0,
                   static_cast<int>(chaptersDropdown.value->options.size()) - 1));
    std::unique_ptr<QuestSave> save = GameApplication::CreateNewGameSave();
    save->ResetProgress();
    save->BeginChapter(chaptersDropdown.value->options[index]);
    save->Save();
    GameApplication::ResumeGame();
}

void Cheats::LoadNode() {
    if (!nodeField.value || !Quest) {
        return;
    }
    const std::optional<std::int32_t> id = ExtensionMethods::ParseInt32(nodeField.value->text());
    if (!id) {
        return;
    }
    Quest->MoveToNode(*id);
    HideCheats();
}

void Cheats::SkipWaiting() {
    if (Quest) {
        Quest->MoveToNextMessage();
    }
    HideCheats();
}

void Cheats::ResetProgress() {
    std::unique_ptr<QuestSave> save = GameApplication::CreateNewGameSave();
    if (!save->Load() || !save->ActiveChapter || !save->ActiveChapter->VideId) {
        return;
    }
    const std::string chapter = *save->ActiveChapter->VideId;
    save->ResetProgress();
    save->BeginChapter(chapter);
    save->Save();
    GameApplication::ResumeGame();
}

void Cheats::ExtractMinigames() {
    minigames.value.clear();
    std::vector<std::string> options;
    if (dialogue.value) {
        const StringsProject& strings = Strings();
        for (const Node& node : dialogue.value->Nodes) {
            const NodeKind kind = NodeKind::Of(node, strings);
            const std::string& tag = kind.tag;
            if (kind.role == NodeKind::Role::Minigame) {
                minigames.value.push_back(node.ID);
                options.push_back(tag + "(" + node.LocalizedExtra(strings) + ")");
            }
        }
    }
    if (minigamesDropdown.value) {
        minigamesDropdown.value->options = std::move(options);
        minigamesDropdown.value->SetValueWithoutNotify(0);
        minigamesDropdown.value->RefreshShownValue();
    }
    UpdateMinigameControls();
}

void Cheats::RunMinigame() {
    if (!minigamesDropdown.value || !Quest) {
        return;
    }
    const int index = minigamesDropdown.value->value();
    if (index < 0 || static_cast<std::size_t>(index) >= minigames.value.size()) {
        return;
    }
    Quest->MoveToNode(minigames.value[static_cast<std::size_t>(index)]);
    HideCheats();
}

void Cheats::CompleteChapter() {
    if (!dialogue.value || !Quest) {
        return;
    }
    // Every continuation in script order: the chat goes on from the last one. The extra is read
    // as the chat reads an ending's.
    const StringsProject& strings = Strings();
    for (const Node& node : dialogue.value->Nodes) {
        const NodeKind kind = NodeKind::Of(node, strings);
        if (kind.role == NodeKind::Role::Ending && kind.ending == EndingTarget::Chapter) {
            Quest->MoveToNode(node.ID);
            HideCheats();
        }
    }
}

}  // namespace game
