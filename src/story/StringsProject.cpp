#include "story/StringsProject.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

#include "common/TextExtensions.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "story/ContentJson.h"

namespace game {

namespace {

constexpr std::string_view LANG_KEY = "Lang";

// The JSON path of a string's entry, or of a member below it.
struct EntryPath {
    std::string name;

    std::string operator()(std::string_view rest = {}) const {
        std::string p = "Strings." + name;
        if (!rest.empty())
            p += "." + std::string(rest);
        return p;
    }
};

// A string's "Languages": "RU" and "EN", each exactly once.
void ParseLanguages(const ContentJson& reader, simdjson::ondemand::value& languagesValue,
                    const EntryPath& path, StringData& data) {
    simdjson::ondemand::object languages =
        reader.Object(languagesValue, [&] { return path("Languages"); });
    bool sawRu = false, sawEn = false;
    for (auto languageResult : languages) {
        simdjson::ondemand::field language;
        reader.Check(std::move(languageResult).get(language), [&] { return path("Languages"); });
        const std::string_view code = reader.Key(language, [&] { return path("Languages"); });
        bool* seen = code == "RU" ? &sawRu : code == "EN" ? &sawEn : nullptr;
        if (!seen)
            continue;
        const std::string codeText(code);
        auto languagePath = [&] { return path("Languages." + codeText); };
        if (*seen)
            reader.Fail(languagePath(), "the member appears twice");
        *seen = true;
        simdjson::ondemand::value& text = language.value();
        (codeText == "RU" ? data.RU() : data.EN()) = reader.Text(text, languagePath);
    }
    if (!sawRu)
        reader.Fail(path("Languages.RU"), "missing");
    if (!sawEn)
        reader.Fail(path("Languages.EN"), "missing");
}

void ParseEntry(const ContentJson& reader, simdjson::ondemand::value& entryValue,
                const EntryPath& path, StringData& data) {
    simdjson::ondemand::object entry = reader.Object(entryValue, [&] { return path(); });
    bool sawLanguages = false;
    for (auto memberResult : entry) {
        simdjson::ondemand::field member;
        reader.Check(std::move(memberResult).get(member), [&] { return path(); });
        if (reader.Key(member, [&] { return path(); }) != "Languages")
            continue;
        if (sawLanguages)
            reader.Fail(path("Languages"), "the member appears twice");
        sawLanguages = true;
        ParseLanguages(reader, member.value(), path, data);
    }
    if (!sawLanguages)
        reader.Fail(path("Languages"), "missing");
}

void ParseStrings(const ContentJson& reader, simdjson::ondemand::value& stringsValue,
                  std::unordered_map<std::int32_t, StringData>& table) {
    auto atStrings = [] { return std::string("Strings"); };
    simdjson::ondemand::object strings = reader.Object(stringsValue, atStrings);
    for (auto entryResult : strings) {
        simdjson::ondemand::field entryField;
        reader.Check(std::move(entryResult).get(entryField), atStrings);
        const EntryPath path{std::string(reader.Key(entryField, atStrings))};
        const std::optional<std::int32_t> parsed = ExtensionMethods::ParseInt32(path.name);
        if (!parsed)
            reader.Fail(path(), "the name is not a decimal string ID");
        const std::int32_t id = *parsed;
        auto [slot, inserted] = table.try_emplace(id);
        if (!inserted) {
            reader.Fail(path(), "string ID " + std::to_string(id) + " appears twice");
        }
        StringData& data = slot->second;
        data.ID = id;
        ParseEntry(reader, entryField.value(), path, data);
    }
}

}  // namespace

// ---- Loading ----------------------------------------------------------------------------------

std::string StringsProject::ReadFile(const std::filesystem::path& path) {
    engine::FileRead read = engine::Files::Read(path);
    if (read.text)
        return std::move(*read.text);
    const std::filesystem::path folder = path.parent_path();
    std::string why = read.Reason();
    if (read.problem == engine::FileRead::Problem::Missing)
        why = engine::Files::IsDirectory(folder)
                  ? "no such file in the asset folder " + folder.string()
                  : "the asset folder " + folder.string() + " does not exist";
    throw ContentError(path.filename().string() + ": the file cannot be read (" + why + ")");
}

std::unique_ptr<StringsProject> StringsProject::Parse(std::string_view json,
                                                      std::string_view fileName) {
    const ContentJson reader(fileName);
    auto none = [] { return std::string(); };
    simdjson::ondemand::parser parser;
    const simdjson::padded_string padded(json);
    simdjson::ondemand::document document;
    simdjson::ondemand::object top = reader.TopObject(parser, padded, document);

    auto table = std::make_unique<StringsProject>();
    bool sawStrings = false;
    for (auto topResult : top) {
        simdjson::ondemand::field topField;
        reader.Check(std::move(topResult).get(topField), none);
        if (reader.Key(topField, none) != "Strings")
            continue;
        if (sawStrings)
            reader.Fail("Strings", "the member appears twice");
        sawStrings = true;
        ParseStrings(reader, topField.value(), table->Strings);
    }
    if (!sawStrings)
        reader.Fail("Strings", "missing");
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        reader.Fail("", "not valid JSON (text after the top-level object)");
    return table;
}

std::unique_ptr<StringsProject> StringsProject::Load() {
    std::unique_ptr<StringsProject> table =
        Parse(ReadFile(engine::Files::AssetPath(FILE_NAME)), FILE_NAME);
    std::string lang = engine::Preferences::GetString(LANG_KEY, "");
    if (lang.empty()) {
        // Without a saved choice, devices set to "ru", "uk" or "be" start in RU and all others,
        // such as "de", in EN.
        const std::string& system = engine::Device::SystemLanguage();
        lang = (system == "ru" || system == "uk" || system == "be") ? "RU" : "EN";
    }
    // This also saves the language, so one taken from the device becomes the stored choice if it
    // differs from the table's initial one. The notification reaches nobody, as the new table has
    // no observers yet.
    table->SetCurrentLanguage(lang);
    return table;
}

// ---- Lookups ----------------------------------------------------------------------------------

std::string StringsProject::GetById(std::int32_t id) const {
    return GetById(id, currentLanguage);
}

std::string StringsProject::GetById(std::int32_t id, std::string_view language) const {
    auto entry = Strings.find(id);
    if (entry == Strings.end())
        return NO_STRING;
    auto text = entry->second.Languages.find(ExtensionMethods::ToUpperAscii(language));
    if (text == entry->second.Languages.end())
        return NO_TRANSLATION;
    return text->second;
}

std::string StringsProject::GetById(std::string_view id) const {
    return GetById(id, currentLanguage);
}

std::string StringsProject::GetById(std::string_view id, std::string_view language) const {
    if (id.empty() || id.front() != '^')
        return std::string(id);
    std::string rest;
    rest.reserve(id.size());
    for (char c : id) {
        if (c != '^')
            rest += c;
    }
    const std::optional<std::int32_t> number =
        ExtensionMethods::ParseInt32(ExtensionMethods::TrimBlanks(rest));
    if (!number) {
        std::string invalid = "ID ";
        invalid.append(rest).append(" is invalid");
        return invalid;
    }
    return GetById(*number, language);
}

std::optional<std::string> StringsProject::GetById(const std::optional<std::string>& id) const {
    return GetById(id, currentLanguage);
}

std::optional<std::string> StringsProject::GetById(const std::optional<std::string>& id,
                                                   std::string_view language) const {
    // No ID stays no text, which the caller can tell apart from an empty one.
    if (!id)
        return std::nullopt;
    // The explicit view selects the overload that handles "^".
    return GetById(std::string_view(*id), language);
}

// ---- Language ---------------------------------------------------------------------------------

void StringsProject::SetCurrentLanguage(std::string_view lang) {
    // Without this return, choosing the same language again would write the preference and notify
    // every observer. The comparison is exact, so "ru" after "RU" counts as a switch.
    if (lang == currentLanguage)
        return;
    currentLanguage = std::string(lang);
    SaveLanguage(currentLanguage);
    OnLocalizationChanged.Invoke();
}

void StringsProject::SaveLanguage(std::string_view lang) {
    // Stored under the key that Load reads at the next start.
    engine::Preferences::SetString(LANG_KEY, lang);
    // The choice is the player's: make it survive a crash right away, once the store has a file.
    if (!engine::Preferences::FilePath().empty())
        engine::Preferences::Flush();
}

}  // namespace game
