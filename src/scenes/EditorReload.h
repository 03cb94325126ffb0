#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/InstanceOnly.h"
#include "engine/platform/FileWatch.h"
#include "story/StringData.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class Quest;

// The editor's live reload (`--editor`): watches the asset folder, and when a chapter script,
// the string table or a chapter's text (`<chapter id>.chapter`, compiled in memory) changes,
// reloads the chat, which resumes where the player is by the rules of any resume after a story
// edit. A change that does not load is shown in the panel "EditorReloadError" over the chat,
// with its error, and the chat goes on as it was.
class EditorReload : public engine::ComponentOf<EditorReload> {
public:
    static constexpr float POLL_SECONDS = 0.25f;
    static constexpr const char* PANEL = "EditorReloadError";

    // Adds the panel and the watcher to the chat's object.
    static void AttachTo(engine::GameObject* quest);

    // Looks at the folder once: reloads, shows an error, or does nothing.
    void Check();
    const std::string& GetError() const { return error.value; }

protected:
    void Start() override;

private:
    engine::Coroutine Watch();
    // What the changed files would load as; false with `why` when one of them does not.
    bool Prepare(const std::vector<std::filesystem::path>& changed, std::string& why);
    void ShowError(const std::string& message);
    void Reload();

    struct Compiled {
        std::string chapter;
        std::string json;
    };
    engine::InstanceOnly<std::unique_ptr<engine::FileWatch>> watch;
    engine::InstanceOnly<std::string> error;
    engine::InstanceOnly<std::vector<Compiled>> compiled;
    engine::InstanceOnly<std::vector<std::string>> restored;  // chapters back to their file
    engine::InstanceOnly<std::vector<StringData>> pendingStrings;
    engine::InstanceOnly<bool> stringsChanged;
};

}  // namespace game
