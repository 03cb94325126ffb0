#pragma once

namespace game {

// The widget gallery: every engine widget on one screen in the game's look, for checking the
// look in both languages and for driving widgets in tests. Registers the scene "Gallery".
void RegisterGalleryScene();

// Builds the gallery's objects into the active scene (the registered builder).
void BuildGalleryScene();

}  // namespace game
