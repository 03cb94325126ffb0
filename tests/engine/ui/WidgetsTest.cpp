#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vec2;
using uitest::UiTest;

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckmarkOnlyWhenOn) {
    RectTransform* rt = Box("Switch", nullptr, {100, 100, 80, 80});
    rt->gameObject()->AddComponent<engine::Image>();
    RectTransform* background =
        MakeRect("Background", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    RectTransform* check =
        MakeRect("Checkmark", background->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* mark = check->gameObject()->AddComponent<engine::Image>();
    mark->raycastTarget = false;
    auto* toggle = rt->gameObject()->AddComponent<engine::Toggle>();
    std::vector<bool> seen;
    engine::Subscription s = toggle->onValueChanged.Subscribe([&](bool on) { seen.push_back(on); });
    EXPECT_FALSE(mark->enabled());

    Click({140, 140});
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(mark->enabled());
    toggle->SetIsOnWithoutNotify(false);
    Click({140, 140});
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));

    // A copy finds its own checkmark, not the original's.
    engine::Toggle* copy = engine::Instantiate(toggle, canvas);
    EXPECT_EQ(copy->graphic()->gameObject()->parent()->parent(), copy->gameObject());
}

TEST_F(UiTest, SliderTakesItsValueFromThePointerAlongTheTrack) {
    RectTransform* rt = Box("Volume", nullptr, {100, 100, 400, 40});
    rt->gameObject()->AddComponent<engine::Image>();
    RectTransform* area =
        MakeRect("Fill Area", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    RectTransform* fill =
        MakeRect("Fill", area->gameObject(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {});
    auto* slider = rt->gameObject()->AddComponent<engine::Slider>();
    slider->minValue = -80;
    slider->maxValue = 0;
    std::vector<float> values;
    engine::Subscription s =
        slider->onValueChanged.Subscribe([&](float v) { values.push_back(v); });

    Click({400, 120});  // three quarters along
    EXPECT_FLOAT_EQ(slider->value(), -20.0f);
    EXPECT_FLOAT_EQ(fill->rect().width, 300.0f);
    Drag({400, 120}, {700, 120}, 3);  // past the end: clamped
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
    slider->wholeNumbers = true;
    slider->SetValue(-33.4f);
    EXPECT_FLOAT_EQ(slider->value(), -33.0f);
    EXPECT_FLOAT_EQ(values.front(), -20.0f);
}

TEST_F(UiTest, InputFieldEditsOneLineWhileFocused) {
    RectTransform* rt = Box("Name", nullptr, {100, 100, 400, 60});
    rt->gameObject()->AddComponent<engine::Image>();
    RectTransform* textRect =
        MakeRect("Text", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* label = textRect->gameObject()->AddComponent<engine::Text>();
    label->raycastTarget = false;
    auto* field = rt->gameObject()->AddComponent<engine::InputField>();
    field->characterLimit = 5;
    std::vector<std::string> ended;
    engine::Subscription s =
        field->onEndEdit.Subscribe([&](const std::string& t) { ended.push_back(t); });

    engine::Input::FeedText("ignored");
    Tick();
    EXPECT_EQ(field->text(), "");
    Click({200, 120});
    EXPECT_TRUE(field->isFocused());
    engine::Input::FeedText("Жёлтый");
    Tick();
    EXPECT_EQ(field->text(), "Жёлты");  // limit counts characters, not bytes
    engine::Input::FeedKey(engine::Key::Backspace, true);
    Tick();
    engine::Input::FeedKey(engine::Key::Backspace, false);
    EXPECT_EQ(field->text(), "Жёлт");
    Click({600, 600});  // elsewhere: the edit ends
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ended, (std::vector<std::string>{"Жёлт"}));
    EXPECT_EQ(label->text, "Жёлт");
}

TEST_F(UiTest, DropdownOpensAListOnTopAndPicksAnOption) {
    RectTransform* rt = Box("Language", nullptr, {100, 800, 300, 60});
    rt->gameObject()->AddComponent<engine::Image>();
    RectTransform* caption =
        MakeRect("Label", rt->gameObject(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto* captionText = caption->gameObject()->AddComponent<engine::Text>();
    captionText->raycastTarget = false;
    auto* dropdown = rt->gameObject()->AddComponent<engine::Dropdown>();
    dropdown->options = {"English", "Русский", "Deutsch"};
    dropdown->RefreshShownValue();
    EXPECT_EQ(captionText->text, "English");
    int picked = -1;
    engine::Subscription s = dropdown->onValueChanged.Subscribe([&](int v) { picked = v; });

    Click({200, 830});
    ASSERT_TRUE(dropdown->IsExpanded());
    GameObject* second = dropdown->ListObject()->Find("Panel/Item 1");
    ASSERT_NE(second, nullptr);
    Click(second->GetComponent<RectTransform>()->WorldRect().center());
    Tick();
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(captionText->text, "Русский");
    EXPECT_FALSE(dropdown->IsExpanded());

    // A tap outside the open list closes it and changes nothing.
    Click({200, 830});
    Click({600, 100});
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
}

// The opened list stays on the screen whatever it holds: more options than the canvas is tall
// get lower rows, an option longer than the control widens the list, one longer than the screen
// gets smaller letters.
TEST_F(UiTest, AnOpenedListKeepsEveryOptionOnTheScreen) {
    struct Case {
        const char* name;
        engine::Rect control;
        int count;
        std::string longest;
    };
    const std::string wide = "M.CONSTELLATION(Лебедь летит к маяку)";
    const std::string wider = wide + " " + wide;
    for (const Case& c : {Case{"many", {100, 800, 300, 60}, 40, "Chapter"},
                          Case{"wide", {420, 300, 280, 60}, 6, wide},
                          Case{"wider than the screen", {20, 300, 200, 60}, 3, wider},
                          Case{"a control as wide as the screen", {0, 300, 720, 60}, 3, wide}}) {
        RectTransform* rt = Box(c.name, nullptr, c.control);
        auto* dropdown = rt->gameObject()->AddComponent<engine::Dropdown>();
        dropdown->itemHeight = 48;
        dropdown->itemFontSize = 24;
        for (int i = 0; i < c.count; ++i)
            dropdown->options.push_back(i == c.count - 1 ? c.longest : "Item");
        dropdown->Show();
        ASSERT_TRUE(dropdown->IsExpanded()) << c.name;
        engine::Canvas::UpdateAllLayouts();
        const engine::Rect list =
            dropdown->ListObject()->Find("Panel")->GetComponent<RectTransform>()->WorldRect();
        EXPECT_GE(list.xMin(), 0.0f) << c.name;
        EXPECT_LE(list.xMax(), 720.0f) << c.name;
        EXPECT_GE(list.yMin(), 0.0f) << c.name;
        EXPECT_LE(list.yMax(), 1280.0f) << c.name;
        EXPECT_GE(list.width, c.control.width) << c.name;
        const std::string last = "Panel/Item " + std::to_string(c.count - 1) + "/Item Label";
        auto* label = dropdown->ListObject()->Find(last)->GetComponent<engine::Text>();
        const engine::Rect box = label->GetComponent<RectTransform>()->WorldRect();
        EXPECT_LE(label->preferredWidth(), box.width + 0.5f) << c.name;
        EXPECT_GE(label->fontSize, 12) << c.name << ": still readable";
        dropdown->Hide();
    }
}

}  // namespace
