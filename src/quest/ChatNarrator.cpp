#include "quest/ChatNarrator.h"

#include <string_view>

#include "achievements/Achievement.h"
#include "achievements/AchievementsSystem.h"
#include "app/GameApplication.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "quest/ChatRow.h"
#include "quest/ChatTranscript.h"
#include "quest/MessageList.h"
#include "quest/MessageUI.h"
#include "quest/Quest.h"
#include "story/StringsProject.h"
#include "ui/AchievementsUI.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"
#include "ui/RateMyAppUI.h"
#include "ui/SettingsUI.h"

namespace game {

namespace {

std::string Say(std::int32_t id) {
    return GameApplication::Strings ? GameApplication::Strings->GetById(id) : std::string();
}

const engine::Text* TextIn(const engine::GameObject* object) {
    // A window's texts are set before it is shown.
    return object ? object->GetComponentInChildren<engine::Text>(true) : nullptr;
}

std::string TextOf(const engine::GameObject* object) {
    const engine::Text* text = TextIn(object);
    return text ? text->GetText() : std::string();
}

// The first active object named `name` below `root`, depth first: the puzzles keep their task
// label at different depths, and the word puzzle has one for words and one for pictures.
const engine::GameObject* FindNamed(const engine::GameObject& root, std::string_view name) {
    for (int i = 0; i < root.childCount(); ++i) {
        const engine::GameObject* child = root.GetChild(i);
        if (!child->activeSelf())
            continue;
        if (child->name == name)
            return child;
        if (const engine::GameObject* found = FindNamed(*child, name))
            return found;
    }
    return nullptr;
}

void AddButton(std::vector<engine::Announcer::Action>& actions, engine::GameObject* object,
               engine::Announcer::ActionKind kind, std::string label = {}) {
    if (!object || !object->activeInHierarchy())
        return;
    auto* button = object->GetComponent<engine::Button>();
    if (!button || !button->IsInteractable())
        return;
    if (label.empty())
        label = TextOf(object);
    actions.push_back({std::move(label), kind, engine::ObjectHandle(object)});
}

}  // namespace

std::string ChatNarrator::Spoken(const ChatRow& row) {
    if (row.Name() == "EndingCard") {
        // The card as it reads: the kind above, the line, the count of endings under it.
        std::string said;
        for (const std::string* part : {&row.kind, &row.text, &row.count}) {
            if (part->empty())
                continue;
            // A part that ends its own sentence gets no second full stop.
            if (!said.empty())
                said += std::string_view(".!?").find(said.back()) == std::string_view::npos ? ". "
                                                                                            : " ";
            said += *part;
        }
        return said;
    }
    if (!ChatTranscript::IsStoryLine(row))
        return row.text;  // a chapter's title
    const std::string line = ChatTranscript::Line(row, ChatTranscript::Speaker::DisplayName);
    if (line.starts_with("> "))
        return Say(YOU) + ": " + line.substr(2);
    if (line.starts_with("* "))
        return line.substr(2);
    return line;
}

void ChatNarrator::Start() {
    quest.value = GetComponent<Quest>();
    started.value = true;
    if (!quest.value)
        return;
    MessageList* list = quest.value->GetMessagesList();
    // The windows and puzzles are built with the scene: found once, not in every frame.
    engine::GameObject* root = gameObject();
    auto window = [this](auto* ui) {
        if (ui)
            windows.value.push_back({engine::ObjectHandle(ui->gameObject()), &ui->IsShown.value});
    };
    window(root->GetComponentInChildren<DialogueUI>(true));
    window(root->GetComponentInChildren<RateMyAppUI>(true));
    window(root->GetComponentInChildren<SettingsUI>(true));
    window(root->GetComponentInChildren<AchievementsUI>(true));
    for (Minigame* puzzle : root->GetComponentsInChildren<Minigame>(true))
        puzzles.value.emplace_back(puzzle);
    if (list) {
        subscriptions.value.push_back(
            list->OnBubbleAdded.Subscribe([](const ChatRow& row, MessageList::Placement placement) {
                if (placement == MessageList::Placement::Bottom && engine::Announcer::HasListener())
                    engine::Announcer::Say(Spoken(row));
            }));
    }
    subscriptions.value.push_back(
        quest.value->OnChapterLoaded.Subscribe([list](const std::string& chapter) {
            if (list && engine::Announcer::HasListener())
                engine::Announcer::Say(list->ChapterTitleText(chapter));
        }));
    if (AchievementsSystem* achievements = GameApplication::GetAchievements()) {
        subscriptions.value.push_back(
            achievements->OnCompleted.Subscribe([](Achievement& achievement) {
                engine::Announcer::Say(Say(ACHIEVEMENT_UNLOCKED) + ": " + Say(achievement.Name));
            }));
    }
    // The chat opened (or was rebuilt by a resume) before anyone could hear it: its latest
    // rows say where it is.
    if (list && engine::Announcer::HasListener()) {
        const auto& rows = list->Rows();
        const std::size_t from = rows.size() > RESUMED_LINES ? rows.size() - RESUMED_LINES : 0;
        for (std::size_t i = from; i < rows.size(); ++i) engine::Announcer::Say(Spoken(rows[i]));
    }
}

void ChatNarrator::OnDestroy() {
    subscriptions.value.clear();
    if (engine::Announcer::HasListener())
        engine::Announcer::Offer({});
}

engine::GameObject* ChatNarrator::OpenWindow() const {
    // Top-most first: the yes/no window also opens over the others.
    for (const WindowRef& window : windows.value) {
        if (window.isShown && *window.isShown && window.object.Get())
            return window.object.Get();
    }
    return nullptr;
}

engine::Component* ChatNarrator::RunningPuzzle() const {
    for (const engine::WeakHandle<Minigame>& puzzle : puzzles.value) {
        if (Minigame* running = puzzle.Get(); running && running->IsRunning())
            return running;
    }
    return nullptr;
}

void ChatNarrator::Update() {
    if (!quest.value || !engine::Announcer::HasListener())
        return;
    engine::Announcer::RunRequestedPresses();
    Seen now;
    now.mode = quest.value->GetMode();
    now.window = OpenWindow();
    now.puzzle = now.mode == Mode::Minigame ? RunningPuzzle() : nullptr;
    if (!(now == seen.value)) {
        SayWhatChanged(seen.value, now);
        seen.value = now;
    }
    // The labels change in place (the replies' texts): offered each frame, passed on when new.
    Offer(now);
}

void ChatNarrator::SayWhatChanged(const Seen& before, const Seen& now) const {
    if (now.window && now.window != before.window) {
        const std::string caption = TextOf(now.window->Find("Window/Header"));
        const std::string message = TextOf(now.window->Find("Window/Message"));
        // The caption reads as a sentence of its own before the message.
        const bool ends = !caption.empty() &&
                          std::string_view(".?!").find(caption.back()) != std::string_view::npos;
        engine::Announcer::Say(caption.empty() || message.empty()
                                   ? caption + message
                                   : caption + (ends ? " " : ". ") + message);
    }
    if (now.mode == Mode::Waiting && before.mode != Mode::Waiting) {
        const std::string left = TextOf(gameObject()->Find("WaitingPanel/Text"));
        engine::Announcer::Say(ExtensionMethods::FormatPlaceholders(Say(OFFLINE_FOR), {left}));
    }
    if (now.mode == Mode::WaitMinigame && before.mode != Mode::WaitMinigame)
        engine::Announcer::Say(TextOf(gameObject()->Find("StartMinigamePanel/Text")));
    if (now.puzzle && now.puzzle != before.puzzle) {
        // The task card, or the stars' count of lines left where the panel has no card.
        const engine::GameObject* task = FindNamed(*now.puzzle->gameObject(), "Description");
        if (!task)
            task = FindNamed(*now.puzzle->gameObject(), "Status");
        if (task)
            engine::Announcer::Say(TextOf(task));
    }
}

void ChatNarrator::Offer(const Seen& now) const {
    using Kind = engine::Announcer::ActionKind;
    std::vector<engine::Announcer::Action> actions;
    engine::GameObject* root = gameObject();
    if (now.window) {
        // A window blocks everything under it; its buttons answer once it has come up (an
        // answer in its show animation would be lost).
        auto* animator = now.window->GetComponent<DialogueAnimator>();
        if (animator && animator->IsAnimating.value) {
            engine::Announcer::Offer({});
            return;
        }
        if (engine::GameObject* buttons = now.window->Find("Window/Buttons")) {
            for (int i = 0; i < buttons->childCount(); ++i)
                AddButton(actions, buttons->GetChild(i), Kind::Answer);
        }
        engine::Announcer::Offer(std::move(actions));
        return;
    }
    if (now.puzzle) {
        AddButton(actions, now.puzzle->gameObject()->Find("Header/SkipButton"), Kind::Answer,
                  Say(Minigame::SKIP_CAPTION));
    } else {
        AddButton(actions, root->Find("ButtonsPanel/FirstChoiceButton"), Kind::Answer);
        AddButton(actions, root->Find("ButtonsPanel/SecondChoiceButton"), Kind::Answer);
        AddButton(actions, root->Find("WaitingPanel/SkipButton"), Kind::Answer);
        AddButton(actions, root->Find("StartMinigamePanel/StartButton"), Kind::Answer);
    }
    AddButton(actions, root->Find("TopPanel/SettingsButton"), Kind::Toolbar, Say(SETTINGS));
    AddButton(actions, root->Find("TopPanel/AchievementsButton"), Kind::Toolbar, Say(ACHIEVEMENTS));
    AddButton(actions, root->Find("TopPanel/ExitButton"), Kind::Toolbar, Say(LEAVE));
    engine::Announcer::Offer(std::move(actions));
}

}  // namespace game
