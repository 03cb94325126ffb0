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
    if (partsFound) {
        return;
    }
    partsFound = true;
    engine::GameObject* root = gameObject();
    if (engine::GameObject* toggle = root->Find("Window/EnableNotifications")) {
        enableNotification = toggle->GetComponent<engine::Toggle>();
    }
    if (engine::GameObject* label = root->Find("Window/EnableNotifications/Label")) {
        enableNotificationText = label->GetComponent<Localizer>();
    }
    messagesSpeed = FirstSlider(root, "Window/Speed");
    soundLevel = FirstSlider(root, "Window/Sound");
    musicLevel = FirstSlider(root, "Window/Music");
    textScale = FirstSlider(root, "Window/TextSize");
    dialogueAnimator = GetComponent<DialogueAnimator>();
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
    return dialogueAnimator && dialogueAnimator->IsAnimating;
}

void SettingsUI::Show() {
    FindParts();
    // Filling the controls must not count as the player's changes.
    controlSubscriptions->clear();
    gameObject()->SetActive(true);
    settings->Load();
    if (enableNotification)
        enableNotification->SetIsOnWithoutNotify(settings->IsNotificationEnabled);
    if (soundLevel)
        soundLevel->SetValueWithoutNotify(settings->SoundLevel);
    if (musicLevel)
        musicLevel->SetValueWithoutNotify(settings->MusicLevel);
    if (textScale)
        textScale->SetValueWithoutNotify(settings->TextScale);
    if (messagesSpeed) {
        messagesSpeed->SetValueWithoutNotify(settings->MessagesSpeed);
        messagesSpeed->interactable = true;
    }
    for (engine::Slider* slider :
         {messagesSpeed.value, soundLevel.value, musicLevel.value, textScale.value}) {
        if (slider)
            controlSubscriptions->push_back(
                slider->onValueChanged.Subscribe([this](float) { OnSettingsChanged(); }));
    }
    if (enableNotification)
        controlSubscriptions->push_back(
            enableNotification->onValueChanged.Subscribe([this](bool) { OnSettingsChanged(); }));
    IsShown = true;
    OnSettingsChanged();
    if (dialogueAnimator)
        dialogueAnimator->Show();
}

void SettingsUI::OnSettingsChanged() {
    settings->IsNotificationGrouped = true;
    if (enableNotification)
        settings->IsNotificationEnabled = enableNotification->isOn();
    if (soundLevel)
        settings->SoundLevel = soundLevel->value();
    if (musicLevel)
        settings->MusicLevel = musicLevel->value();
    if (messagesSpeed)
        settings->MessagesSpeed = messagesSpeed->value();
    if (textScale)
        settings->TextScale = textScale->value();
    ShowValues();
    if (enableNotificationText)
        enableNotificationText->SetID(settings->IsNotificationEnabled ? NOTIFICATIONS_ON
                                                                      : NOTIFICATIONS_OFF);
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
    if (messagesSpeed) {
        const int tenths = static_cast<int>(std::lround(messagesSpeed->value() * 10.0f));
        show(messagesSpeed, fill(strings.GetById(SPEED_FORMAT), std::to_string(tenths / 10),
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
    if (!IsShown || Animating())
        return;
    Hide(true);
    settings->Save();
}

void SettingsUI::Cancel() {
    if (!IsShown || Animating())
        return;
    Hide(true);
    settings->Load();
    Apply();
}

void SettingsUI::Hide(bool withAnimation) {
    controlSubscriptions->clear();
    if (!withAnimation || !dialogueAnimator) {
        OnHidden();
        return;
    }
    hiding = dialogueAnimator->OnAnimationEndEvent.Subscribe([this] { OnHidden(); });
    dialogueAnimator->Hide();
}

void SettingsUI::OnHidden() {
    hiding->Reset();
    gameObject()->SetActive(false);
    IsShown = false;
}

void SettingsUI::FixedUpdate() {
    if (IsShown && !Animating() && engine::Input::GetKey(engine::Key::Escape)) {
        Cancel();
    }
}

}  // namespace game
