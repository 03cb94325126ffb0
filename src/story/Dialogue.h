#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "story/Node.h"

namespace game {

class History;
struct ChapterState;

// A loaded chapter script: its nodes in file order and the start node. Immutable after loading;
// nodes point at each other, so a dialogue is never copied.
class Dialogue {
public:
    std::string Name;
    std::vector<Node> Nodes;
    const Node* Start = nullptr;

    Dialogue() = default;
    Dialogue(const Dialogue&) = delete;
    Dialogue& operator=(const Dialogue&) = delete;

    // Loads "<dialogueName>.json" from the asset folder. The name must be a chapter id (a plain
    // file name); anything else is refused before a file is opened. Throws ContentError.
    static std::unique_ptr<Dialogue> Load(std::string_view dialogueName);
    // The editor's live reload: a chapter compiled from its text in memory is loaded in place of
    // its file for the rest of the run (or until its file changes).
    static void SetEditedScript(const std::string& chapterId, std::string json);
    static void ClearEditedScript(const std::string& chapterId);
    static void ClearEditedScripts();
    // Builds a dialogue from the text of a chapter script; `fileName` names it in errors.
    static std::unique_ptr<Dialogue> Parse(std::string_view json, std::string_view fileName);
    // The whole text of a content file; throws ContentError when it cannot be read.
    static std::string ReadFile(const std::filesystem::path& path);

    // Letters, digits, ".", "_" and "-" only, not empty, and no "..": a file name, never a path.
    static bool IsValidChapterId(std::string_view id);

    // The first node in file order with that ID, or none.
    const Node* GetNodeById(std::int32_t id) const;

    // Pushes every saved record of `chapter` with its node (none when the script lacks the ID).
    // False, with nothing pushed, when either is none or the chapter has no records.
    bool RetrieveHistory(const ChapterState* chapter, History* history) const;

private:
    std::unordered_map<std::int32_t, const Node*> byId;
};

}  // namespace game
