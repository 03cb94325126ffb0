#include "story/StringsProject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "story/ContentError.h"
#include "story/ContentFixture.h"

namespace {

using game::ContentError;
using game::StringsProject;

// Entry 12 carries a German text and a GroupID that the lookups do not expose. Entry -3 shows that
// negative IDs are legal. Entry 7 has an empty English text, which tells an empty translation
// apart from a missing one.
const char* const TABLE = R"({
  "Version": 3,
  "Strings": {
    "12": { "Languages": { "RU": "Привет", "EN": "Hello", "DE": "Hallo" }, "GroupID": 5 },
    "-3": { "Languages": { "RU": "минус", "EN": "minus" } },
    "7":  { "Languages": { "EN": "", "RU": "только русский" } }
  }
})";

// Parses afresh on each call, so a test may remove entries or switch the language without changing
// the table another test sees.
std::unique_ptr<StringsProject> Table() {
    return StringsProject::Parse(TABLE);
}

struct ReferenceCase {
    const char* name;
    const char* id;
    const char* expected;
};

class StringReferences : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(StringReferences, ResolveInEnglish) {
    EXPECT_EQ(Table()->GetById(GetParam().id), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringReferences,
    ::testing::Values(
        ReferenceCase{"Reference", "^12", "Hello"}, ReferenceCase{"TrailingCaret", "^12^", "Hello"},
        ReferenceCase{"CaretInside", "^1^2", "Hello"}, ReferenceCase{"Spaces", "^ 12 ", "Hello"},
        ReferenceCase{"PlusSign", "^+12", "Hello"}, ReferenceCase{"Negative", "^-3", "minus"},
        ReferenceCase{"CaretOnly", "^", "ID  is invalid"},
        ReferenceCase{"Letters", "^abc", "ID abc is invalid"},
        ReferenceCase{"BeyondInt", "^2147483648", "ID 2147483648 is invalid"},
        ReferenceCase{"TwoSigns", "^+-1", "ID +-1 is invalid"},
        ReferenceCase{"NoCaretIsText", "12", "12"}, ReferenceCase{"Empty", "", ""},
        ReferenceCase{"PlainText", "plain <br> text", "plain <br> text"},
        ReferenceCase{"Absent", "^99", "There is no string with such ID"},
        ReferenceCase{"AbsentNegative", "^-5", "There is no string with such ID"},
        ReferenceCase{"EmptyTranslation", "^7", ""}),
    testing_names::ByName());

// A lookup without a language uses the current one, which is EN in a freshly parsed table. The
// language code given here replaces it for that one call.
TEST(StringsProjectLookup, LanguageCodesAreUpperCasedAndNeverFallBack) {
    auto table = Table();
    EXPECT_EQ(table->GetById(12, "ru"), "Привет");
    EXPECT_EQ(table->GetById(12, "RU"), "Привет");
    // Only RU and EN are read from the file; other codes have no translation.
    EXPECT_EQ(table->GetById(12, "DE"), "There is no translation for the language");
    // The reference form follows the same language rule as the numeric one: "de" is upper-cased
    // and then has no translation.
    EXPECT_EQ(table->GetById("^12", "de"), "There is no translation for the language");
    // An empty text is a valid translation, so it is returned as it is and not reported as
    // missing.
    EXPECT_EQ(table->GetById(7, "EN"), "");
    EXPECT_EQ(table->GetById(1000), "There is no string with such ID");
    EXPECT_EQ(table->GetById(std::string("^12"), "RU"), "Привет");
}

TEST(StringsProjectLookup, NullReferenceGivesNull) {
    auto table = Table();
    // An absent reference stays absent. It is not treated as an empty text, which would come back
    // as "".
    EXPECT_EQ(table->GetById(std::optional<std::string>()), std::nullopt);
    EXPECT_EQ(table->GetById(std::optional<std::string>("^12")), "Hello");
}

TEST(StringsProjectLookup, RemoveDropsOneEntry) {
    auto table = Table();
    table->Remove(12);
    // Removing an unknown ID must do nothing, so the three entries less ID 12 leave two.
    table->Remove(404);
    EXPECT_EQ(table->GetById(12), "There is no string with such ID");
    EXPECT_EQ(table->Strings.size(), 2u);
}

// ---- Language switching and the choice at load -------------------------------------------------

class StringsProjectLanguage : public storytest::ContentTest {};

TEST_F(StringsProjectLanguage, SwitchingStoresAndNotifiesOnlyOnChange) {
    auto table = Table();
    int calls = 0;
    const engine::Subscription observer =
        table->OnLocalizationChanged.Subscribe([&calls] { ++calls; });
    table->SetCurrentLanguage("EN");
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(engine::Preferences::HasKey("Lang"));

    table->SetCurrentLanguage("RU");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(engine::Preferences::GetString("Lang"), "RU");
    EXPECT_EQ(table->GetById("^12"), "Привет");
}

struct LanguageCase {
    const char* name;
    const char* stored;  // nullptr: "Lang" unset
    const char* system;
    const char* language;
    const char* storedAfter;  // nullptr: still unset
};

class LanguageOnLoad : public storytest::ContentTest,
                       public ::testing::WithParamInterface<LanguageCase> {};

// The stored and system languages must be in place before Load, because the choice is made there.
TEST_P(LanguageOnLoad, PicksStoredOrSystemLanguage) {
    const LanguageCase& c = GetParam();
    WriteAsset("Strings.json", TABLE);
    if (c.stored)
        engine::Preferences::SetString("Lang", c.stored);
    engine::Device::SetSystemLanguage(c.system);
    auto table = StringsProject::Load();
    EXPECT_EQ(table->GetCurrentLanguage(), c.language);
    if (c.storedAfter) {
        EXPECT_EQ(engine::Preferences::GetString("Lang"), c.storedAfter);
    } else {
        EXPECT_FALSE(engine::Preferences::HasKey("Lang"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LanguageOnLoad,
    ::testing::Values(LanguageCase{"SystemEnglish", nullptr, "en", "EN", nullptr},
                      LanguageCase{"SystemUnknown", nullptr, "", "EN", nullptr},
                      LanguageCase{"SystemRussian", nullptr, "ru", "RU", "RU"},
                      LanguageCase{"SystemUkrainian", nullptr, "uk", "RU", "RU"},
                      LanguageCase{"SystemBelarusian", nullptr, "be", "RU", "RU"},
                      LanguageCase{"StoredEnglish", "EN", "ru", "EN", "EN"},
                      LanguageCase{"StoredRussian", "RU", "en", "RU", "RU"},
                      LanguageCase{"StoredEmpty", "", "be", "RU", "RU"}),
    testing_names::ByName());

// ---- Load failures -----------------------------------------------------------------------------

struct BadTable {
    const char* name;
    const char* json;
    const char* message;
};

class StringsProjectLoadErrors : public ::testing::TestWithParam<BadTable> {};

TEST_P(StringsProjectLoadErrors, NameTheFileAndPath) {
    // Caught by hand because the exact message matters, not just the exception type.
    try {
        StringsProject::Parse(GetParam().json);
        FAIL() << "loaded";
    } catch (const ContentError& error) {
        EXPECT_EQ(std::string(error.what()), GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, StringsProjectLoadErrors,
    ::testing::Values(
        BadTable{"NotAnObject", R"([1, 2])", "Strings.json: expected an object"},
        BadTable{"NoStrings", R"({"Other": {}})", "Strings.json: Strings: missing"},
        BadTable{"StringsNotAnObject", R"({"Strings": []})",
                 "Strings.json: Strings: expected an object"},
        BadTable{"NameNotAnID", R"({"Strings": {"abc": {"Languages": {"RU": "", "EN": ""}}}})",
                 "Strings.json: Strings.abc: the name is not a decimal string ID"},
        BadTable{"IDTwice", R"({"Strings": {"12": {"Languages": {"RU": "", "EN": ""}},
                                 "012": {"Languages": {"RU": "", "EN": ""}}}})",
                 "Strings.json: Strings.012: string ID 12 appears twice"},
        BadTable{"NoRussian", R"({"Strings": {"12": {"Languages": {"EN": "x"}}}})",
                 "Strings.json: Strings.12.Languages.RU: missing"},
        BadTable{"EnglishNotText", R"({"Strings": {"12": {"Languages": {"RU": "x", "EN": null}}}})",
                 "Strings.json: Strings.12.Languages.EN: expected a text"},
        BadTable{"NoLanguages", R"({"Strings": {"12": {"GroupID": 1}}})",
                 "Strings.json: Strings.12.Languages: missing"},
        BadTable{"LanguageTwice",
                 R"({"Strings": {"12": {"Languages": {"RU": "x", "EN": "y", "RU": "z"}}}})",
                 "Strings.json: Strings.12.Languages.RU: the member appears twice"},
        BadTable{"TextAfterTheObject", R"({"Strings": {}} {"more": 1})",
                 "Strings.json: not valid JSON (text after the top-level object)"}),
    testing_names::ByName());

// Covers text cut off inside an entry and wholly empty input. Just the exception type is checked,
// so the wording of these messages is free to change.
TEST(StringsProjectLoadErrors, BrokenJsonIsAContentError) {
    EXPECT_THROW(StringsProject::Parse(R"({"Strings": {"1": {"Languages": {"RU": "x", "EN": )"),
                 ContentError);
    EXPECT_THROW(StringsProject::Parse(""), ContentError);
}

TEST_F(StringsProjectLanguage, AMissingFileOrFolderIsAContentErrorThatNamesTheFolder) {
    const std::filesystem::path folder = engine::Files::AssetsDir();
    auto message = [] {
        try {
            StringsProject::Load();
        } catch (const ContentError& error) {
            return std::string(error.what());
        }
        return std::string("loaded");
    };
    EXPECT_EQ(message(),
              "Strings.json: the file cannot be read (no such file in the asset folder " +
                  folder.string() + ")");
    engine::Files::SetAssetsDir(folder / "gone");
    EXPECT_EQ(message(), "Strings.json: the file cannot be read (the asset folder " +
                             (folder / "gone").string() + " does not exist)");
    engine::Files::SetAssetsDir(folder);
}

}  // namespace
