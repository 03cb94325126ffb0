#include "StoryContent.h"

#include "engine/platform/Files.h"
#include "story/ContentError.h"
#include "story/Dialogue.h"
#include "story/StringsProject.h"

namespace tools {

StoryContent::StoryContent(std::filesystem::path folder, const std::string& language)
    : assets(std::move(folder)) {
    const std::optional<std::string> text =
        engine::Files::ReadText(assets / game::StringsProject::FILE_NAME);
    if (!text) {
        throw game::ContentError(std::string(game::StringsProject::FILE_NAME) +
                                 ": the file cannot be read");
    }
    strings = game::StringsProject::Parse(*text);
    // No preference store is open in the tools: the choice stays in memory.
    strings->SetCurrentLanguage(language);
}

StoryContent::~StoryContent() = default;

const game::Dialogue* StoryContent::Chapter(const std::string& id, std::string* error) {
    if (auto it = chapters.find(id); it != chapters.end())
        return it->second.get();
    if (auto it = failures.find(id); it != failures.end()) {
        if (error)
            *error = it->second;
        return nullptr;
    }
    try {
        // The game's loader refuses ids that are paths before it opens anything.
        engine::Files::SetAssetsDir(assets);
        std::unique_ptr<game::Dialogue> dialogue = game::Dialogue::Load(id);
        const game::Dialogue* loaded = dialogue.get();
        chapters.emplace(id, std::move(dialogue));
        return loaded;
    } catch (const game::ContentError& failure) {
        failures.emplace(id, failure.what());
        if (error)
            *error = failure.what();
        return nullptr;
    }
}

}  // namespace tools
