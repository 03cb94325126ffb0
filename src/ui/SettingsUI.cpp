#include "ui/SettingsUI.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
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
    if (enableNotificationText)
        enableNotificationText->SetID(settings->IsNotificationEnabled ? NOTIFICATIONS_ON
                                                                      : NOTIFICATIONS_OFF);
    Apply();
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
