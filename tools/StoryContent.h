#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace game {
class Dialogue;
class StringsProject;
}  // namespace game

namespace tools {

// The string table and the chapter scripts of an asset folder, each script loaded once, through
// the game's own loaders.
class StoryContent {
public:
    // Throws game::ContentError when the string table cannot be read. `language` is "RU" or "EN".
    StoryContent(std::filesystem::path assets, const std::string& language);
    ~StoryContent();
    StoryContent(const StoryContent&) = delete;
    StoryContent& operator=(const StoryContent&) = delete;

    // The chapter, or null with the reason in `error` (not a chapter id, no file, broken file).
    const game::Dialogue* Chapter(const std::string& id, std::string* error = nullptr);
    const game::StringsProject& Strings() const { return *strings; }
    const std::filesystem::path& Assets() const { return assets; }

private:
    std::filesystem::path assets;
    std::unique_ptr<game::StringsProject> strings;
    std::map<std::string, std::unique_ptr<game::Dialogue>> chapters;
    std::map<std::string, std::string> failures;
};

}  // namespace tools
