// The chat the quest scene builds, with its bubble templates, filled for a bench.
#pragma once

#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/sdl/SdlFonts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "quest/MessageList.h"
#include "scenes/ChatBubbles.h"
#include "scenes/ChatPanels.h"

namespace benchchat {

inline constexpr double kFrame = 1.0 / 60.0;

inline void EnsureFonts() {
    static bool done = false;
    if (!done) {
        if (!std::filesystem::exists(engine::Files::AssetsDir() / "fonts")) {
            engine::Files::SetAssetsDir("assets");
        }
        engine::Log::SetStderrEnabled(false);
        engine::sdl::SdlFonts::Install(engine::Files::AssetPath("fonts"));
        done = true;
    }
}

inline std::string Line(int i) {
    return "Message " + std::to_string(i) +
           (i % 3 == 0 ? ": the rain had not stopped for days, and the river was rising." : "");
}

// The chat screen's list and bubble templates on a canvas, with `bubbles` already in it.
inline game::MessageList* MakeChat(int bubbles) {
    using engine::Runtime;
    EnsureFonts();
    Runtime::ResetForTests();
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* quest = engine::GameObject::Create("quest", canvas);
    quest->AddComponent<engine::RectTransform>()->Stretch();
    game::MessageList* list = game::scenekit::MakeChat(quest);
    game::scenekit::MakeBubbleTemplates(quest, list);
    Runtime::Instance().Tick(kFrame);
    for (int i = 0; i < bubbles; ++i) {
        list->AddNpcMessage(Line(i), game::NpcType::Plumpy, false, false);
        if (i % 10 == 9) {
            Runtime::Instance().Tick(kFrame);
        }
    }
    for (int i = 0; i < 10; ++i) {
        Runtime::Instance().Tick(kFrame);
    }
    return list;
}

}  // namespace benchchat
