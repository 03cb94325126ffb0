#include "quest/ChatUI.h"

#include <algorithm>

#include "app/GameApplication.h"
#include "common/TextExtensions.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "quest/MessageUI.h"
#include "story/StringsProject.h"

namespace game {

namespace {

constexpr std::int32_t kTyping = 3307;
constexpr std::int32_t kNamedTyping = 3330;
// How far the name and the status lines rise when the participants line shows under them.
constexpr float kNameRise = 6.0f;
constexpr float kStatusRise = 12.0f;

const engine::Text* HeaderOf(const MessageUI* sample) {
    if (!sample)
        return nullptr;
    const engine::GameObject* header = sample->gameObject()->Find("Header");
    const engine::Text* name = header ? header->GetComponent<engine::Text>() : nullptr;
    return name && !name->GetText().empty() ? name : nullptr;
}

std::string Hex(const engine::Color& c) {
    auto channel = [](float v) {
        return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
    };
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", channel(c.r), channel(c.g), channel(c.b));
    return text;
}

}  // namespace

void ChatUI::Awake() {
    FindParts();
}

void ChatUI::Start() {
    if (StringsProject* strings = GameApplication::Strings.get()) {
        Subscribe(strings->OnLocalizationChanged, [this] {
            RefreshTyping();
            RefreshParticipants();
        });
    }
}

void ChatUI::FindParts() {
    if (partsFound.value) {
        return;
    }
    partsFound.value = true;
    engine::GameObject* root = gameObject();
    mainBackground.value = root->Find("MainBackground");
    bonusBackground.value = root->Find("BonusBackground");
    magpieAvatar.value = root->Find("TopPanel/MagpieAvatar");
    magpieName.value = root->Find("TopPanel/MagpieName");
    operatorAvatar.value = root->Find("TopPanel/OperatorAvatar");
    operatorName.value = root->Find("TopPanel/OperatorName");
    if (engine::GameObject* label = root->Find("PrintingPanel/Label")) {
        typingLabel.value = label->GetComponent<engine::Text>();
        if (typingLabel.value)
            typingColor.value = typingLabel.value->color;
    }
    if (engine::GameObject* label = root->Find("TopPanel/Participants")) {
        participantsLabel.value = label->GetComponent<engine::Text>();
        for (const char* path : {"TopPanel/MagpieName", "TopPanel/OperatorName",
                                 "TopPanel/StatusOnline", "TopPanel/StatusOffline"}) {
            engine::GameObject* line = root->Find(path);
            if (auto* rect = line ? line->GetComponent<engine::RectTransform>() : nullptr)
                topLines.value.emplace_back(rect, rect->anchoredPosition());
        }
    }
    RefreshParticipants();
}

void ChatUI::SetupUI(bool bonus) {
    FindParts();
    for (engine::GameObject* part : {mainBackground.value, magpieAvatar.value, magpieName.value}) {
        if (part)
            part->SetActive(!bonus);
    }
    for (engine::GameObject* part :
         {bonusBackground.value, operatorAvatar.value, operatorName.value}) {
        if (part)
            part->SetActive(bonus);
    }
}

std::string ChatUI::ContactName() {
    FindParts();
    engine::GameObject* shown = operatorName.value && operatorName.value->activeSelf()
                                    ? operatorName.value
                                    : magpieName.value;
    const engine::Text* text = shown ? shown->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : std::string();
}

void ChatUI::ShowTyping(const MessageUI* sample) {
    if (typing.value == sample)
        return;
    typing.value = sample;
    RefreshTyping();
}

void ChatUI::RefreshTyping() {
    if (!typingLabel.value || !GameApplication::Strings)
        return;
    const StringsProject& strings = *GameApplication::Strings;
    if (const engine::Text* name = HeaderOf(typing.value)) {
        typingLabel.value->SetText(
            ExtensionMethods::FormatPlaceholders(strings.GetById(kNamedTyping), {name->GetText()}));
        typingLabel.value->color = name->color;
    } else {
        typingLabel.value->SetText(strings.GetById(kTyping));
        typingLabel.value->color = typingColor.value;
    }
}

void ChatUI::AddParticipant(const MessageUI* sample) {
    if (!HeaderOf(sample) || std::find(participants.value.begin(), participants.value.end(),
                                       sample) != participants.value.end()) {
        return;
    }
    participants.value.push_back(sample);
    RefreshParticipants();
}

void ChatUI::RemoveParticipant(const MessageUI* sample) {
    const auto found = std::find(participants.value.begin(), participants.value.end(), sample);
    if (found == participants.value.end())
        return;
    participants.value.erase(found);
    RefreshParticipants();
}

void ChatUI::ClearParticipants() {
    if (participants.value.empty())
        return;
    participants.value.clear();
    RefreshParticipants();
}

void ChatUI::RefreshParticipants() {
    if (!participantsLabel.value)
        return;
    const bool shown = participants.value.size() >= 2;
    participantsLabel.value->gameObject()->SetActive(shown);
    for (std::size_t i = 0; i < topLines.value.size(); ++i) {
        const auto& [rect, at] = topLines.value[i];
        const float rise = i < 2 ? kNameRise : kStatusRise;  // the two names come first
        rect->SetAnchoredPosition({at.x, at.y + (shown ? rise : 0.0f)});
    }
    if (!shown)
        return;
    // Each name in its own colour, as on the bubbles; the names that do not fit are counted.
    auto listOf = [this](std::size_t count) {
        std::string line;
        for (std::size_t i = 0; i < count; ++i) {
            const engine::Text* name = HeaderOf(participants.value[i]);
            line += (line.empty() ? "" : ", ") + std::string("<color=") + Hex(name->color) + ">" +
                    name->GetText() + "</color>";
        }
        if (count < participants.value.size())
            line += " +" + std::to_string(participants.value.size() - count);
        return line;
    };
    const auto* rect = participantsLabel.value->GetComponent<engine::RectTransform>();
    const float room = rect ? rect->size().x : 0.0f;
    for (std::size_t count = participants.value.size(); count >= 1; --count) {
        participantsLabel.value->SetText(listOf(count));
        if (room <= 0.0f || participantsLabel.value->preferredWidth() <= room)
            break;
    }
}

}  // namespace game
