#include "StoryLinter.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <tuple>

#include "LintDocument.h"
#include "LintText.h"
#include "achievements/AchievementsSetup.h"
#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "achievements/StoryChapters.h"
#include "common/TextExtensions.h"
#include "engine/platform/Files.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "minigames/word/WordMinigame.h"
#include "scenes/PuzzlePanels.h"
#include "scenes/SherlockPanel.h"
#include "story/ChapterFiles.h"
#include "story/ContentError.h"
#include "story/ContentJson.h"
#include "story/Dialogue.h"
#include "story/NodeKind.h"
#include "story/StringsProject.h"

namespace tools {

using game::Dialogue;
using game::Node;
using game::StringsProject;
using game::TagWord;

namespace {

// The order matters: LintChapter keeps its per-language results in arrays of two, with RU at index
// 0 and EN at 1.
constexpr const char* LANGUAGES[] = {"RU", "EN"};

// Why a string reference does not resolve in `language`, or nothing when it does. Literal texts
// always resolve.
std::optional<std::string> ReferenceProblem(const StringsProject& strings, const std::string& text,
                                            const char* language) {
    if (text.empty() || text.front() != '^')
        return std::nullopt;
    // GetById reports failure through the text it returns, so the cause is found by comparing that
    // text. The wording and both constants below must stay in step with StringsProject, or broken
    // references would pass as ordinary text.
    const std::string resolved = strings.GetById(text, language);
    // The reference without its carets, as the messages show it: "^12" gives "12".
    std::string rest;
    for (char c : text) {
        if (c != '^')
            rest += c;
    }
    if (resolved == "ID " + rest + " is invalid")
        return "\"" + text + "\" is not a string reference";
    if (resolved == StringsProject::NO_STRING)
        return "string " + rest + " does not exist";
    if (resolved == StringsProject::NO_TRANSLATION) {
        return "string " + rest + " has no " + language + " text";
    }
    return std::nullopt;
}

// Names a node by its position rather than its ID, so that two nodes sharing an ID can still be
// told apart.
std::string NodePath(std::size_t index) {
    return "Nodes[" + std::to_string(index) + "]";
}

}  // namespace

std::string LintIssue::Format() const {
    std::string line;
    // Empty parts are left out along with their separator. A content error, which carries its own
    // location in the message, is therefore printed unchanged, while others read like
    // "Chapter1.json: Nodes[3].Tag: ...".
    for (const std::string* part : {&file, &path}) {
        if (!part->empty())
            line += *part + ": ";
    }
    if (severity == Severity::Warning)
        line += "warning: ";
    return line + message;
}

StoryCatalogue StoryCatalogue::Game() {
    StoryCatalogue c;
    c.chapters = game::StoryChapters::MainPart();
    const auto& bonus = game::StoryChapters::BonusPart();
    c.chapters.insert(c.chapters.end(), bonus.begin(), bonus.end());
    c.testChapters = {"Test01.SimpleMessages", "Test03.Minigame", "Test07.Music"};
    const game::MainPartEndings mainEndings;
    const game::BonusPartEndings bonusEndings;
    for (const game::Endings* endings : {static_cast<const game::Endings*>(&mainEndings),
                                         static_cast<const game::Endings*>(&bonusEndings)}) {
        for (const auto& [chapter, ids] : endings->BadEndings())
            c.badEndings[chapter].insert(ids.begin(), ids.end());
        for (const auto& [chapter, ids] : endings->GoodEndings())
            c.goodEndings[chapter].insert(ids.begin(), ids.end());
    }
    for (const game::AchievementsSetup::Milestone& m : game::AchievementsSetup::Milestones())
        c.milestones.push_back({m.Achievement, m.Chapter, {m.Nodes.begin(), m.Nodes.end()}});
    return c;
}

void StoryLinter::Report(Severity severity, const std::string& file, std::string path,
                         std::string message) {
    issues.push_back({severity, file, std::move(path), std::move(message)});
}

std::vector<LintIssue> StoryLinter::Run(const std::filesystem::path& assetsDir) {
    issues.clear();
    auto contentError = [this](const game::ContentError& error) {
        // Content errors already read "<file>: <path>: <message>".
        issues.push_back({Severity::Error, "", "", error.what()});
    };

    std::unique_ptr<StringsProject> strings;
    try {
        const std::optional<std::string> text =
            engine::Files::ReadText(assetsDir / StringsProject::FILE_NAME);
        if (!text)
            throw game::ContentError(std::string(StringsProject::FILE_NAME) +
                                     ": the file cannot be read");
        if (!CheckDocument(StringsProject::FILE_NAME, *text, Document::Strings))
            return issues;
        strings = StringsProject::Parse(*text, StringsProject::FILE_NAME);
    } catch (const game::ContentError& error) {
        contentError(error);
        return issues;  // without the table no reference can be checked
    }

    std::vector<std::pair<std::string, bool>> chapters;
    for (const std::string& id : catalogue.chapters) chapters.emplace_back(id, true);
    for (const auto& table : {catalogue.badEndings, catalogue.goodEndings}) {
        for (const auto& entry : table) {
            if (std::find(catalogue.chapters.begin(), catalogue.chapters.end(), entry.first) ==
                catalogue.chapters.end()) {
                chapters.emplace_back(entry.first, true);
            }
        }
    }
    for (const std::string& id : catalogue.testChapters) chapters.emplace_back(id, false);

    for (const auto& [id, catalogued] : chapters) {
        const std::string file = game::ChapterFiles::FileName(id);
        if (!Dialogue::IsValidChapterId(id)) {
            Report(Severity::Error, file, "", "\"" + id + "\" is not a chapter id");
            continue;
        }
        try {
            const std::optional<std::string> text = engine::Files::ReadText(assetsDir / file);
            if (!text)
                throw game::ContentError(file + ": the file cannot be read");
            if (!CheckDocument(file, *text, Document::Chapter))
                continue;
            const std::unique_ptr<Dialogue> dialogue = Dialogue::Parse(*text, file);
            LintChapter(id, *dialogue, *strings, catalogued);
        } catch (const game::ContentError& error) {
            contentError(error);
        }
    }
    return issues;
}

bool StoryLinter::CheckDocument(const std::string& file, const std::string& text, Document kind) {
    DocumentFindings walk = WalkDocument(kind == Document::Chapter, text);
    if (walk.syntax) {
        // The findings of a broken file would only be guesses.
        Report(Severity::Error, file, walk.syntax->path, walk.syntax->message);
        return false;
    }
    for (DocumentFindings::Finding& finding : walk.unknown)
        Report(Severity::Warning, file, std::move(finding.path), std::move(finding.message));
    return true;
}

// ---- One chapter -------------------------------------------------------------------------------

struct StoryLinter::Chapter {
    const std::string& id;
    const Dialogue& dialogue;
    const StringsProject& strings;
    std::string file;
    // The index of the first node with each id: later ones are duplicates.
    std::map<std::int32_t, std::size_t> firstIndex;

    bool IsFirstOfItsId(std::size_t i) const {
        const auto it = firstIndex.find(dialogue.Nodes[i].ID);
        return it != firstIndex.end() && it->second == i;
    }
};

void StoryLinter::LintChapter(const std::string& chapterId, const Dialogue& dialogue,
                              const StringsProject& strings, bool catalogued) {
    Chapter chapter{chapterId, dialogue, strings, game::ChapterFiles::FileName(chapterId), {}};
    if (!dialogue.Start)
        Error(chapter, "StartID", "no node has the start id");
    CheckStructure(chapter);
    CheckTexts(chapter);
    CheckTags(chapter);
    if (catalogued)
        CheckEndingsCatalogue(chapter);
    CheckMilestones(chapter);
    CheckReachability(chapter);
}

void StoryLinter::Error(const Chapter& chapter, std::string path, std::string message) {
    Report(Severity::Error, chapter.file, std::move(path), std::move(message));
}

void StoryLinter::Warning(const Chapter& chapter, std::string path, std::string message) {
    Report(Severity::Warning, chapter.file, std::move(path), std::move(message));
}

// Ids, the number of texts, and links to nodes that exist.
void StoryLinter::CheckStructure(Chapter& chapter) {
    const Dialogue& dialogue = chapter.dialogue;
    for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
        const Node& node = dialogue.Nodes[i];
        auto [it, inserted] = chapter.firstIndex.try_emplace(node.ID, i);
        if (!inserted) {
            Error(chapter, NodePath(i) + ".ID",
                  "node id " + std::to_string(node.ID) + " is already used by " +
                      NodePath(it->second));
        }
        if (node.IsPlayer && node.Messages.size() != 2) {
            Error(chapter, NodePath(i) + ".Texts",
                  "a player node needs exactly two texts, it has " +
                      std::to_string(node.Messages.size()));
        } else if (!node.IsPlayer && node.Messages.empty()) {
            Error(chapter, NodePath(i) + ".Texts", "a node needs at least one text");
        }
        for (std::size_t k = 0; k < node.Messages.size(); ++k) {
            const game::Message& message = node.Messages[k];
            if (message.NextID != -1 && !message.Next) {
                Error(chapter, NodePath(i) + ".Texts[" + std::to_string(k) + "].Next",
                      "no node has the id " + std::to_string(message.NextID));
            }
        }
    }
}

// Every text and string reference resolves in both languages, and is empty in both or neither.
void StoryLinter::CheckTexts(const Chapter& chapter) {
    const Dialogue& dialogue = chapter.dialogue;
    const StringsProject& strings = chapter.strings;
    for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
        const Node& node = dialogue.Nodes[i];
        auto checkText = [&](const std::string& text, const std::string& path, bool warnEmpty) {
            std::set<std::string> problems;
            bool emptyIn[2] = {false, false};
            for (int l = 0; l < 2; ++l) {
                if (auto problem = ReferenceProblem(strings, text, LANGUAGES[l])) {
                    problems.insert(*problem);
                } else {
                    emptyIn[l] = strings.GetById(text, LANGUAGES[l]).empty();
                }
            }
            for (const std::string& problem : problems) Error(chapter, path, problem);
            if (warnEmpty && problems.empty() && emptyIn[0] != emptyIn[1]) {
                Warning(chapter, path,
                        std::string("the text is empty in ") + (emptyIn[0] ? "RU" : "EN"));
            }
        };
        checkText(node.Tag, NodePath(i) + ".Tag", false);
        checkText(node.Extra, NodePath(i) + ".Extra", true);
        for (std::size_t k = 0; k < node.Messages.size(); ++k) {
            checkText(node.Messages[k].Text, NodePath(i) + ".Texts[" + std::to_string(k) + "].Text",
                      true);
        }
    }
}

struct StoryLinter::TagFindings {
    struct Finding {
        Severity severity;
        std::string path, message;
        std::set<std::string> languages;
    };
    std::vector<Finding> all;
    const char* language = nullptr;  // of the texts being checked

    void Add(Severity severity, std::string path, std::string message) {
        for (Finding& f : all) {
            if (f.severity == severity && f.path == path && f.message == message) {
                f.languages.insert(language);
                return;
            }
        }
        all.push_back({severity, std::move(path), std::move(message), {language}});
    }
    void Error(std::string path, std::string message) {
        Add(Severity::Error, std::move(path), std::move(message));
    }
    void Warning(std::string path, std::string message) {
        Add(Severity::Warning, std::move(path), std::move(message));
    }
};

// One node's tag and its extra, as the texts read in one language.
void StoryLinter::CheckTag(const Node& node, const std::string& nodePath, const std::string& tag,
                           const std::string& extra, TagFindings& findings) {
    const std::string tagPath = nodePath + ".Tag";
    const std::string extraPath = nodePath + ".Extra";
    const TagWord word = game::NodeKind::ExactTagWord(tag);
    if (word == TagWord::None)
        return;
    const bool playerWord =
        word == TagWord::DoNotPrint || word == TagWord::KeyPoint || word == TagWord::KarmaCheck;
    if (node.IsPlayer) {
        if (!playerWord)
            findings.Error(tagPath, "\"" + tag + "\" is not a tag of player nodes");
    } else if (playerWord) {
        findings.Error(tagPath, "\"" + tag + "\" is only a tag of player nodes");
    } else if (word == TagWord::Wait) {
        const std::optional<std::int32_t> seconds = game::ExtensionMethods::ParseInt32(extra);
        if (!seconds || *seconds < 0) {
            findings.Error(extraPath, "a wait needs whole seconds, not \"" + extra + "\"");
        } else if (*seconds < 30 || *seconds > 1800) {
            findings.Warning(extraPath, "a wait of " + extra + " s is outside 30 s to 30 min");
        }
    } else if (word == TagWord::Karma) {
        if (!IsInteger(extra))
            findings.Error(extraPath, "karma needs a signed integer, not \"" + extra + "\"");
    } else if (word == TagWord::Music) {
        // Any other value silences the music; "NONE" says so on purpose, anything else is most
        // likely a typo.
        if (extra != "CALM" && extra != "SCARY" && extra != "DYNAMIC" && extra != "NONE") {
            findings.Error(
                extraPath,
                "music is \"CALM\", \"SCARY\", \"DYNAMIC\" or \"NONE\", not \"" + extra + "\"");
        }
    } else if (word == TagWord::Minigame) {
        CheckMinigame(tagPath, extraPath, tag, extra, findings);
    } else {
        findings.Error(tagPath, "\"" + tag + "\" is not a known tag");
    }
}

// A minigame tag names a known puzzle, and its extra is an answer that puzzle can take.
void StoryLinter::CheckMinigame(const std::string& tagPath, const std::string& extraPath,
                                const std::string& tag, const std::string& extra,
                                TagFindings& findings) {
    const bool picture = tag.starts_with(game::WordMinigame::PictureTag);
    if (picture && !IsPictureName(tag.substr(game::WordMinigame::PictureTag.size()))) {
        findings.Error(tagPath, "\"" + tag.substr(game::WordMinigame::PictureTag.size()) +
                                    "\" is not a picture name");
        return;
    }
    using Limits = game::scenekit::PuzzleLimits;
    if (picture &&
        std::find(Limits::Pictures.begin(), Limits::Pictures.end(),
                  tag.substr(game::WordMinigame::PictureTag.size())) == Limits::Pictures.end()) {
        std::string known;
        for (std::string_view name : Limits::Pictures)
            known += (known.empty() ? "" : ", ") + std::string(name);
        findings.Error(tagPath, "the picture puzzle has no picture \"" +
                                    tag.substr(game::WordMinigame::PictureTag.size()) +
                                    "\" (it has " + known + ")");
    }
    const char* language = findings.language;
    auto letters = [&](std::size_t low, std::size_t high, const char* what) {
        const auto points = CodePoints(extra);
        const bool ok = points && points->size() >= low && points->size() <= high &&
                        std::all_of(points->begin(), points->end(),
                                    [language](char32_t c) { return IsLetterOf(c, language); });
        if (!ok) {
            findings.Error(extraPath, std::string(what) + " needs " + std::to_string(low) + " to " +
                                          std::to_string(high) +
                                          " letters of the language, not \"" + extra + "\"");
        }
    };
    if (tag == game::WordMinigame::Tag || picture) {
        // The letter set holds the keyword's letters and the decoys: no more than its size.
        letters(3, Limits::WordLettersSetSize, "the word");
    } else if (tag == game::SherlockMinigame::Tag) {
        // Hole i reads column (first + i): the grid leaves one column over.
        letters(3, game::scenekit::SherlockLimits::LongestKeyword, "the hidden word");
    } else if (tag == game::NumbersMinigame::Tag) {
        const bool ok =
            extra.size() >= 3 && extra.size() <= 8 &&
            std::all_of(extra.begin(), extra.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!ok)
            findings.Error(extraPath, "the code needs 3 to 8 digits, not \"" + extra + "\"");
    } else if (tag == game::ChessMinigame::Tag) {
        // The puzzle is won by its own move whatever the node says, but a resumed chat shows
        // the extra.
        const std::string win = game::ChessMinigame::WIN_PHRASE;
        if (extra != win)
            findings.Warning(extraPath, "the chess puzzle is always won by \"" + win +
                                            "\"; a resumed chat shows \"" + extra + "\" instead");
    } else if (tag == game::ConstellationMinigame::Tag || tag == game::TornPhotoMinigame::Tag) {
        if (extra.empty())
            findings.Error(extraPath, "the minigame needs the line said after solving");
    } else {
        findings.Error(tagPath, "\"" + tag + "\" is not a minigame");
    }
}

// An ending leads somewhere the quest knows.
void StoryLinter::CheckEndingTarget(const std::string& extraPath, const std::string& extra,
                                    TagFindings& findings) {
    auto listed = [&extra](const std::vector<std::string>& ids) {
        return std::find(ids.begin(), ids.end(), extra) != ids.end();
    };
    using game::EndingTarget;
    using game::NodeKind;
    const bool known = NodeKind::IsExactOutcome(extra, EndingTarget::Success) ||
                       NodeKind::IsExactOutcome(extra, EndingTarget::Fail) ||
                       NodeKind::IsKarmaCheckTarget(extra) || listed(catalogue.chapters) ||
                       listed(catalogue.testChapters);
    if (!known) {
        findings.Error(extraPath,
                       "an ending leads to \"SUCCESS\", \"FAIL\", \"KARMA_CHECK\" or a chapter "
                       "id, not \"" +
                           extra + "\"");
    }
}

// Each node's tag and extra, in both languages.
void StoryLinter::CheckTags(const Chapter& chapter) {
    const Dialogue& dialogue = chapter.dialogue;
    const StringsProject& strings = chapter.strings;
    // A finding made in both languages is reported once; one made in only one names it.
    TagFindings findings;
    for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
        const Node& node = dialogue.Nodes[i];
        for (const char* language : LANGUAGES) {
            if (ReferenceProblem(strings, node.Tag, language) ||
                ReferenceProblem(strings, node.Extra, language)) {
                continue;  // already reported
            }
            findings.language = language;
            const std::string tag = strings.GetById(node.Tag, language);
            const std::string extra = strings.GetById(node.Extra, language);
            CheckTag(node, NodePath(i), tag, extra, findings);
            if (node.IsEnd)
                CheckEndingTarget(NodePath(i) + ".Extra", extra, findings);
        }
    }
    for (const TagFindings::Finding& f : findings.all) {
        std::string message = f.message;
        if (f.languages.size() == 1)
            message += " (" + *f.languages.begin() + ")";
        Report(f.severity, chapter.file, f.path, message);
    }
}

// The chapter's SUCCESS and FAIL endings are the ones the endings catalogue lists.
void StoryLinter::CheckEndingsCatalogue(const Chapter& chapter) {
    const Dialogue& dialogue = chapter.dialogue;
    static const std::set<std::int32_t> none;
    auto listed = [&](const std::map<std::string, std::set<std::int32_t>>& table)
        -> const std::set<std::int32_t>& {
        auto it = table.find(chapter.id);
        return it == table.end() ? none : it->second;
    };
    const std::set<std::int32_t>& bad = listed(catalogue.badEndings);
    const std::set<std::int32_t>& good = listed(catalogue.goodEndings);
    std::set<std::int32_t> foundBad, foundGood;
    for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
        const Node& node = dialogue.Nodes[i];
        if (!node.IsEnd || !chapter.IsFirstOfItsId(i))
            continue;
        const std::string extra = chapter.strings.GetById(node.Extra, "EN");
        const bool fail = game::NodeKind::IsExactOutcome(extra, game::EndingTarget::Fail);
        if (!fail && !game::NodeKind::IsExactOutcome(extra, game::EndingTarget::Success))
            continue;
        (fail ? foundBad : foundGood).insert(node.ID);
        if (!(fail ? bad : good).contains(node.ID)) {
            Error(chapter, NodePath(i),
                  std::string("node ") + std::to_string(node.ID) + " is a " + extra +
                      " ending that the endings catalogue does not list");
        }
    }
    for (const auto& [ids, found, kind] :
         {std::tuple{&bad, &foundBad, "FAIL"}, std::tuple{&good, &foundGood, "SUCCESS"}}) {
        for (std::int32_t id : *ids) {
            if (!found->contains(id)) {
                Error(chapter, "Nodes",
                      "the endings catalogue lists node " + std::to_string(id) + " as a " + kind +
                          " ending, but the chapter has no such ending");
            }
        }
    }
}

// The nodes the achievements wait for exist.
void StoryLinter::CheckMilestones(const Chapter& chapter) {
    for (const StoryCatalogue::Milestone& milestone : catalogue.milestones) {
        if (milestone.chapter != chapter.id)
            continue;
        const bool present = std::any_of(
            milestone.nodes.begin(), milestone.nodes.end(),
            [&chapter](std::int32_t id) { return chapter.dialogue.GetNodeById(id) != nullptr; });
        if (!present) {
            std::string ids;
            for (std::int32_t id : milestone.nodes)
                ids += (ids.empty() ? "" : " or ") + std::to_string(id);
            Error(chapter, "Nodes", milestone.achievement + " needs node " + ids);
        }
    }
}

// Nodes the start does not lead to, and texts of non-player nodes that are never shown.
void StoryLinter::CheckReachability(const Chapter& chapter) {
    const Dialogue& dialogue = chapter.dialogue;
    auto indexOf = [&dialogue](const Node* node) {
        return static_cast<std::size_t>(node - dialogue.Nodes.data());
    };
    if (dialogue.Start) {
        std::vector<bool> reached(dialogue.Nodes.size(), false);
        std::vector<const Node*> stack{dialogue.Start};
        while (!stack.empty()) {
            const Node* node = stack.back();
            stack.pop_back();
            const std::size_t index = indexOf(node);
            if (reached[index])
                continue;
            reached[index] = true;
            // Only the first text leads on from a non-player node; a player node offers two.
            const std::size_t used = node->IsPlayer ? 2 : 1;
            for (std::size_t k = 0; k < node->Messages.size() && k < used; ++k) {
                if (node->Messages[k].Next)
                    stack.push_back(node->Messages[k].Next);
            }
        }
        std::vector<std::size_t> cutOff;
        for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
            if (!reached[i] && chapter.IsFirstOfItsId(i))
                cutOff.push_back(i);
        }
        if (cutOff.size() == 1) {
            Warning(chapter, NodePath(cutOff.front()),
                    "node " + std::to_string(dialogue.Nodes[cutOff.front()].ID) +
                        " cannot be reached from the start");
        } else if (!cutOff.empty()) {
            // One broken link cuts off a whole branch: one line names the branch and where it
            // begins (the cut-off nodes no other cut-off node leads to).
            std::vector<bool> ledTo(dialogue.Nodes.size(), false);
            for (std::size_t i : cutOff) {
                const Node& node = dialogue.Nodes[i];
                const std::size_t used = node.IsPlayer ? 2 : 1;
                for (std::size_t k = 0; k < node.Messages.size() && k < used; ++k) {
                    if (const Node* next = node.Messages[k].Next; next && next != &node)
                        ledTo[indexOf(next)] = true;
                }
            }
            std::string ids;
            std::string starts;
            for (std::size_t i : cutOff) {
                const std::string id = std::to_string(dialogue.Nodes[i].ID);
                ids += (ids.empty() ? "" : ", ") + id;
                if (!ledTo[i])
                    starts += (starts.empty() ? "" : ", ") + id;
            }
            Warning(chapter, "Nodes",
                    std::to_string(cutOff.size()) +
                        " nodes cannot be reached from the start: " + ids +
                        (starts.empty() ? std::string(" (a loop nothing leads into)")
                                        : " (nothing leads to " + starts + ")"));
        }
    }
    for (std::size_t i = 0; i < dialogue.Nodes.size(); ++i) {
        const Node& node = dialogue.Nodes[i];
        if (!node.IsPlayer && node.Messages.size() > 1) {
            Warning(chapter, NodePath(i) + ".Texts",
                    "only the first text of a non-player node is used");
        }
    }
}

}  // namespace tools
