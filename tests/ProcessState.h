#pragma once

#include "app/GameApplication.h"
#include "app/PlayerNotices.h"
#include "cheats/Cheats.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SocialPlatform.h"
#include "engine/ui/EventSystem.h"
#include "quest/Music.h"
#include "save/BaseSave.h"
#include "services/GPGServices.h"
#include "story/Dialogue.h"
#include "ui/RateMyAppUI.h"

namespace testsupport {

// Everything the game keeps per process, forgotten at once: what a new start of the program
// would find. Files on disk stay; the preference store is closed (open it again for the data
// folder). Settings a test pins (the clock, the folders, the log) are the test's to restore.
inline void ResetProcessState() {
    engine::Runtime::ResetForTests();
    engine::EventSystem::Reset();
    engine::AudioMixer::ResetForTests();
    engine::AudioClip::ClearCache();
    engine::Preferences::ResetForTests();
    engine::Files::ClearFailuresForTests();
    game::GameApplication::ResetForTests();
    game::PlayerNotices::ResetForTests();
    game::BaseSave::ResetForTests();
    game::Music::ResetForTests();
    game::Cheats::ResetForTests();
    game::GPGServices::ResetForTests();
    game::RateMyAppUI::ResetForTests();
    engine::SocialPlatform::ResetForTests();
    game::Dialogue::ClearEditedScripts();
}

}  // namespace testsupport
