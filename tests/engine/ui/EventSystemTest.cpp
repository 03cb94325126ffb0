#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"

namespace {

using engine::Button;
using engine::EventSystem;
using engine::GameObject;
using engine::Image;
using engine::Rect;
using engine::Vec2;
using uitest::UiTest;

class UiEventTest : public UiTest {
protected:
    Image* Panel(const std::string& name, GameObject* parent, Rect r) {
        return Box(name, parent, r)->gameObject()->AddComponent<Image>();
    }
    // Builds the panel first so the button has a graphic to hit, then fetches the object by name
    // to add the Button. The lookup repeats the fallback in Box: a null parent means the canvas.
    Button* ButtonAt(const std::string& name, GameObject* parent, Rect r) {
        Panel(name, parent, r);
        GameObject* go = parent ? parent->Find(name) : canvas->Find(name);
        auto* b = go->AddComponent<Button>();
        subscriptions.push_back(b->onClick.Subscribe([this, name] { clicks.push_back(name); }));
        return b;
    }
    // A miss comes back as an empty string, so expecting "" means that no graphic takes the
    // pointer there.
    static std::string HitName(Vec2 p) {
        engine::Graphic* g = EventSystem::Raycast(p);
        return g ? g->gameObject()->name : "";
    }

    std::vector<std::string> clicks;
    // Holds the handles from Subscribe beyond ButtonAt, for as long as the fixture lives.
    std::vector<engine::Subscription> subscriptions;
};

TEST_F(UiEventTest, TheLastDrawnActiveTargetIsHit) {
    Image* back = Panel("Back", nullptr, {0, 0, 400, 400});
    Image* front = Panel("Front", nullptr, {100, 100, 100, 100});
    Image* child = Panel("Child", back->gameObject(), {0, 0, 50, 50});
    EXPECT_EQ(HitName({150, 150}), "Front");  // later sibling over earlier one
    EXPECT_EQ(HitName({20, 20}), "Child");    // child over its parent
    EXPECT_EQ(HitName({300, 300}), "Back");
    EXPECT_EQ(HitName({500, 500}), "");

    front->raycastTarget = false;  // a label over a button: passes the pointer on
    EXPECT_EQ(HitName({150, 150}), "Back");
    // SetActive takes the whole object out of the hit test, while SetEnabled below switches off
    // just the Image component. Either one lets the point fall through.
    child->gameObject()->SetActive(false);
    EXPECT_EQ(HitName({20, 20}), "Back");
    back->SetEnabled(false);
    EXPECT_EQ(HitName({300, 300}), "");

    // A fully transparent panel still blocks: that is what a blocking panel is.
    front->raycastTarget = true;
    front->color = engine::Color::Clear();
    EXPECT_EQ(HitName({150, 150}), "Front");
    // Back is still disabled here, so once the group stops blocking, nothing is left under (150,
    // 150) and the result is empty rather than "Back".
    auto* group = front->gameObject()->AddComponent<engine::CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(HitName({150, 150}), "");
}

TEST_F(UiEventTest, MasksClipHitsAndHigherCanvasesComeFirst) {
    Image* viewport = Panel("Viewport", nullptr, {0, 0, 200, 200});
    viewport->gameObject()->AddComponent<engine::RectMask2D>();
    // The item spans 150 to 350 on both axes, but the viewport ends at 200. So (175, 175) lies in
    // both, and (300, 300) lies in the item alone.
    Panel("Item", viewport->gameObject(), {150, 150, 200, 200});
    EXPECT_EQ(HitName({175, 175}), "Item");
    EXPECT_EQ(HitName({300, 300}), "");  // the part of the item outside the viewport

    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<engine::RectTransform>();
    // A second root canvas covering the full 720 x 1280 area. Order 10 puts it before the
    // fixture's canvas and -1 puts it behind, with no tick needed between the change and the next
    // raycast.
    overlay->AddComponent<engine::Canvas>()->sortingOrder = 10;
    Panel("Fader", overlay, {0, 0, 720, 1280});
    EXPECT_EQ(HitName({175, 175}), "Fader");
    overlay->GetComponent<engine::Canvas>()->sortingOrder = -1;
    EXPECT_EQ(HitName({175, 175}), "Item");
}

TEST_F(UiEventTest, ClicksBubbleToTheNearestHandlerAndNeedPressAndReleaseOnIt) {
    Button* ok = ButtonAt("Ok", nullptr, {100, 100, 200, 80});
    // In canvas coordinates the label covers x 110 to 210 and y 110 to 150, so the clicks at (120,
    // 120) and (150, 140) both land on it and have to bubble up to the button.
    Image* label = Panel("Label", ok->gameObject(), {10, 10, 100, 40});
    (void)label;
    ButtonAt("Other", nullptr, {400, 100, 200, 80});

    Click({120, 120});  // on the label: the button above it takes the click
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));

    Press({150, 140});
    Release({450, 140});  // released over another button: no click anywhere
    EXPECT_EQ(clicks.size(), 1u);

    ok->interactable = false;
    Click({150, 140});
    EXPECT_EQ(clicks.size(), 1u);
    ok->interactable = true;
    auto* group = ok->gameObject()->AddComponent<engine::CanvasGroup>();
    // The group switches off the button beneath it even though the button's own interactable flag
    // is true again; both must allow the click.
    group->interactable = false;
    Click({150, 140});
    EXPECT_EQ(clicks.size(), 1u);
    group->interactable = true;

    // Inactive buttons are not there at all: the click reaches what lies below.
    ButtonAt("Under", nullptr, {0, 0, 720, 400});
    Button* cover = ButtonAt("Cover", nullptr, {0, 0, 720, 400});
    cover->gameObject()->SetActive(false);
    // Ok ends at y 180, so at y 300 just Under and the inactive Cover are in question.
    Click({150, 300});
    EXPECT_EQ(clicks.back(), "Under");
}

TEST_F(UiEventTest, DragsBeginPastTheThresholdAndCancelTheClick) {
    Image* piece = Panel("Piece", nullptr, {100, 100, 300, 300});
    auto* hooks = piece->gameObject()->AddComponent<engine::EventTrigger>();
    std::vector<std::string> log;
    std::vector<Vec2> dragPositions;
    engine::Subscription s1 =
        hooks->onBeginDrag.Subscribe([&](engine::PointerEventData&) { log.push_back("begin"); });
    engine::Subscription s2 = hooks->onDrag.Subscribe([&](engine::PointerEventData& d) {
        log.push_back("drag");
        dragPositions.push_back(d.position);
    });
    engine::Subscription s3 =
        hooks->onEndDrag.Subscribe([&](engine::PointerEventData&) { log.push_back("end"); });
    engine::Subscription s4 =
        hooks->onPointerClick.Subscribe([&](engine::PointerEventData&) { log.push_back("click"); });

    Press({200, 200});
    MoveTo({209, 200});  // under the threshold
    Release({209, 200});
    EXPECT_EQ(log, (std::vector<std::string>{"click"}));

    log.clear();
    Drag({200, 200}, {260, 200}, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "drag", "drag", "drag", "end"}));
    EXPECT_EQ(dragPositions.back(), (Vec2{260, 200}));

    // Drag hooks switched off: the piece no longer takes drags.
    log.clear();
    hooks->RemoveAllListeners();
    Drag({200, 200}, {260, 200}, 3);
    EXPECT_TRUE(log.empty());
}

TEST_F(UiEventTest, TouchDrivesThePointerLikeTheMouse) {
    ButtonAt("Ok", nullptr, {100, 100, 200, 80});
    engine::Input::FeedTouch(0, engine::TouchPhase::Began,
                             engine::Canvas::CanvasToScreen({150, 140}));
    Tick();
    engine::Input::FeedTouch(0, engine::TouchPhase::Ended,
                             engine::Canvas::CanvasToScreen({150, 140}));
    Tick();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));
}

TEST_F(UiEventTest, TransparentPixelsLetThePointerThroughWhenAThresholdIsSet) {
    Image* below = Panel("Below", nullptr, {0, 0, 400, 400});
    (void)below;
    // Left half opaque, right half transparent.
    auto pixels = std::make_shared<engine::ImageData>();
    pixels->width = 2;
    pixels->height = 1;
    // Four bytes per pixel with alpha last, so 2 x 1 pixels need eight values.
    pixels->rgba = {255, 255, 255, 255, 255, 255, 255, 0};
    Image* piece = Panel("Piece", nullptr, {100, 100, 200, 100});
    piece->sprite = engine::Sprite::FromImage("half", pixels);
    // Piece covers x 100 to 300, so x 250 is three quarters across, in the transparent pixel, and
    // x 150 is one quarter across, in the opaque one. Until a threshold is set, the transparent
    // half is hit too.
    EXPECT_EQ(HitName({250, 150}), "Piece");
    piece->alphaHitTestMinimumThreshold = 0.1f;
    EXPECT_EQ(HitName({150, 150}), "Piece");
    EXPECT_EQ(HitName({250, 150}), "Below");
}

}  // namespace
