#pragma once

#include <vector>

#include "app/Settings.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
class Toggle;
}  // namespace engine

namespace game {

class DialogueAnimator;
class Localizer;

// The settings window of both scenes. Parts by path: the toggle "Window/EnableNotifications"
// with its label's Localizer at "Window/EnableNotifications/Label", the first slider under each
// of "Window/Speed", "Window/Sound", "Window/Music" and "Window/TextSize"; a DialogueAnimator on
// the same object.
// Every change applies at once; Save() keeps it, Cancel() (and the back key) puts back what is
// stored. It binds "Window/Buttons/Confirm" to Save() and "Window/Buttons/Cancel" to Cancel().
// The builder leaves it inactive.
class SettingsUI : public engine::ComponentOf<SettingsUI> {
public:
    using SettingsDelegate = engine::Event<const Settings&>;
    static constexpr int NOTIFICATIONS_ON = 3367;
    static constexpr int NOTIFICATIONS_OFF = 3368;
    // "{0}.{1}×": the speed's whole part and tenths; "{0} %": a level.
    static constexpr int SPEED_FORMAT = 3985;
    static constexpr int PERCENT_FORMAT = 3986;

    SettingsDelegate OnSettingsApplied;
    engine::InstanceOnly<bool> IsShown{false};

    SettingsUI() = default;

    void Show();
    void Save();
    void Cancel();
    void Hide(bool withAnimation);
    void OnSettingsChanged();

    const Settings& GetSettings() const { return settings.value; }

protected:
    void FixedUpdate() override;
    // Answers keys only.
    double SecondsUntilDue() const override { return engine::kNeverDue; }

private:
    void FindParts();
    void Apply();
    void OnHidden();
    void ShowValues();
    bool Animating() const;

    engine::InstanceOnly<Settings> settings;
    engine::InstanceOnly<engine::Toggle*> enableNotification{nullptr};
    engine::InstanceOnly<Localizer*> enableNotificationText{nullptr};
    engine::InstanceOnly<engine::Slider*> messagesSpeed{nullptr};
    engine::InstanceOnly<engine::Slider*> soundLevel{nullptr};
    engine::InstanceOnly<engine::Slider*> musicLevel{nullptr};
    engine::InstanceOnly<engine::Slider*> textScale{nullptr};
    engine::InstanceOnly<DialogueAnimator*> dialogueAnimator{nullptr};
    engine::InstanceOnly<bool> partsFound{false};
    engine::InstanceOnly<std::vector<engine::Subscription>> controlSubscriptions;
    engine::InstanceOnly<engine::Subscription> hiding;
};

}  // namespace game
