#include "ChapterTextCommand.h"

#include <iostream>
#include <optional>
#include <string_view>

#include "CommandLine.h"
#include "engine/platform/Files.h"
#include "story/ChapterFiles.h"
#include "story/ChapterScript.h"
#include "story/ChapterText.h"
#include "story/ContentError.h"
#include "story/Dialogue.h"
#include "story/StringTable.h"
#include "story/StringsProject.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

std::optional<std::string> Read(const fs::path& path, std::ostream& err) {
    std::optional<std::string> text = engine::Files::ReadText(path);
    if (!text) {
        err << path.string() << ": cannot be read\n";
    }
    return text;
}

// The chapter whose text the file holds ("Chapter2.1.chapter" is that of "Chapter2.Part1").
std::string ChapterIdOf(const fs::path& file) {
    const std::string name = file.filename().string();
    const std::string_view extension = game::ChapterText::EXTENSION;
    if (name.size() > extension.size() && name.ends_with(extension)) {
        return game::ChapterFiles::IdOf(name.substr(0, name.size() - extension.size()));
    }
    return "";
}

bool Write(const fs::path& path, std::string_view text, std::ostream& err) {
    if (!engine::Files::WriteAtomic(path, text)) {
        err << path.string() << ": cannot be written\n";
        return false;
    }
    return true;
}

struct Compiled {
    fs::path source;
    std::string text;
    std::string id;
    game::ChapterText::Result result;
};

// The string table of the asset folder; nothing, with the reason on `err`, when it cannot be
// read.
std::optional<game::StringTable> LoadTable(const fs::path& tablePath, std::ostream& err) {
    const std::optional<std::string> tableText = Read(tablePath, err);
    if (!tableText) {
        return std::nullopt;
    }
    try {
        return game::StringTable::Parse(*tableText, game::StringsProject::FILE_NAME);
    } catch (const game::ContentError& error) {
        err << error.what() << '\n';
        return std::nullopt;
    }
}

// The chapter's script as it stands, whose ids the compiled text keeps; nothing when there is
// none or it cannot be read (said on `err`).
std::optional<game::ChapterScript> PreviousScript(const fs::path& assets, const std::string& id,
                                                  std::ostream& err) {
    const std::string fileName = game::ChapterFiles::FileName(id);
    const fs::path jsonPath = assets / fileName;
    if (!engine::Files::IsFile(jsonPath)) {
        return std::nullopt;
    }
    const std::optional<std::string> json = Read(jsonPath, err);
    try {
        if (json) {
            return game::ChapterScript::Parse(*json, fileName);
        }
    } catch (const game::ContentError& error) {
        // The ids of a chapter file we cannot read are not kept; say so and go on.
        err << "warning: " << error.what() << "; its ids are not kept\n";
    }
    return std::nullopt;
}

// One file compiled against the table, its new strings added to it; nothing when it has
// errors (printed on `err`).
std::optional<Compiled> CompileFile(const fs::path& file, const fs::path& assets,
                                    game::StringTable& table, std::ostream& err) {
    const std::string id = ChapterIdOf(file);
    if (id.empty() || !game::Dialogue::IsValidChapterId(id)) {
        err << file.string() << ": a chapter's text is named after its chapter id, e.g. "
            << "Chapter1" << game::ChapterText::EXTENSION << '\n';
        return std::nullopt;
    }
    std::optional<std::string> text = Read(file, err);
    if (!text) {
        return std::nullopt;
    }
    const std::optional<game::ChapterScript> previous = PreviousScript(assets, id, err);
    game::ChapterText::Result result = game::ChapterText::Compile(
        *text, file.filename().string(), previous ? &*previous : nullptr, table);
    for (const game::ChapterText::Issue& issue : result.issues) err << issue.Format() << '\n';
    if (result.HasErrors()) {
        return std::nullopt;
    }
    game::ChapterText::Apply(result, table);
    return Compiled{file, std::move(*text), id, std::move(result)};
}

// The compiled chapters' JSON, the table, and (with `stamp`) the new ids into the texts.
int WriteCompiled(const std::vector<Compiled>& compiled, const fs::path& assets,
                  const fs::path& tablePath, const game::StringTable& table, bool stamp,
                  std::ostream& out, std::ostream& err) {
    for (const Compiled& chapter : compiled) {
        const fs::path jsonPath = assets / game::ChapterFiles::FileName(chapter.id);
        if (!Write(jsonPath, chapter.result.script.ToJson(), err)) {
            return 2;
        }
        out << chapter.source.string() << " -> " << jsonPath.string() << " ("
            << chapter.result.script.Nodes.size() << " nodes, " << chapter.result.strings.size()
            << " texts, " << chapter.result.newStrings << " new)\n";
    }
    if (!Write(tablePath, table.ToJson(), err)) {
        return 2;
    }
    if (!stamp) {
        return 0;
    }
    for (const Compiled& chapter : compiled) {
        if (chapter.result.stamps.empty()) {
            continue;
        }
        if (!Write(chapter.source, game::ChapterText::Stamped(chapter.text, chapter.result.stamps),
                   err)) {
            return 2;
        }
        out << chapter.source.string() << ": " << chapter.result.stamps.size()
            << " new ids written in\n";
    }
    return 0;
}

}  // namespace

int ChapterTextCommand::Compile(const CompileOptions& options, std::ostream& out,
                                std::ostream& err) {
    const fs::path tablePath = options.assets / game::StringsProject::FILE_NAME;
    std::optional<game::StringTable> table = LoadTable(tablePath, err);
    if (!table) {
        return 2;
    }
    std::vector<Compiled> compiled;
    bool failed = false;
    // Each file sees the table as the files before it left it, so two new chapters never take
    // the same ids; nothing is written until every file compiled.
    for (const fs::path& file : options.files) {
        if (std::optional<Compiled> chapter = CompileFile(file, options.assets, *table, err))
            compiled.push_back(std::move(*chapter));
        else
            failed = true;
    }
    if (failed) {
        err << "compile: nothing written\n";
        return 1;
    }
    return WriteCompiled(compiled, options.assets, tablePath, *table, options.stamp, out, err);
}

int ChapterTextCommand::Decompile(const DecompileOptions& options, std::ostream& out,
                                  std::ostream& err) {
    if (!game::Dialogue::IsValidChapterId(options.chapter)) {
        err << "decompile: \"" << options.chapter << "\" is not a chapter id\n";
        return 2;
    }
    const std::string fileName = game::ChapterFiles::FileName(options.chapter);
    const std::optional<std::string> json = Read(options.assets / fileName, err);
    const std::optional<std::string> tableText =
        Read(options.assets / game::StringsProject::FILE_NAME, err);
    if (!json || !tableText) {
        return 2;
    }
    std::string text;
    try {
        const game::ChapterScript script = game::ChapterScript::Parse(*json, fileName);
        const game::StringTable table =
            game::StringTable::Parse(*tableText, game::StringsProject::FILE_NAME);
        text = game::ChapterText::Print(script, table);
        if (script.ToJson() != *json) {
            err << "warning: " << fileName
                << " is laid out differently from what compile writes; compiling its text "
                   "changes the layout, not the content\n";
        }
    } catch (const game::ContentError& error) {
        err << fileName << ": " << error.what() << '\n';
        return 1;
    }
    if (options.output.empty()) {
        out << text;
        return 0;
    }
    return Write(options.output, text, err) ? 0 : 2;
}

bool ChapterTextCommand::ParseCompile(std::span<char*> args, CompileOptions& options,
                                      std::string& error) {
    ArgumentReader reader(args);
    while (reader.Next()) {
        std::string value;
        if (reader.Current() == "--assets") {
            if (!reader.TakeValue(value, error))
                return false;
            options.assets = value;
        } else if (reader.Current() == "--no-stamp") {
            options.stamp = false;
        } else if (reader.IsWord()) {
            options.files.emplace_back(std::string(reader.Current()));
        } else {
            return reader.Unknown(error);
        }
    }
    if (options.files.empty()) {
        error = "which files?";
        return false;
    }
    return true;
}

bool ChapterTextCommand::ParseDecompile(std::span<char*> args, DecompileOptions& options,
                                        std::string& error) {
    ArgumentReader reader(args);
    while (reader.Next()) {
        std::string value;
        if (reader.Current() == "--assets") {
            if (!reader.TakeValue(value, error))
                return false;
            options.assets = value;
        } else if (reader.Current() == "-o" || reader.Current() == "--output") {
            if (!reader.TakeValue(value, error))
                return false;
            options.output = value;
        } else if (reader.IsWord() && options.chapter.empty()) {
            options.chapter = std::string(reader.Current());
        } else {
            return reader.Unknown(error);
        }
    }
    if (options.chapter.empty()) {
        error = "which chapter?";
        return false;
    }
    return true;
}

int ChapterTextCommand::CompileMain(std::span<char*> args) {
    return CommandMain(
        "compile", COMPILE_USAGE, args, &ParseCompile,
        [](const CompileOptions& options) { return Compile(options, std::cout, std::cerr); });
}

int ChapterTextCommand::DecompileMain(std::span<char*> args) {
    return CommandMain(
        "decompile", DECOMPILE_USAGE, args, &ParseDecompile,
        [](const DecompileOptions& options) { return Decompile(options, std::cout, std::cerr); });
}

}  // namespace tools
