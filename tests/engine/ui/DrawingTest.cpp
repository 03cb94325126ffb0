#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <set>

#include "UiTestSupport.h"
#include "engine/sdl/SdlImages.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::Image;
using uitest::UiTest;

class UiDrawingTest : public UiTest {
protected:
    Image* Card(const std::string& name, engine::GameObject* parent, engine::Rect r,
                const char* hex, float radius) {
        auto* image = Box(name, parent, r)->gameObject()->AddComponent<Image>();
        image->color = Color::FromHex(hex);
        image->cornerRadius = radius;
        return image;
    }
    static int Count(const DrawList& list, DrawCommand::Kind kind) {
        int n = 0;
        for (const auto& c : list.commands) {
            n += c.kind == kind ? 1 : 0;
        }
        return n;
    }
};

TEST_F(UiDrawingTest, OnlyActiveObjectsDrawInSiblingOrderWithGroupAlphaAndClips) {
    Image* back = Card("Back", nullptr, {0, 0, 720, 1280}, "#0F1419", 0);
    // Fifty rounded cards under an inactive parent: if any were drawn, the first batch would have
    // far more than its 12 vertices.
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", canvas);
    hidden->AddComponent<engine::RectTransform>();
    for (int i = 0; i < 50; ++i) {
        Card("Bubble", hidden, {10, 10, 100, 50}, "#1E2C3A", 22);
    }
    hidden->SetActive(false);
    Image* viewport = Card("Viewport", nullptr, {0, 100, 720, 400}, "#17212B", 0);
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The group sits on the viewport itself, so its alpha applies to the viewport's own image as
    // well as to the bubble inside.
    viewport->gameObject()->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Image* bubble = Card("Bubble", viewport->gameObject(), {24, 120, 300, 80}, "#2B5278", 22);
    (void)back;
    (void)bubble;

    DrawList list = DrawList::BuildAll();
    // Shapes without texture merge into one batch per run between clip changes.
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.commands[0].kind, DrawCommand::Kind::Triangles);
    // Each plain rectangle is two triangles of three vertices, so 2 x 6 = 12. "Back" takes indices
    // 0 to 5 and the viewport 6 to 11, which is why vertex 6 is used below for the viewport's
    // alpha. Its image is in this batch because the clip covers only its children.
    EXPECT_EQ(list.commands[0].vertices.size(), 12u);  // the two plain rectangles
    EXPECT_EQ(list.commands[1].kind, DrawCommand::Kind::PushClip);
    EXPECT_EQ(list.commands[1].clip, (engine::Rect{0, 100, 720, 400}));
    const auto& rounded = list.commands[2];
    // A square-cornered bubble would need just 6 vertices; the surplus comes from its rounded
    // corners.
    EXPECT_GT(rounded.vertices.size(), 12u);
    EXPECT_FLOAT_EQ(rounded.vertices[0].color.a, 0.5f);  // the group's alpha
    EXPECT_FLOAT_EQ(list.commands[0].vertices[6].color.a, 0.5f);
    EXPECT_EQ(list.commands[3].kind, DrawCommand::Kind::PopClip);
}

TEST_F(UiDrawingTest, TextBecomesOneRunPerLineAndStyle) {
    auto* label =
        Box("Label", nullptr, {100, 100, 500, 200})->gameObject()->AddComponent<engine::Text>();
    label->text = "Hello <b>there</b>\nsecond line";
    label->color = Color::FromHex("#E6EDF3");
    DrawList list = DrawList::BuildAll();
    ASSERT_EQ(Count(list, DrawCommand::Kind::Text), 3);
    EXPECT_EQ(list.commands[0].text, "Hello ");
    EXPECT_EQ(list.commands[1].text, "there");
    EXPECT_EQ(list.commands[1].font.style, engine::FontStyle::Bold);
    EXPECT_FLOAT_EQ(list.commands[0].origin.y, 300.0f);  // upper-left alignment: the top edge
    EXPECT_FLOAT_EQ(list.commands[1].origin.x, 100.0f + list.commands[0].width);
    EXPECT_LT(list.commands[2].origin.y, 300.0f - 30.0f);
}

// The signature decides whether a frame is drawn at all: any change a player could see changes it.
TEST_F(UiDrawingTest, TheSignatureChangesWithWhatTheFrameShowsAndOnlyWithThat) {
    Image* card = Card("Card", nullptr, {24, 120, 300, 80}, "#2B5278", 22);
    auto* label =
        Box("Label", nullptr, {100, 100, 500, 200})->gameObject()->AddComponent<engine::Text>();
    label->text = "05:00";
    const engine::Vec2 at = card->rectTransform()->anchoredPosition();
    const std::uint64_t still = DrawList::BuildAll().Signature();
    EXPECT_EQ(DrawList::BuildAll().Signature(), still) << "the same scene signs the same";

    const std::vector<std::pair<const char*, std::function<void(bool)>>> changes = {
        {"text", [&](bool on) { label->text = on ? "04:59" : "05:00"; }},
        {"tint",
         [&](bool on) { card->tint.value = on ? Color::FromHex("#CCCCCC") : Color::White(); }},
        {"place",
         [&](bool on) {
             card->rectTransform()->SetAnchoredPosition(on ? at + engine::Vec2{1, 0} : at);
         }},
        {"shown", [&](bool on) { card->gameObject()->SetActive(!on); }},
    };
    for (const auto& [what, change] : changes) {
        change(true);
        EXPECT_NE(DrawList::BuildAll().Signature(), still) << what;
        change(false);
        EXPECT_EQ(DrawList::BuildAll().Signature(), still) << what << " put back";
    }
}

TEST_F(UiDrawingTest, AFrameRendersOffscreenToAPngThatIsNotBlank) {
    Card("Background", nullptr, {0, 0, 720, 1280}, "#0F1419", 0);
    Card("TopBar", nullptr, {0, 1170, 720, 110}, "#17212B", 0);
    Card("Avatar", nullptr, {24, 1189, 72, 72}, "#5FA8D3", 36);
    auto* name =
        Box("Name", nullptr, {116, 1210, 400, 40})->gameObject()->AddComponent<engine::Text>();
    name->text = "Сорока";
    name->fontSize = 32;
    name->fontStyle = engine::FontStyle::Bold;
    name->color = Color::FromHex("#E6EDF3");
    Image* npc = Card("Npc", nullptr, {24, 900, 480, 130}, "#1E2C3A", 22);
    auto* npcText = Box("Text", npc->gameObject(), {18, 14, 444, 102})
                        ->gameObject()
                        ->AddComponent<engine::Text>();
    npcText->text =
        "Detective, I have <b>news</b>. Come to the <color=#5FA8D3>old pier</color> at midnight.";
    npcText->color = Color::FromHex("#E6EDF3");
    Image* player = Card("Player", nullptr, {316, 780, 380, 80}, "#2B5278", 22);
    auto* playerText = Box("Text", player->gameObject(), {18, 14, 344, 52})
                           ->gameObject()
                           ->AddComponent<engine::Text>();
    playerText->text = "I'll be there.";
    auto* system =
        Box("System", nullptr, {0, 700, 720, 40})->gameObject()->AddComponent<engine::Text>();
    system->text = "offline · 12:34";
    system->fontSize = 24;
    system->fontStyle = engine::FontStyle::Italic;
    system->alignment = engine::TextAnchor::MiddleCenter;
    system->color = Color::FromHex("#8A9BA8");
    Image* line = Card("Line", nullptr, {200, 400, 300, 8}, "#5FA8D3", 4);
    line->rectTransform()->SetPivot({0, 0.5f});
    line->transform()->localRotationZ = 30.0f;

    const char* dir = std::getenv("CHATQUEST_UI_SHOT_DIR");
    std::filesystem::path file =
        std::filesystem::path(dir ? dir : CHATQUEST_BINARY_DIR) / "ui_draw_test.png";
    ASSERT_TRUE(engine::sdl::RenderCanvasToPng(file, 450, 800));

    engine::sdl::SdlImages loader;
    auto image = loader.Load(file.string());
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 450);
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < image->rgba.size(); i += 4 * 7) {
        colours.insert(image->rgba[i] << 16 | image->rgba[i + 1] << 8 | image->rgba[i + 2]);
    }
    // Flat colours, anti-aliased edges and text: far more than a blank frame's one colour.
    EXPECT_GT(colours.size(), 20u);
    // The top bar's colour is where the top bar is (window y 20 of 800).
    const std::size_t at = (20u * 450u + 300u) * 4u;
    EXPECT_EQ(image->rgba[at], 0x17);
    EXPECT_EQ(image->rgba[at + 1], 0x21);
    EXPECT_EQ(image->rgba[at + 2], 0x2B);
}

}  // namespace
