#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace game {

// A colour written as 0xRRGGBB, as the look is specified.
constexpr engine::Color ThemeColor(std::uint32_t rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            alpha};
}

// The look of the game in one place: colours, type, shapes and motion. Scene builders read
// every visual value from here, so restyling the chat never touches the builders.
// All sizes are canvas pixels of the 720 x 1280 portrait canvas.
struct Theme {
    // --- palette ------------------------------------------------------------------------------
    static constexpr engine::Color ChatBackground = ThemeColor(0x0F1419);
    // The bonus line's night is a touch warmer, so the two stories feel apart at a glance.
    static constexpr engine::Color BonusBackground = ThemeColor(0x15130F);
    // Around the menu's pictures in a wide window: their night at its darkest, so that the
    // dimming under a window does not leave the sides brighter than the picture.
    static constexpr engine::Color MenuBackdrop = ThemeColor(0x05070A);
    static constexpr engine::Color TopBar = ThemeColor(0x17212B);
    static constexpr engine::Color Divider = ThemeColor(0x24313E);
    static constexpr engine::Color NpcBubble = ThemeColor(0x1E2C3A);
    static constexpr engine::Color NpcText = ThemeColor(0xE6EDF3);
    static constexpr engine::Color PlayerBubble = ThemeColor(0x2B5278);
    static constexpr engine::Color PlayerText = ThemeColor(0xFFFFFF);
    static constexpr engine::Color SystemText = ThemeColor(0x8A9BA8);
    static constexpr engine::Color AccentMain = ThemeColor(0x5FA8D3);
    static constexpr engine::Color AccentBonus = ThemeColor(0xE0A458);
    static constexpr engine::Color Danger = ThemeColor(0xD9534F);
    static constexpr engine::Color Good = ThemeColor(0x4FC36E);
    static constexpr engine::Color BottomPanel = ThemeColor(0x131B23);
    static constexpr engine::Color Card = ThemeColor(0x1E2C3A);
    static constexpr engine::Color CardText = ThemeColor(0xE6EDF3);
    static constexpr engine::Color MutedText = ThemeColor(0x8A9BA8);
    static constexpr engine::Color Blocker = ThemeColor(0x000000, 0.6f);
    static constexpr engine::Color Icon = ThemeColor(0xAEBBC7);
    static constexpr engine::Color Black = ThemeColor(0x000000);

    static constexpr engine::Color Accent(bool bonus) { return bonus ? AccentBonus : AccentMain; }

    // Name colours in the bubble headers; Magpie and the operator take the accent of their part.
    static constexpr engine::Color CrippleName = ThemeColor(0xC9A96E);
    static constexpr engine::Color PlumpyName = ThemeColor(0x9CCC65);
    static constexpr engine::Color DictophoneName = ThemeColor(0xB0BEC5);
    static constexpr engine::Color BlondeName = ThemeColor(0xF48FB1);
    static constexpr engine::Color BikerName = ThemeColor(0xFF8A65);
    static constexpr engine::Color SomebodyName = ThemeColor(0xBA68C8);

    // Tints of a control under the pointer and pressed; above 1 brightens. An outlined button
    // tints its dark inside, which needs a stronger lift to show.
    static constexpr engine::Color HoverTint{1.12f, 1.12f, 1.12f, 1.0f};
    static constexpr engine::Color PressedTint{0.8f, 0.8f, 0.8f, 1.0f};
    static constexpr engine::Color OutlineHoverTint{1.6f, 1.6f, 1.6f, 1.0f};
    static constexpr engine::Color OutlinePressedTint{2.3f, 2.3f, 2.3f, 1.0f};

    // --- type ---------------------------------------------------------------------------------
    static constexpr const char* Font = "DejaVuSans";
    static constexpr const char* MonoFont = "DejaVuSansMono";
    static constexpr int ChatTextSize = 30;
    static constexpr float ChatLineSpacing = 1.25f;
    static constexpr int NameSize = 24;
    static constexpr int SystemSize = 24;
    static constexpr int TitleSize = 32;
    static constexpr int StatusSize = 22;
    static constexpr int ButtonSize = 30;
    static constexpr int CaptionSize = 34;
    static constexpr int WindowTextSize = 28;
    static constexpr int CountdownSize = 56;
    static constexpr int SmallButtonSize = 24;

    // --- shapes and spacing -------------------------------------------------------------------
    static constexpr float CanvasWidth = 720.0f;
    static constexpr float CanvasHeight = 1280.0f;
    static constexpr float BubbleRadius = 22.0f;
    static constexpr float BubblePadX = 18.0f;
    static constexpr float BubblePadY = 14.0f;
    static constexpr float BubbleMargin = 24.0f;
    static constexpr float BubbleMaxFraction = 0.8f;
    static constexpr float NameGap = 4.0f;
    static constexpr float TailSize = 12.0f;
    static constexpr float SystemPadY = 8.0f;
    static constexpr float ChapterTitlePadY = 22.0f;
    static constexpr float ChapterRuleGap = 18.0f;
    static constexpr float ChapterRuleLength = 120.0f;
    static constexpr float ListSpacing = 12.0f;
    static constexpr float ListPadding = 16.0f;

    // One wheel notch scrolls about three lines of chat text.
    static constexpr float ChatWheelStep = 3 * ChatTextSize * ChatLineSpacing;
    static constexpr float PillWidth = 340.0f;
    static constexpr float PillHeight = 52.0f;
    static constexpr float PillMargin = 18.0f;
    static constexpr float NoticeWidth = 240.0f;

    static constexpr float TopBarHeight = 110.0f;
    static constexpr float AvatarSize = 72.0f;
    static constexpr float TopBarIconSize = 60.0f;
    static constexpr float BottomPanelHeight = 170.0f;
    static constexpr float ReplyButtonHeight = 64.0f;
    static constexpr float ReplyButtonGap = 14.0f;
    static constexpr float ReplyButtonRadius = 32.0f;
    static constexpr float PanelMargin = 24.0f;

    static constexpr float WindowWidth = 600.0f;
    static constexpr float WindowRadius = 28.0f;
    static constexpr float WindowPadding = 36.0f;
    static constexpr float WindowButtonHeight = 72.0f;
    static constexpr float WindowButtonRadius = 36.0f;
    static constexpr float OutlineWidth = 2.0f;

    // --- sound assets -------------------------------------------------------------------------
    static constexpr const char* MessageSound = "message_pop";
    static constexpr const char* ReplySound = "reply_tick";
    static constexpr const char* SwingSound = "window_swing";
    static constexpr const char* LogoSound = "menu_logo";
    static constexpr const char* WipeSound = "wipe_whoosh";
    static constexpr const char* AchievementSound = "achievement_chime";
    static constexpr const char* CalmTrack = "calm";
    static constexpr const char* CalmBonusTrack = "calm_bonus";
    static constexpr const char* DynamicTrack = "dynamic";
    static constexpr const char* ScaryTrack = "scary";
    // Music sits under the chat, a little under the message pop; the loops are mastered loud,
    // so that at the default volume (16 dB under full scale) they still carry.
    static constexpr float MusicVolume = 0.9f;
};

}  // namespace game
