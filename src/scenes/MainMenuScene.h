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

    static void Register();
    static void Build();
};

}  // namespace game
