#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/core/CoreTestSupport.h"
#include "engine/sdl/SdlHeadless.h"
#include "engine/sdl/SdlImages.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "scenes/Gallery.h"

namespace {

using engine::GameObject;

class GalleryTest : public coretest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::sdl::InstallHeadlessServices(std::filesystem::path(CHATQUEST_SOURCE_DIR) /
                                             "assets" / "fonts");
        engine::EventSystem::Reset();
        game::RegisterGalleryScene();
        ASSERT_TRUE(player.LoadScene("Gallery")) << player.lastError();
        player.Advance(0.5);  // the appear animations have played
    }

    engine::ScriptedPlayer player;
};

TEST_F(GalleryTest, RendersEveryWidgetToAPngThatIsNotBlank) {
    const std::filesystem::path file = std::filesystem::path(CHATQUEST_BINARY_DIR) / "gallery.png";
    // A picture left by an earlier run must not satisfy the checks below.
    std::filesystem::remove(file);
    ASSERT_TRUE(player.Screenshot(file)) << player.lastError();

    engine::sdl::SdlImages images;
    auto image = images.Load(file.string());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 720);
    EXPECT_EQ(image->height, 1280);
    // Text, accents and cards: far more than a background and a few flat panels.
    std::set<std::uint32_t> colours;
    // Steps over four-byte RGBA pixels and packs red, green and blue into one number, leaving
    // alpha out: 255, 128, 0 becomes 0xFF8000.
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4) {
        colours.insert(static_cast<std::uint32_t>(image->rgba[i]) << 16 |
                       static_cast<std::uint32_t>(image->rgba[i + 1]) << 8 | image->rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 200u);
}

TEST_F(GalleryTest, WidgetsAnswerThePlayer) {
    EXPECT_TRUE(player.Click("Canvas/Buttons/Confirm")) << player.lastError();
    EXPECT_EQ(player.TextOf("Canvas/TopBar/Status"), "Confirm pressed 1×");

    EXPECT_TRUE(player.Click("Canvas/Controls/Toggle")) << player.lastError();
    // One click turns it off, so the toggle has to start switched on.
    EXPECT_FALSE(player.Find("Canvas/Controls/Toggle")->GetComponent<engine::Toggle>()->isOn());
    EXPECT_EQ(player.TextOf("Canvas/Controls/Toggle/Label"), "Sound off");

    // The drag is meant to reach the right end, where the value is exactly 1 and the label reads
    // 100 %.
    ASSERT_TRUE(player.DragObject("Canvas/Controls/Slider", {400.0f, 0.0f}));
    EXPECT_FLOAT_EQ(player.Find("Canvas/Controls/Slider")->GetComponent<engine::Slider>()->value(),
                    1.0f);
    EXPECT_EQ(player.TextOf("Canvas/Controls/SliderValue"), "100 %");

    auto* dropdown = player.Find("Canvas/Fields/Dropdown")->GetComponent<engine::Dropdown>();
    EXPECT_EQ(player.TextOf("Canvas/Fields/Dropdown/Label"), "Русский");
    ASSERT_TRUE(player.Click("Canvas/Fields/Dropdown")) << player.lastError();
    ASSERT_TRUE(dropdown->IsExpanded());
    // The list is looked up only after the dropdown has expanded. Items count from zero, so "Item
    // 1" is the second option and gives value 1.
    GameObject* english = dropdown->ListObject()->Find("Panel/Item 1");
    ASSERT_NE(english, nullptr);
    EXPECT_TRUE(player.Click(english)) << player.lastError();
    EXPECT_FALSE(dropdown->IsExpanded());
    EXPECT_EQ(dropdown->value(), 1);
    EXPECT_EQ(player.TextOf("Canvas/TopBar/Status"), "Language: English");

    EXPECT_TRUE(player.Click("Canvas/Fields/InputField")) << player.lastError();
    player.Type("Sam");
    // The status is read after Return has ended the typing.
    player.PressKey(engine::Key::Return);
    EXPECT_EQ(player.TextOf("Canvas/TopBar/Status"), "Typed: Sam");
}

}  // namespace
