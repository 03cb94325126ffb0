#include "engine/ui/Dropdown.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

RectTransform* AddRect(GameObject* go) {
    auto* rt = go->GetComponent<RectTransform>();
    return rt ? rt : go->AddComponent<RectTransform>();
}

// Observers of the opened list's buttons; they go with the list.
class DropdownListLinks : public ComponentOf<DropdownListLinks> {
public:
    DropdownListLinks() = default;
    // A copy starts without subscriptions: the base is default-constructed and nothing is taken
    // from the source.
    DropdownListLinks(const DropdownListLinks&) {}
};

// Under the control, or above it when there is no room below, within the margins.
float ListTop(const Rect& below, float height, float canvasHeight, float margin) {
    float top = below.yMin();
    if (top - height < margin) {
        top = below.yMax() + height;
    }
    return std::clamp(top, height + margin, canvasHeight - margin);
}

}  // namespace

void Dropdown::SetValue(int v) {
    // std::clamp needs low <= high, so empty options are handled apart and give 0. With 3 options,
    // 7 becomes 2; if value_ was already 2, nobody is notified.
    int clamped = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (changed) {
        onValueChanged.Invoke(value_);
    }
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    if (Text* caption = captionRef_.Get(gameObject())) {
        // options is public and may have shrunk since value_ was set; an index out of range then
        // shows an empty caption and value_ stays as it is.
        caption->text = value_ >= 0 && value_ < static_cast<int>(options.size())
                            ? options[static_cast<std::size_t>(value_)]
                            : std::string();
    }
}

void Dropdown::OnEnable() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Hide();
}

void Dropdown::OnPointerClick(PointerEventData& /*data*/) {
    if (!isActiveAndEnabled() || !IsInteractable()) {
        return;
    }
    if (IsExpanded()) {
        Hide();
    } else {
        Show();
    }
}

void Dropdown::Show() {
    if (IsExpanded() || !gameObject()) {
        return;
    }
    Canvas* canvas = GetComponentInParent<Canvas>();
    RectTransform* own = GetComponent<RectTransform>();
    if (!canvas || !own) {
        return;
    }
    // The list lives at the top of the canvas, so it draws over everything and catches the taps.
    GameObject* list = GameObject::Create("Dropdown List", canvas->gameObject());
    list_.value = list->Handle();
    AddRect(list)->Stretch();
    auto* blocker = list->AddComponent<Image>();
    blocker->color = Color::Clear();
    auto* links = list->AddComponent<DropdownListLinks>();
    WeakHandle<Component> self = Handle();
    auto* closeButton = list->AddComponent<Button>();
    links->Subscribe(closeButton->onClick, [self] {
        if (auto* d = dynamic_cast<Dropdown*>(self.Get())) {
            d->Hide();
        }
    });

    const Rect below = own->WorldRect();
    const float canvasHeight = Canvas::Height();
    // A long list keeps clear of the screen's edges: its rows get lower rather than run off.
    const float room = std::max(canvasHeight - 2.0f * kListMargin, 1.0f);
    const float rowHeight = options.empty()
                                ? itemHeight
                                : std::min(itemHeight, room / static_cast<float>(options.size()));
    const float height = rowHeight * static_cast<float>(options.size());
    GameObject* panel = GameObject::Create("Panel", list);
    RectTransform* panelRect = AddRect(panel);
    panelRect->SetAnchors({0, 0}, {0, 0});
    panelRect->SetPivot({0, 1});
    panelRect->SetSizeDelta({below.width, height});
    const float top = ListTop(below, height, canvasHeight, kListMargin);
    auto* panelImage = panel->AddComponent<Image>();
    panelImage->color = listColor;
    panelImage->cornerRadius = listCornerRadius;

    std::vector<Text*> labels;
    for (std::size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i), panel);
        RectTransform* itemRect = AddRect(item);
        itemRect->SetAnchors({0, 1}, {1, 1});
        itemRect->SetPivot({0.5f, 1});
        itemRect->SetSizeDelta({0, rowHeight});
        itemRect->SetAnchoredPosition({0, -rowHeight * static_cast<float>(i)});
        auto* back = item->AddComponent<Image>();
        back->color = static_cast<int>(i) == value_ ? selectedItemColor : listColor.WithAlpha(0.0f);
        back->cornerRadius = listCornerRadius * 0.5f;
        auto* button = item->AddComponent<Button>();
        const int index = static_cast<int>(i);
        links->Subscribe(button->onClick, [self, index] {
            if (auto* d = dynamic_cast<Dropdown*>(self.Get())) {
                d->Hide();
                d->SetValue(index);
            }
        });
        GameObject* label = GameObject::Create("Item Label", item);
        RectTransform* labelRect = AddRect(label);
        labelRect->Stretch();
        labelRect->SetOffsetMin({24, 0});
        labelRect->SetOffsetMax({-24, 0});
        auto* text = label->AddComponent<Text>();
        text->text = options[i];
        text->fontSize = itemFontSize;
        text->color = itemTextColor;
        text->alignment = TextAnchor::MiddleLeft;
        text->raycastTarget = false;
        text->horizontalOverflow = Text::HorizontalWrapMode::Overflow;
        labels.push_back(text);
    }
    FitListWidth(panelRect, labels, below, top);
}

// As wide as the control, or as its longest option where that is wider, up to the canvas's width
// less the margins; an option that is longer still gets smaller letters.
void Dropdown::FitListWidth(RectTransform* panelRect, const std::vector<Text*>& labels,
                            const Rect& below, float top) const {
    constexpr float kLabelPadding = 48.0f;
    const float widest = Canvas::kReferenceWidth - 2.0f * kListMargin;
    float longest = 0.0f;
    for (const Text* label : labels) {
        longest = std::max(longest, label->preferredWidth());
    }
    const float width =
        std::clamp(longest + kLabelPadding, below.width, std::max(widest, below.width));
    for (Text* label : labels) {
        const float fits = width - kLabelPadding;
        const float own = label->preferredWidth();
        if (own > fits && own > 0.0f) {
            label->fontSize =
                std::max(1, static_cast<int>(static_cast<float>(label->fontSize) * fits / own));
        }
    }
    // A control wider than the margins allow keeps its list under it.
    const float left = width > widest ? below.xMin()
                                      : std::clamp(below.xMin(), kListMargin,
                                                   Canvas::kReferenceWidth - kListMargin - width);
    panelRect->SetSizeDelta({width, panelRect->sizeDelta().y});
    panelRect->SetAnchoredPosition({left, top});
}

void Dropdown::Hide() {
    if (GameObject* list = list_.value.Get()) {
        Destroy(list);
    }
    list_.value.Reset();
}

}  // namespace engine
