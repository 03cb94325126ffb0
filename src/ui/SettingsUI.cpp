#include "ui/SettingsUI.h"

#include <cmath>
#include <utility>

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "story/StringsProject.h"
#include "ui/DialogueAnimator.h"
#include "ui/Localizer.h"

namespace game {

namespace {

engine::Slider* FirstSlider(engine::GameObject* root, const char* path) {
    engine::GameObject* object = root->Find(path);
    return object ? object->GetComponentInChildren<engine::Slider>(true) : nullptr;
}

}  // namespace

// The window may be opened before its object was ever active.
void SettingsUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    if (engine::GameObject* toggle = root->Find("Window/EnableNotifications")) {
        enableNotification.value = toggle->GetComponent<engine::Toggle>();
    }
    if (engine::GameObject* label = root->Find("Window/EnableNotifications/Label")) {
        enableNotificationText.value = label->GetComponent<Localizer>();
    }
    messagesSpeed.value = FirstSlider(root, "Window/Speed");
    soundLevel.value = FirstSlider(root, "Window/Sound");
    musicLevel.value = FirstSlider(root, "Window/Music");
    textScale.value = FirstSlider(root, "Window/TextSize");
    dialogueAnimator.value = GetComponent<DialogueAnimator>();
    // Bound here rather than by the builder, so that every copy of the window works.
    if (engine::GameObject* confirm = root->Find("Window/Buttons/Confirm")) {
        if (auto* button = confirm->GetComponent<engine::Button>())
            Subscribe(button->onClick, [this] { Save(); });
    }
    if (engine::GameObject* cancel = root->Find("Window/Buttons/Cancel")) {
        if (auto* button = cancel->GetComponent<engine::Button>())
            Subscribe(button->onClick, [this] { Cancel(); });
    }
}

bool SettingsUI::Animating() const {
    return dialogueAnimator.value && dialogueAnimator.value->IsAnimating.value;
}

void SettingsUI::Show() {
    FindParts();
    // Filling the controls must not count as the player's changes.
    controlSubscriptions.value.clear();
    gameObject()->SetActive(true);
    settings.value.Load();
    if (enableNotification.value)
        enableNotification.value->SetIsOnWithoutNotify(settings.value.IsNotificationEnabled);
    if (soundLevel.value)
        soundLevel.value->SetValueWithoutNotify(settings.value.SoundLevel);
    if (musicLevel.value)
        musicLevel.value->SetValueWithoutNotify(settings.value.MusicLevel);
    if (textScale.value)
        textScale.value->SetValueWithoutNotify(settings.value.TextScale);
    if (messagesSpeed.value) {
        messagesSpeed.value->SetValueWithoutNotify(settings.value.MessagesSpeed);
        messagesSpeed.value->interactable = true;
    }
    for (engine::Slider* slider :
         {messagesSpeed.value, soundLevel.value, musicLevel.value, textScale.value}) {
        if (slider)
            controlSubscriptions.value.push_back(
                slider->onValueChanged.Subscribe([this](float) { OnSettingsChanged(); }));
    }
    if (enableNotification.value)
        controlSubscriptions.value.push_back(enableNotification.value->onValueChanged.Subscribe(
            [this](bool) { OnSettingsChanged(); }));
    IsShown.value = true;
    OnSettingsChanged();
    if (dialogueAnimator.value)
        dialogueAnimator.value->Show();
}

void SettingsUI::OnSettingsChanged() {
    settings.value.IsNotificationGrouped = true;
    if (enableNotification.value)
        settings.value.IsNotificationEnabled = enableNotification.value->isOn();
    if (soundLevel.value)
        settings.value.SoundLevel = soundLevel.value->value();
    if (musicLevel.value)
        settings.value.MusicLevel = musicLevel.value->value();
    if (messagesSpeed.value)
        settings.value.MessagesSpeed = messagesSpeed.value->value();
    if (textScale.value)
        settings.value.TextScale = textScale.value->value();
    ShowValues();
    if (enableNotificationText.value)
        enableNotificationText.value->SetID(
            settings.value.IsNotificationEnabled ? NOTIFICATIONS_ON : NOTIFICATIONS_OFF);
    Apply();
}

// Each slider's "Value" beside its label: the speed as a factor, the levels in percent.
void SettingsUI::ShowValues() {
    if (!GameApplication::Strings)
        return;
    const StringsProject& strings = *GameApplication::Strings;
    auto show = [](engine::Slider* slider, const std::string& text) {
        engine::GameObject* row = slider ? slider->gameObject()->parent() : nullptr;
        engine::GameObject* value = row ? row->Find("Value") : nullptr;
        if (auto* label = value ? value->GetComponent<engine::Text>() : nullptr)
            label->SetText(text);
    };
    auto fill = [](std::string format, const std::string& first, const std::string& second) {
        for (auto [slot, with] : {std::pair{"{0}", first}, std::pair{"{1}", second}}) {
            const std::size_t at = format.find(slot);
            if (at != std::string::npos)
                format.replace(at, 3, with);
        }
        return format;
    };
    if (messagesSpeed.value) {
        const int tenths = static_cast<int>(std::lround(messagesSpeed.value->value() * 10.0f));
        show(messagesSpeed.value, fill(strings.GetById(SPEED_FORMAT), std::to_string(tenths / 10),
                                       std::to_string(tenths % 10)));
    }
    for (engine::Slider* level : {soundLevel.value, musicLevel.value, textScale.value}) {
        if (level)
            show(level, fill(strings.GetById(PERCENT_FORMAT),
                             std::to_string(std::lround(level->value() * 100.0f)), ""));
    }
}

void SettingsUI::Apply() {
    GameApplication::ApplySettings(settings.value);
    OnSettingsApplied.Invoke(settings.value);
}

void SettingsUI::Save() {
    if (!IsShown.value || Animating())
        return;
    Hide(true);
    settings.value.Save();
}

void SettingsUI::Cancel() {
    if (!IsShown.value || Animating())
        return;
    Hide(true);
    settings.value.Load();
    Apply();
}

void SettingsUI::Hide(bool withAnimation) {
    controlSubscriptions.value.clear();
    if (!withAnimation || !dialogueAnimator.value) {
        OnHidden();
        return;
    }
    hiding.value = dialogueAnimator.value->OnAnimationEndEvent.Subscribe([this] { OnHidden(); });
    dialogueAnimator.value->Hide();
}

void SettingsUI::OnHidden() {
    hiding.value.Reset();
    gameObject()->SetActive(false);
    IsShown.value = false;
}

void SettingsUI::FixedUpdate() {
    if (IsShown.value && !Animating() && engine::Input::GetKey(engine::Key::Escape)) {
        Cancel();
    }
}

}  // namespace game
