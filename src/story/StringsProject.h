#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "story/StringData.h"

namespace game {

// The two-language string table ("Strings.json"). Resolves string IDs and string references
// ("^" followed by an ID) in the current language; lookups never fail, they yield fixed texts.
class StringsProject {
public:
    static constexpr const char* FILE_NAME = "Strings.json";
    static constexpr const char* NO_STRING = "There is no string with such ID";
    static constexpr const char* NO_TRANSLATION = "There is no translation for the language";

    engine::Event<> OnLocalizationChanged;
    // Never filled; kept for the table format.
    std::vector<std::string> Languages;
    std::unordered_map<std::int32_t, StringData> Strings;

    // Reads "Strings.json" from the asset folder, then picks the language: the stored "Lang", or
    // "RU" on a Russian, Ukrainian or Belarusian device and "EN" otherwise. Throws ContentError.
    static std::unique_ptr<StringsProject> Load();
    // Builds the table from the text of a string table, leaving the language at "EN" and the
    // preference store alone. `fileName` names the file in errors.
    static std::unique_ptr<StringsProject> Parse(std::string_view json,
                                                 std::string_view fileName = FILE_NAME);
    // The whole text of a content file; throws ContentError when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& path);

    // By integer string ID.
    std::string GetById(std::int32_t id) const;
    std::string GetById(std::int32_t id, std::string_view language) const;

    // By text: a string reference is resolved, any other text comes back unchanged.
    std::string GetById(std::string_view id) const;
    std::string GetById(std::string_view id, std::string_view language) const;
    std::string GetById(const std::string& id) const { return GetById(std::string_view(id)); }
    std::string GetById(const std::string& id, std::string_view language) const {
        return GetById(std::string_view(id), language);
    }
    std::string GetById(const char* id) const { return GetById(std::string_view(id)); }
    std::string GetById(const char* id, std::string_view language) const {
        return GetById(std::string_view(id), language);
    }
    // The nullable form: null gives null.
    std::optional<std::string> GetById(const std::optional<std::string>& id) const;
    std::optional<std::string> GetById(const std::optional<std::string>& id,
                                       std::string_view language) const;

    // Switches the language, stores it under "Lang" and notifies observers; nothing happens when
    // `lang` is already current (exact comparison).
    void SetCurrentLanguage(std::string_view lang);
    const std::string& GetCurrentLanguage() const { return currentLanguage; }
    static void SaveLanguage(std::string_view lang);

    void Remove(std::int32_t id) { Strings.erase(id); }

private:
    std::string currentLanguage = "EN";
};

}  // namespace game
