#include "engine/testing/ScriptedPlayer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ScriptedPlayer::ScriptedPlayer() : ScriptedPlayer(Options{}) {}

ScriptedPlayer::ScriptedPlayer(Options options) : options_(options) {
    if (!(options_.frameSeconds > 0.0)) {
        options_.frameSeconds = 0.02;
    }
    Canvas::SetScreenSize(options_.screenSize);
}

namespace {
ScriptedPlayer::ScreenshotWriter& Writer() {
    static ScriptedPlayer::ScreenshotWriter writer;
    return writer;
}
}  // namespace

void ScriptedPlayer::SetScreenshotWriter(ScreenshotWriter writer) {
    Writer() = std::move(writer);
}

// Returns false so that callers can record the reason and leave in one statement.
bool ScriptedPlayer::Fail(std::string message) {
    lastError_ = std::move(message);
    return false;
}

bool ScriptedPlayer::LoadScene(const std::string& name) {
    // Pointer state left from the previous scene must go before the new objects exist.
    EventSystem::Reset();
    if (!SceneManager::LoadSceneNow(name)) {
        return Fail("no scene \"" + name + "\"");
    }
    Frames(1);
    return true;
}

GameObject* ScriptedPlayer::Find(std::string_view path) const {
    return GameObject::FindInScene(path);
}

bool ScriptedPlayer::CenterOf(std::string_view path, Vec2& canvasPoint) {
    GameObject* go = Find(path);
    if (!go) {
        return Fail("no object at \"" + std::string(path) + "\"");
    }
    return CenterOf(go, canvasPoint);
}

// Accepts null and reports it as an error, which lets Click pass its target on unchecked.
bool ScriptedPlayer::CenterOf(const GameObject* object, Vec2& canvasPoint) {
    auto* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!rect) {
        return Fail(object ? "\"" + object->name + "\" has no RectTransform" : "no object");
    }
    // The layout may not have run since the last change.
    Canvas::UpdateAllLayouts();
    canvasPoint = rect->WorldRect().center();
    return true;
}

void ScriptedPlayer::MoveTo(Vec2 canvasPoint) {
    // Input takes window pixels with y down. With the default 720 x 1280 window, canvas point
    // (100, 200) is fed as (100, 1080).
    Input::FeedMousePosition(Canvas::CanvasToScreen(canvasPoint));
}

void ScriptedPlayer::PressAt(Vec2 canvasPoint) {
    // The position is fed before the button so that both belong to the same frame and the press
    // lands at the new point.
    MoveTo(canvasPoint);
    Input::FeedMouseButton(0, true);
    Frames(1);
}

void ScriptedPlayer::Release() {
    Input::FeedMouseButton(0, false);
    Frames(1);
}

void ScriptedPlayer::ClickAt(Vec2 canvasPoint) {
    PressAt(canvasPoint);
    Release();
}

void ScriptedPlayer::QuickTapAt(Vec2 canvasPoint, Pointer pointer) {
    const Vec2 screen = Canvas::CanvasToScreen(canvasPoint);
    if (pointer == Pointer::Finger) {
        Input::FeedTouch(0, TouchPhase::Began, screen);
        Input::FeedTouch(0, TouchPhase::Ended, screen);
    } else {
        Input::FeedMousePosition(screen);
        Input::FeedMouseButton(0, true);
        Input::FeedMouseButton(0, false);
    }
    Frames(1);
}

bool ScriptedPlayer::Click(std::string_view path) {
    GameObject* target = Find(path);
    if (!target) {
        return Fail("no object at \"" + std::string(path) + "\"");
    }
    return Click(target);
}

bool ScriptedPlayer::Click(GameObject* target) {
    Vec2 point;
    // This also rejects a null target, so the code below may dereference it.
    if (!CenterOf(target, point)) {
        return false;
    }
    if (!target->activeInHierarchy()) {
        return Fail("\"" + target->name + "\" is inactive");
    }
    // The hit is looked up before clicking, because the click itself may change what lies at the
    // point.
    Graphic* hit = EventSystem::Raycast(point);
    GameObject* hitObject = hit ? hit->gameObject() : nullptr;
    // A hit on a descendant counts as the target, for instance a label drawn over its button.
    if (hitObject != nullptr && hitObject != target && !hitObject->IsChildOf(target)) {
        // A player's tap lands on whatever is on top: let it, and say what took it.
        const std::string cover = hitObject->name;
        ClickAt(point);
        return Fail("\"" + target->name + "\" is covered by \"" + cover + "\"");
    }
    ClickAt(point);
    // With nothing hit, the press and release still run, and only the result reports the miss.
    if (!hitObject) {
        return Fail("nothing takes the pointer at \"" + target->name + "\"");
    }
    return true;
}

void ScriptedPlayer::Drag(Vec2 from, Vec2 to, int frames) {
    PressAt(from);
    MovePointer(from, to, frames);
    Release();
}

void ScriptedPlayer::MovePointer(Vec2 from, Vec2 to, int frames) {
    if (frames < 1) {
        frames = 1;
    }
    for (int i = 1; i <= frames; ++i) {
        MoveTo(Lerp(from, to, static_cast<float>(i) / static_cast<float>(frames)));
        Frames(1);
    }
}

bool ScriptedPlayer::DragObject(std::string_view path, Vec2 offset, int frames) {
    Vec2 from;
    if (!CenterOf(path, from)) {
        return false;
    }
    Drag(from, from + offset, frames);
    return true;
}

void ScriptedPlayer::PressKey(Key key) {
    Input::FeedKey(key, true);
    // The frame between down and up lets the scene see the key held before it is let go.
    Frames(1);
    Input::FeedKey(key, false);
    Frames(1);
}

void ScriptedPlayer::Type(const std::string& utf8) {
    Input::FeedText(utf8);
    Frames(1);
}

void ScriptedPlayer::Frames(int count) {
    for (int i = 0; i < count; ++i) {
        Runtime::Instance().Tick(options_.frameSeconds);
    }
}

void ScriptedPlayer::Advance(double seconds) {
    // Whole microseconds, as the clock counts, so that 1 s is exactly 50 frames of 0.02 s.
    const auto total = static_cast<long long>(seconds * 1e6 + 0.5);
    const auto step = static_cast<long long>(options_.frameSeconds * 1e6 + 0.5);
    long long done = 0;
    while (done < total) {
        // The last frame is cut to what remains: 0.05 s at 0.02 s per frame ticks 20000, 20000 and
        // 10000 microseconds. Zero or negative time ticks nothing.
        const long long frame = std::min(step, total - done);
        Runtime::Instance().Tick(static_cast<double>(frame) / 1e6);
        done += frame;
    }
}

// An empty result can mean an empty text or a failure; only the failure writes lastError.
std::string ScriptedPlayer::TextOf(std::string_view path) {
    GameObject* go = Find(path);
    if (!go) {
        Fail("no object at \"" + std::string(path) + "\"");
        return {};
    }
    // A Text on the object itself wins over those below it.
    if (auto* text = go->GetComponent<Text>()) {
        return text->text;
    }
    if (auto* text = go->GetComponentInChildren<Text>(true)) {
        return text->text;
    }
    Fail("no Text at \"" + std::string(path) + "\"");
    return {};
}

bool ScriptedPlayer::Screenshot(const std::filesystem::path& file, int width, int height) {
    if (!Writer()) {
        return Fail("no screenshot writer is installed");
    }
    if (!Writer()(file, width, height)) {
        return Fail("could not save " + file.string());
    }
    // The offscreen render fitted the canvas to its own size: fit it back to ours.
    Canvas::SetScreenSize(options_.screenSize);
    return true;
}

}  // namespace engine
