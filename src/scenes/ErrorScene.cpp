#include "scenes/ErrorScene.h"

#include "app/GameApplication.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneKit.h"
#include "scenes/Theme.h"
#include "ui/ErrorScreenUI.h"

namespace game {

using engine::GameObject;
using engine::TextAnchor;
using namespace scenekit;

std::string ErrorScene::ClipForScreen(const std::string& message) {
    // Whole UTF-8 characters only; a word this long (an id, a path) is cut in its middle part.
    constexpr std::size_t kMaxWord = 60;
    constexpr std::size_t kMaxCharacters = 420;
    std::string out;
    std::size_t characters = 0;
    std::size_t inWord = 0;
    bool cutWord = false;
    for (std::size_t i = 0; i < message.size();) {
        const auto lead = static_cast<unsigned char>(message[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        const std::string character = message.substr(i, length);
        i += length;
        const bool blank = character == " " || character == "\n";
        inWord = blank ? 0 : inWord + 1;
        if (blank)
            cutWord = false;
        if (inWord > kMaxWord) {
            if (!cutWord)
                out += "\u2026";
            cutWord = true;
            continue;
        }
        if (characters == kMaxCharacters) {
            out += "\u2026";
            break;
        }
        out += character;
        ++characters;
    }
    return out;
}

void ErrorScene::Register() {
    engine::SceneManager::Register(GameApplication::ERROR_SCENE, [] { Build(); });
}

void ErrorScene::ShowNow(const std::string& message) {
    // Stored before the load: Build takes no argument and picks the text up from this field.
    GameApplication::LastContentError = message;
    engine::SceneManager::LoadSceneNow(GameApplication::ERROR_SCENE);
}

void ErrorScene::Build() {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::RectTransform>();
    canvas->AddComponent<engine::Canvas>();
    auto* screen = canvas->AddComponent<ErrorScreenUI>();
    AddImage(Fill(Node(canvas, "Background")), Theme::ChatBackground);

    GameObject* card = Place(Node(canvas, "Window"), {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                             {Theme::WindowWidth, 760});
    AddImage(card, Theme::Card, Theme::WindowRadius);
    const float pad = Theme::WindowPadding;

    TextStyle caption;
    caption.size = Theme::WindowTextSize;
    caption.style = engine::FontStyle::Bold;
    caption.alignment = TextAnchor::UpperCenter;
    caption.color = Theme::CardText;
    AddText(Place(Node(card, "Header"), {0.5f, 1}, {0.5f, 1}, {0, -pad},
                  {Theme::WindowWidth - 2 * pad, 100}),
            "Историю не удалось загрузить\nThe story could not be loaded", caption);

    TextStyle body;
    body.size = Theme::SystemSize;
    body.alignment = TextAnchor::UpperLeft;
    body.color = Theme::CardText;
    body.font = Theme::MonoFont;
    AddText(Place(Node(card, "Message"), {0.5f, 1}, {0.5f, 1}, {0, -pad - 110},
                  {Theme::WindowWidth - 2 * pad, 350}),
            ClipForScreen(GameApplication::LastContentError), body);

    TextStyle hint;
    hint.size = Theme::SmallButtonSize;
    hint.alignment = TextAnchor::UpperLeft;
    hint.color = Theme::MutedText;
    AddText(Place(Node(card, "Hint"), {0.5f, 1}, {0.5f, 1}, {0, -pad - 480},
                  {Theme::WindowWidth - 2 * pad, 120}),
            "Подробности в журнале / details are in the log:\n" +
                engine::Files::DataPath("chatquest.log").string(),
            hint);

    engine::Button* quit =
        MakeButton(card, "Quit", Theme::Danger, Theme::WindowButtonRadius, false, Theme::Card);
    Place(quit->gameObject(), {0.5f, 0}, {0.5f, 0}, {0, pad},
          {Theme::WindowWidth - 2 * pad, Theme::WindowButtonHeight});
    TextStyle label;
    label.size = Theme::ButtonSize;
    label.color = Theme::PlayerText;
    AddText(Fill(Node(quit->gameObject(), "Text")), "Выйти / Quit", label);
    screen->Subscribe(quit->onClick, [screen] { screen->Quit(); });
}

}  // namespace game
