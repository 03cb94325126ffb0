#include "StringsCommand.h"

#include <algorithm>
#include <iostream>
#include <set>
#include <string_view>

#include "CommandLine.h"
#include "StringsPo.h"
#include "common/TextExtensions.h"
#include "engine/platform/Files.h"
#include "story/ChapterFiles.h"
#include "story/ChapterScript.h"
#include "story/ContentError.h"
#include "story/NodeKind.h"
#include "story/StringTable.h"
#include "story/StringsProject.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

// The chat keeps a bubble under this many characters.
constexpr std::size_t LONGEST_BUBBLE = 139;

std::optional<std::int32_t> Reference(std::string_view text) {
    if (text.size() < 2 || text[0] != '^') {
        return std::nullopt;
    }
    return game::ExtensionMethods::ParseInt32(text.substr(1));
}

std::size_t Characters(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return count;
}

struct Usage {
    StringsPo::Uses uses;
    std::set<std::int32_t> bubbles;  // split at "<br>" into chat bubbles
    std::set<std::int32_t> replies;  // one bubble each
};

Usage FindUses(const fs::path& assets, std::ostream& err) {
    Usage usage;
    std::vector<fs::path> chapters;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(assets, error)) {
        if (entry.path().extension() == ".json" &&
            entry.path().filename() != game::StringsProject::FILE_NAME) {
            chapters.push_back(entry.path());
        }
    }
    std::sort(chapters.begin(), chapters.end());
    for (const fs::path& path : chapters) {
        const std::string id = game::ChapterFiles::IdOf(path.stem().string());
        const std::optional<std::string> json = engine::Files::ReadText(path);
        if (!json) {
            continue;
        }
        game::ChapterScript script;
        try {
            script = game::ChapterScript::Parse(*json, path.filename().string());
        } catch (const game::ContentError& e) {
            err << "warning: " << e.what() << "; its strings are not described\n";
            continue;
        }
        for (const game::ChapterScript::Node& node : script.Nodes) {
            for (std::size_t t = 0; t < node.Texts.size(); ++t) {
                if (const auto ref = Reference(node.Texts[t].Text)) {
                    usage.uses[*ref].push_back(id + ", " +
                                               (node.IsPlayer ? "a reply" : node.NodeType));
                    (node.IsPlayer ? usage.replies : usage.bubbles).insert(*ref);
                }
            }
            if (const auto ref = Reference(node.Extra)) {
                usage.uses[*ref].push_back(
                    id + ", " +
                    (game::NodeKind::ExactTagWord(node.Tag) == game::TagWord::Minigame
                         ? "the answer of " + node.Tag
                         : "the value of " + node.Tag));
            }
        }
    }
    return usage;
}

// The bubbles of a translation longer than the chat keeps.
std::vector<std::size_t> LongBubbles(const Usage& usage, std::int32_t id, std::string_view text) {
    std::vector<std::size_t> lengths;
    if (usage.replies.contains(id)) {
        if (Characters(text) > LONGEST_BUBBLE) {
            lengths.push_back(Characters(text));
        }
    } else if (usage.bubbles.contains(id)) {
        std::size_t begin = 0;
        while (begin <= text.size()) {
            const std::size_t end = std::min(text.find("<br>", begin), text.size());
            const std::string_view phrase =
                game::ExtensionMethods::TrimBlanks(text.substr(begin, end - begin));
            if (Characters(phrase) > LONGEST_BUBBLE) {
                lengths.push_back(Characters(phrase));
            }
            begin = end + 4;
        }
    }
    return lengths;
}

}  // namespace

namespace {

// What an import did with the catalogue's entries.
struct ImportCount {
    int changed = 0;
    int refused = 0;
    std::vector<std::string> untranslated, fuzzy;
};

// One entry of the catalogue into the table, or refused, or set aside as untranslated or
// fuzzy; what is refused and what the chat will cut is said on `out`.
void Import(const StringsPo::Entry& entry, const Usage& usage, game::StringTable& table,
            ImportCount& count, std::ostream& out) {
    auto refuse = [&](const std::string& why) {
        ++count.refused;
        out << "refused " << (entry.id ? std::to_string(*entry.id) : entry.context) << " (line "
            << entry.line << "): " << why << '\n';
    };
    if (!entry.id) {
        return refuse("no string id as its msgctxt");
    }
    const game::StringTable::Entry* current = table.Find(*entry.id);
    if (!current) {
        return refuse("the table has no such string");
    }
    if (entry.source != current->RU) {
        return refuse("its Russian text is not the table's any more; export again");
    }
    if (entry.translation.empty()) {
        count.untranslated.push_back(std::to_string(*entry.id));
        return;
    }
    if (entry.fuzzy) {
        count.fuzzy.push_back(std::to_string(*entry.id));
        return;
    }
    if (entry.translation == current->EN) {
        return;
    }
    if (const auto mismatch = StringsPo::Mismatch(entry.source, entry.translation, current->EN)) {
        return refuse(*mismatch);
    }
    for (std::size_t length : LongBubbles(usage, *entry.id, entry.translation)) {
        out << "warning: " << *entry.id << " (line " << entry.line << "): a bubble of " << length
            << " characters; the chat keeps bubbles under " << LONGEST_BUBBLE + 1 << '\n';
    }
    table.Set(*entry.id, current->RU, entry.translation);
    ++count.changed;
}

void PrintIds(const char* what, const std::vector<std::string>& ids, std::ostream& out) {
    if (ids.empty()) {
        return;
    }
    out << what << " (" << ids.size() << "):";
    for (const std::string& id : ids) out << ' ' << id;
    out << '\n';
}

}  // namespace

int StringsCommand::Run(const StringsOptions& options, std::ostream& out, std::ostream& err) {
    const fs::path tablePath = options.assets / game::StringsProject::FILE_NAME;
    const std::optional<std::string> tableText = engine::Files::ReadText(tablePath);
    if (!tableText) {
        err << tablePath.string() << ": cannot be read\n";
        return 2;
    }
    game::StringTable table;
    try {
        table = game::StringTable::Parse(*tableText, game::StringsProject::FILE_NAME);
    } catch (const game::ContentError& e) {
        err << e.what() << '\n';
        return 2;
    }
    const Usage usage = FindUses(options.assets, err);
    if (options.action == "export") {
        if (!engine::Files::WriteAtomic(options.file, StringsPo::Export(table, usage.uses))) {
            err << options.file.string() << ": cannot be written\n";
            return 2;
        }
        out << options.file.string() << ": " << table.Entries().size() << " strings\n";
        return 0;
    }

    const std::optional<std::string> po = engine::Files::ReadText(options.file);
    if (!po) {
        err << options.file.string() << ": cannot be read\n";
        return 2;
    }
    std::vector<StringsPo::Entry> entries;
    std::string error;
    if (!StringsPo::Parse(*po, entries, error)) {
        err << options.file.string() << ": " << error << '\n';
        return 2;
    }
    ImportCount count;
    for (const StringsPo::Entry& entry : entries) Import(entry, usage, table, count, out);
    PrintIds("untranslated", count.untranslated, out);
    PrintIds("fuzzy, not taken", count.fuzzy, out);
    if (count.changed > 0 && !engine::Files::WriteAtomic(tablePath, table.ToJson())) {
        err << tablePath.string() << ": cannot be written\n";
        return 2;
    }
    out << "strings import: " << count.changed << " changed, " << count.refused << " refused, "
        << count.untranslated.size() << " untranslated\n";
    return count.refused > 0 ? 1 : 0;
}

bool StringsCommand::Parse(std::span<char*> args, StringsOptions& options, std::string& error) {
    ArgumentReader reader(args);
    while (reader.Next()) {
        std::string value;
        if (reader.Current() == "--assets") {
            if (!reader.TakeValue(value, error))
                return false;
            options.assets = value;
        } else if (reader.Current() == "--lang") {
            if (!reader.TakeValue(options.language, error))
                return false;
        } else if (reader.IsWord() && options.action.empty()) {
            options.action = reader.Current();
        } else if (reader.IsWord() && options.file.empty()) {
            options.file = std::string(reader.Current());
        } else {
            return reader.Unknown(error);
        }
    }
    if ((options.action != "export" && options.action != "import") || options.file.empty()) {
        error = "export or import, and which file?";
        return false;
    }
    if (game::ExtensionMethods::ToUpperAscii(options.language) != "EN") {
        error = "the table's source is Russian; the catalogue translates it to EN";
        return false;
    }
    return true;
}

int StringsCommand::Main(std::span<char*> args) {
    return CommandMain("strings", USAGE, args, &Parse, [](const StringsOptions& options) {
        return Run(options, std::cout, std::cerr);
    });
}

}  // namespace tools
