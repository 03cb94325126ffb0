#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tools/ToolRun.h"

namespace {

using namespace tooltest;
using Json = nlohmann::json;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The translation of one entry, found by its context, replaced in the catalogue's text.
void Retranslate(std::string& po, int id, const std::string& translation) {
    const std::string context = "msgctxt \"" + std::to_string(id) + "\"\n";
    const std::size_t entry = po.find(context);
    ASSERT_NE(entry, std::string::npos) << id;
    const std::size_t msgstr = po.find("msgstr \"", entry);
    const std::size_t end = po.find('\n', msgstr);
    po.replace(msgstr, end - msgstr, "msgstr \"" + translation + "\"");
}

class StringsCommand : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(assets);
        for (const auto& entry : fs::directory_iterator(SOURCE / "assets")) {
            if (entry.path().extension() == ".json")
                fs::copy_file(entry.path(), assets / entry.path().filename());
        }
        const ToolRun run =
            RunTool("strings export --lang EN " + Quote(po) + " --assets " + Quote(assets));
        ASSERT_EQ(run.exitCode, 0) << run.out;
    }

    TempDir dir;
    fs::path assets = dir.path / "assets";
    fs::path po = dir.path / "en.po";
};

TEST_F(StringsCommand, AnExportIsAValidCatalogueAndImportingItUnchangedChangesNothing) {
    const std::string command = "msgfmt --check -o /dev/null " + Quote(po) + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string messages;
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) messages.append(buffer, n);
    EXPECT_EQ(pclose(pipe), 0) << messages;
    EXPECT_EQ(messages, "");

    const std::string text = ReadAll(po);
    EXPECT_NE(text.find("#. Chapter1, SYSTEM\nmsgctxt \"10000\"\nmsgid \"Сорока в сети\"\n"
                        "msgstr \"Magpie is online\"\n"),
              std::string::npos);
    const ToolRun run = RunTool("strings import " + Quote(po) + " --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_NE(run.out.find("strings import: 0 changed, 0 refused"), std::string::npos) << run.out;
    EXPECT_TRUE(ReadAll(assets / "Strings.json") == ReadAll(SOURCE / "assets" / "Strings.json"));
}

TEST_F(StringsCommand, ImportTakesFittingTranslationsAndRefusesBrokenOnesById) {
    std::string text = ReadAll(po);
    Retranslate(text, 10000, "Magpie is back online");
    Retranslate(text, 3309, "New messages: {1}");                            // a wrong placeholder
    Retranslate(text, 10001, "one<br>two<br>three<br>four<br>five<br>six");  // breaks added
    const std::string longBubble = std::string(150, 'a') + "<br>ok";
    Retranslate(text, 10002, longBubble);  // taken, with a warning
    Retranslate(text, 10003, "");
    std::ofstream(po, std::ios::binary) << text;

    const ToolRun run = RunTool("strings import " + Quote(po) + " --assets " + Quote(assets));
    EXPECT_EQ(run.exitCode, 1) << run.out;
    for (const char* line :
         {"): placeholders {0} in the source, {1} in the translation", "refused 3309 (line ",
          "refused 10001 (line ", "warning: 10002 (line ", "a bubble of 150 characters",
          "untranslated (1): 10003", "strings import: 2 changed, 2 refused, 1 untranslated"}) {
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    }
    const Json table = Json::parse(ReadAll(assets / "Strings.json"))["Strings"];
    const Json shipped = Json::parse(ReadAll(SOURCE / "assets" / "Strings.json"))["Strings"];
    EXPECT_EQ(table["10000"]["Languages"]["EN"], "Magpie is back online");
    EXPECT_EQ(table["10002"]["Languages"]["EN"], longBubble);
    for (const char* kept : {"3309", "10001", "10003"})
        EXPECT_EQ(table[kept], shipped[kept]) << kept;
}

}  // namespace
