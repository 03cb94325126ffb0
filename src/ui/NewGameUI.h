#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ChapterUI;
class DialogueAnimator;
class DialogueUI;

// A chapter list window of the menu: the entries under "Window/Chapters", the totals at
// "Window/BadEndings/Values" and "Window/GoodEndings/Values", "BlockingPanel", a DialogueAnimator
// on the same object. A started chapter, once confirmed, is handed to the callback after the
// list has closed. Bind its close button to Close(). The builder leaves it inactive.
class NewGameUI : public engine::ComponentOf<NewGameUI> {
public:
    using OnChapterSelected = std::function<void(const std::string&)>;
    static constexpr int CONFIRM_TEXT = 3476;
    static constexpr int CONFIRM_CAPTION = 3477;

    // The menu's yes/no window, set by the scene.
    DialogueUI* dialogue = nullptr;
    engine::InstanceOnly<bool> IsShown{false};

    NewGameUI() = default;

    void Show(bool main, OnChapterSelected callback);
    void Cancel() { Close(); }
    void Close();

    const std::vector<ChapterUI*>& Chapters() const { return chapters.value; }

protected:
    void FixedUpdate() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void FindParts();
    void OnChapterClicked(const std::string& chapter);
    void HideThen(std::optional<std::string> chosen);
    void OnHidden();

    engine::InstanceOnly<engine::Text*> badEndingsStatus{nullptr};
    engine::InstanceOnly<engine::Text*> goodEndingsStatus{nullptr};
    engine::InstanceOnly<engine::GameObject*> blockingPanel{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<OnChapterSelected> callback;
    engine::InstanceOnly<std::optional<std::string>> selectedChapter;
    engine::InstanceOnly<std::vector<ChapterUI*>> chapters;
    engine::InstanceOnly<bool> partsFound{false};
    engine::InstanceOnly<engine::Subscription> hiding;
};

}  // namespace game
