#pragma once

namespace game {

// The menu scene "MainMenu", built in code: the backgrounds of both story lines, the logo, the
// menu items, the small buttons (rate, achievements, privacy, game services, social group,
// language), the hidden buttons of the developer code, the chapter lists, the consent, settings
// and yes/no windows, the white wipe, the black screen, the sounds and the music. Every part sits
// at the path MainMenuUI looks up.
class MainMenuScene {
public:
    static constexpr const char* NAME = "MainMenu";
    // The night backgrounds of the two story lines, the largest images of the first screen.
    static constexpr const char* MAIN_BACKGROUND = "menu_main";
    static constexpr const char* BONUS_BACKGROUND = "menu_bonus";

    static void Register();
    static void Build();
};

}  // namespace game
