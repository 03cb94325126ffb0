#include "SavesCheckCommand.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <set>
#include <string_view>

#include "CommandLine.h"
#include "StoryExplorer.h"
#include "common/TextExtensions.h"
#include "engine/platform/Files.h"
#include "quest/JournalCheck.h"
#include "save/BaseSave.h"
#include "save/BonusPartQuestSave.h"
#include "save/MainPartQuestSave.h"
#include "save/SaveJson.h"
#include "story/ContentJson.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/NodeKind.h"
#include "story/StringsProject.h"

namespace tools {

namespace {

using game::ExtensionMethods::ToUpperAscii;
using game::ExtensionMethods::TrimBlanks;

using game::MessageState;
using game::MessageType;
using game::Node;

// Reads a save text with the game's own reader, without the game's file handling (which moves
// a damaged file aside: the checker never changes the folder it reads).
template <class Save>
class SaveReader : public Save {
public:
    bool Read(std::string_view text) { return this->DoLoad(text); }
};

class Checker {
public:
    Checker(StoryContent& story, StoryPart storyPart, std::string saveName, std::ostream& report)
        : content(story), part(storyPart), file(std::move(saveName)), out(report) {}

    bool Check(const game::QuestSave& save) {
        if (!save.ActiveChapter || !save.ActiveChapter->VideId) {
            out << file << ": no story in progress\n";
            return true;
        }
        StoryExplorer explorer(content, part);
        explored = explorer.Explore();
        std::vector<const game::ChapterState*> chapters;
        for (const game::ChapterState& chapter : save.Chapters) chapters.push_back(&chapter);
        chapters.push_back(&*save.ActiveChapter);
        std::size_t records = 0;
        for (std::size_t i = 0; i < chapters.size(); ++i) {
            const game::ChapterState& chapter = *chapters[i];
            const bool active = i + 1 == chapters.size();
            std::vector<MessageState> journal = chapter.Messages;
            if (active && save.ActiveRecord)
                journal.push_back(*save.ActiveRecord);
            records += journal.size();
            const std::string next =
                active ? std::string() : chapters[i + 1]->VideId.value_or(std::string());
            CheckChapter(chapter.VideId.value_or(std::string()), journal, next,
                         active ? &save : nullptr);
        }
        if (broken == 0) {
            out << file << ": resumes on the current content (" << *save.ActiveChapter->VideId
                << ", " << records << " records, karma " << save.Karma << ")\n";
        } else {
            SayWhereItIsCutShort(save);
        }
        return broken == 0;
    }

private:
    // What a resume does to the chapter in play: it keeps the records up to the first that no
    // longer holds and goes on from the last kept, so the player loses what comes after.
    void SayWhereItIsCutShort(const game::QuestSave& save) {
        const std::string id = *save.ActiveChapter->VideId;
        const game::Dialogue* dialogue = content.Chapter(id, nullptr);
        if (!dialogue) {
            return;
        }
        std::vector<MessageState> journal = save.ActiveChapter->Messages;
        if (save.ActiveRecord)
            journal.push_back(*save.ActiveRecord);
        const std::size_t keep = rules.FirstMismatch(*dialogue, journal);
        if (keep == journal.size()) {
            return;
        }
        out << file << ": the edit cuts this save short: resuming keeps " << keep << " of the "
            << journal.size() << " records of " << id
            << (keep == 0 ? " and starts the chapter again"
                          : " and goes on from node " + std::to_string(journal[keep - 1].ID))
            << '\n';
    }

    void Broken(const std::string& chapter, std::size_t record, const std::string& message) {
        ++broken;
        out << file << ": " << chapter;
        if (record != npos)
            out << ": record " << record;
        out << ": " << message << '\n';
    }

    void CheckChapter(const std::string& id, const std::vector<MessageState>& journal,
                      const std::string& nextChapter, const game::QuestSave* active) {
        std::string error;
        const game::Dialogue* dialogue = content.Chapter(id, &error);
        if (!dialogue) {
            Broken(id.empty() ? "(no id)" : id, npos, "the chapter cannot be played: " + error);
            return;
        }
        const Stop stop = CheckJournal(id, *dialogue, journal);
        if (!nextChapter.empty() && stop.node)
            CheckLeadsTo(id, *dialogue, stop, journal.size() - 1, nextChapter);
        if (active)
            CheckKarma(id, stop.node, *active);
    }

    // Where a chapter's journal stopped: its last node and record, none when that node is gone.
    struct Stop {
        const Node* node = nullptr;
        const MessageState* record = nullptr;
    };

    // Each record names a node that is still there, of the kind it was, linked from the one
    // before.
    Stop CheckJournal(const std::string& id, const game::Dialogue& dialogue,
                      const std::vector<MessageState>& journal) {
        Stop previous;
        for (std::size_t r = 0; r < journal.size(); ++r) {
            const MessageState& record = journal[r];
            const Node* node = dialogue.GetNodeById(record.ID);
            if (!node) {
                Broken(id, r, "node " + std::to_string(record.ID) + " is no longer in the chapter");
                previous = {};
                continue;
            }
            if (const std::string problem = rules.KindProblem(*node, record); !problem.empty())
                Broken(id, r, problem);
            const bool sameNode = previous.node == node;
            if (!sameNode && (r == 0 || previous.record) &&
                !rules.Following(dialogue, previous.node, previous.record).contains(node->ID)) {
                Broken(id, r,
                       r == 0 ? "the journal starts at node " + std::to_string(node->ID) +
                                    ", which the chapter does not start with"
                              : "the journal goes from node " + std::to_string(previous.node->ID) +
                                    " to node " + std::to_string(node->ID) +
                                    ", which the chapter no longer links");
            }
            previous = {node, &record};
        }
        return previous;
    }

    // A finished chapter was left through an ending that names the next one.
    void CheckLeadsTo(const std::string& id, const game::Dialogue& dialogue, const Stop& stop,
                      std::size_t lastRecord, const std::string& nextChapter) {
        bool leads = false;
        for (std::int32_t nodeId : rules.Following(dialogue, stop.node, stop.record)) {
            const Node* node = dialogue.GetNodeById(nodeId);
            if (!node || !node->IsEnd)
                continue;
            const std::string target = node->LocalizedExtra(content.Strings());
            leads = leads || target == nextChapter ||
                    (game::NodeKind::IsKarmaCheckTarget(target) &&
                     (nextChapter == "GoodKarmaChapter" || nextChapter == "BadKarmaChapter"));
        }
        if (!leads) {
            Broken(id, lastRecord,
                   "the chapter no longer leads from node " + std::to_string(stop.node->ID) +
                       " to " + nextChapter);
        }
    }

    // The karma the save carries must be one the content can give where it stopped.
    void CheckKarma(const std::string& id, const Node* stopped, const game::QuestSave& active) {
        const Exploration::Chapter* facts = explored.FindChapter(id);
        std::int32_t low = 0, high = 0;
        bool known = false;
        if (facts && stopped) {
            if (auto it = facts->karmaAt.find(stopped->ID); it != facts->karmaAt.end()) {
                std::int32_t delta = 0;
                if (game::NodeKind::Of(*stopped, content.Strings()).karma)
                    delta = game::ExtensionMethods::ParseInt32(
                                stopped->LocalizedExtra(content.Strings()))
                                .value_or(0);
                low = it->second.first + std::min(0, delta);
                high = it->second.second + std::max(0, delta);
                known = true;
            }
        } else if (facts && !facts->entryKarma.empty()) {
            low = *facts->entryKarma.begin();
            high = *facts->entryKarma.rbegin();
            known = true;
        }
        if (!known) {
            Broken(id, npos, "no path of the current content reaches where the save stopped");
        } else if (active.Karma < low || active.Karma > high) {
            Broken(id, npos,
                   "karma " + std::to_string(active.Karma) +
                       " is outside what the content can give there (" + std::to_string(low) +
                       ".." + std::to_string(high) + ")");
        }
    }

    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
    StoryContent& content;
    StoryPart part;
    game::JournalCheck rules{content.Strings(), part == StoryPart::Bonus};
    std::string file;
    std::ostream& out;
    Exploration explored;
    int broken = 0;
};

}  // namespace

bool SavesCheckCommand::Parse(std::span<char*> args, SavesCheckOptions& options,
                              std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--assets") {
            if (i + 1 >= args.size()) {
                error = "--assets needs a value";
                return false;
            }
            options.assets = args[++i];
        } else if (!arg.starts_with("--") && options.dataDir.empty()) {
            options.dataDir = std::string(arg);
        } else {
            error = "unknown argument \"" + std::string(arg) + "\"";
            return false;
        }
    }
    if (options.dataDir.empty()) {
        error = "which data folder?";
        return false;
    }
    return true;
}

int SavesCheckCommand::Run(const SavesCheckOptions& options, std::ostream& out, std::ostream& err) {
    return WithContent("saves-check", err, [&] {
        StoryContent content(options.assets, "EN");
        bool passed = true;
        auto check = [&](const char* name, StoryPart part, auto reader) {
            std::filesystem::path path = options.dataDir / "Saves" / name;
            // The journal written as the last bubbles landed is what the game resumes.
            if (const std::filesystem::path latest = path.string() + ".latest";
                engine::Files::IsFile(latest)) {
                path = latest;
            }
            if (!engine::Files::IsFile(path)) {
                out << name << ": no save\n";
                return;
            }
            const std::optional<std::string> text =
                engine::Files::Read(path, game::BaseSave::kMaxFileBytes).text;
            try {
                if (!text || !reader.Read(*text))
                    throw game::SaveFormatError("the file cannot be read");
            } catch (const game::SaveFormatError& error) {
                out << name << ": the save cannot be read: " << error.what() << '\n';
                passed = false;
                return;
            }
            Checker checker(content, part, name, out);
            passed = checker.Check(reader) && passed;
        };
        check("Quest", StoryPart::Main, SaveReader<game::MainPartQuestSave>());
        check("Bonus", StoryPart::Bonus, SaveReader<game::BonusPartQuestSave>());
        return passed ? 0 : 1;
    });
}

int SavesCheckCommand::Main(std::span<char*> args) {
    return CommandMain("saves-check", USAGE, args, &Parse, [](const SavesCheckOptions& options) {
        return Run(options, std::cout, std::cerr);
    });
}

}  // namespace tools
