#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace game {
class Dialogue;
struct Node;
class StringsProject;
}  // namespace game

namespace tools {

enum class Severity { Error, Warning };

struct LintIssue {
    Severity severity = Severity::Error;
    std::string file;
    std::string path;  // JSON path inside the file; may be empty
    std::string message;

    // "<file>: <path>: <message>", warnings marked as such.
    std::string Format() const;
};

// The ids and tables the story must satisfy: the chapter ids of both parts, which of their nodes
// are catalogued endings, and the nodes the achievements watch.
struct StoryCatalogue {
    struct Milestone {
        std::string achievement;
        std::string chapter;
        std::vector<std::int32_t> nodes;  // any one of them
    };
    std::vector<std::string> chapters;      // in story order
    std::vector<std::string> testChapters;  // loaded and checked, but not catalogued
    std::map<std::string, std::set<std::int32_t>> badEndings;
    std::map<std::string, std::set<std::int32_t>> goodEndings;
    std::vector<Milestone> milestones;

    // The game's own tables.
    static StoryCatalogue Game();
};

// Checks a whole asset folder: "Strings.json" and every chapter script the catalogue names.
class StoryLinter {
public:
    explicit StoryLinter(StoryCatalogue tables) : catalogue(std::move(tables)) {}

    std::vector<LintIssue> Run(const std::filesystem::path& assetsDir);

private:
    struct Chapter;
    struct TagFindings;
    enum class Document { Chapter, Strings };

    // Reads the whole file as JSON, as the game's loaders need not: false after reporting the
    // first syntax error; members the game does not read are warnings.
    bool CheckDocument(const std::string& file, const std::string& text, Document kind);

    void LintChapter(const std::string& chapterId, const game::Dialogue& dialogue,
                     const game::StringsProject& strings, bool catalogued);
    // One kind of check each, in the order the findings are reported.
    void CheckStructure(Chapter& chapter);
    void CheckTexts(const Chapter& chapter);
    void CheckTags(const Chapter& chapter);
    void CheckTag(const game::Node& node, const std::string& nodePath, const std::string& tag,
                  const std::string& extra, TagFindings& findings);
    void CheckMinigame(const std::string& tagPath, const std::string& extraPath,
                       const std::string& tag, const std::string& extra, TagFindings& findings);
    void CheckEndingTarget(const std::string& extraPath, const std::string& extra,
                           TagFindings& findings);
    void CheckEndingsCatalogue(const Chapter& chapter);
    void CheckMilestones(const Chapter& chapter);
    void CheckReachability(const Chapter& chapter);
    void Error(const Chapter& chapter, std::string path, std::string message);
    void Warning(const Chapter& chapter, std::string path, std::string message);
    void Report(Severity severity, const std::string& file, std::string path, std::string message);

    StoryCatalogue catalogue;
    std::vector<LintIssue> issues;
};

}  // namespace tools
