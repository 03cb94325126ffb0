#include "ExplorationChecks.h"

#include <algorithm>
#include <memory>

#include "StoryContent.h"
#include "achievements/AchievementsSetup.h"
#include "achievements/BonusPartEndings.h"
#include "achievements/MainPartEndings.h"
#include "story/Dialogue.h"
#include "story/Node.h"

namespace tools {

namespace {

std::unique_ptr<game::Endings> CatalogueOf(StoryPart part) {
    if (part == StoryPart::Main)
        return std::make_unique<game::MainPartEndings>();
    return std::make_unique<game::BonusPartEndings>();
}

// Each ending reached is catalogued or an error, where its chapter is in scope.
void CheckEndings(Exploration& out, const game::Endings& catalogue) {
    auto listed = [](const game::Endings::Table& table, const std::string& id, std::int32_t node) {
        auto it = table.find(id);
        return it != table.end() &&
               std::find(it->second.begin(), it->second.end(), node) != it->second.end();
    };
    for (Exploration::Ending& ending : out.endings) {
        ending.catalogued =
            listed(ending.success ? catalogue.GoodEndings() : catalogue.BadEndings(),
                   ending.chapter, ending.node);
        const Exploration::Chapter* chapter = out.FindChapter(ending.chapter);
        if (chapter && chapter->inScope && !ending.catalogued) {
            out.errors.push_back({ending.chapter, ending.node,
                                  std::string("a ") + (ending.success ? "SUCCESS" : "FAIL") +
                                      " ending that the endings catalogue does not list"});
        }
    }
}

// Each chapter in scope is reached, and so is each of its catalogued endings.
void CheckChapters(Exploration& out, StoryContent& content, const game::Endings& catalogue) {
    for (const Exploration::Chapter& chapter : out.chapters) {
        if (!chapter.inScope)
            continue;
        if (!chapter.reached) {
            std::string why;
            if (content.Chapter(chapter.id, &why))
                out.errors.push_back({chapter.id, -1, "no path reaches the chapter"});
            else
                out.errors.push_back({chapter.id, -1, "the chapter cannot be loaded: " + why});
        }
        for (const auto& [table, good] : {std::pair{&catalogue.BadEndings(), false},
                                          std::pair{&catalogue.GoodEndings(), true}}) {
            const bool success = good;  // a structured binding is not captured everywhere
            auto it = table->find(chapter.id);
            if (it == table->end())
                continue;
            for (int node : it->second) {
                const bool found =
                    std::any_of(out.endings.begin(), out.endings.end(), [&](const auto& e) {
                        return e.chapter == chapter.id && e.node == node && e.success == success;
                    });
                if (!found) {
                    out.unreachedEndings.push_back({chapter.id, node,
                                                    std::string("no path reaches the catalogued ") +
                                                        (success ? "SUCCESS" : "FAIL") +
                                                        " ending"});
                }
            }
        }
    }
}

void CheckMilestones(Exploration& out, const ReportedNodes& reported) {
    for (const game::AchievementsSetup::Milestone& m : game::AchievementsSetup::Milestones()) {
        const Exploration::Chapter* chapter = out.FindChapter(m.Chapter);
        if (!chapter || !chapter->inScope)
            continue;
        const bool hit = std::any_of(m.Nodes.begin(), m.Nodes.end(), [&](int node) {
            return reported.contains({m.Chapter, node});
        });
        out.milestones.push_back({m.Achievement, m.Reveals, m.Chapter, m.Nodes, hit});
    }
}

void ListUnreachableNodes(Exploration& out, StoryContent& content) {
    for (Exploration::Chapter& chapter : out.chapters) {
        const game::Dialogue* dialogue = chapter.reached ? content.Chapter(chapter.id) : nullptr;
        if (!dialogue)
            continue;
        std::set<std::int32_t> listedIds;
        for (const game::Node& node : dialogue->Nodes) {
            if (listedIds.insert(node.ID).second && !chapter.reachedNodes.contains(node.ID))
                chapter.unreachable.push_back(node.ID);
        }
    }
}

// Karma checks with one reachable side, and failures that restart the chapter.
void Warn(Exploration& out) {
    for (const Exploration::KarmaCheck& check : out.karmaChecks) {
        if (check.Sides().size() == 1) {
            out.warnings.push_back({check.chapter, check.node,
                                    "only one side of the karma check is reachable: karma " +
                                        std::to_string(check.branches.begin()->first) + " to " +
                                        std::to_string(check.branches.rbegin()->first) +
                                        " always leads to " + check.branches.begin()->second});
        }
    }
    for (const Exploration::Ending& ending : out.endings) {
        if (ending.rewindsTo.contains(-1)) {
            out.warnings.push_back(
                {ending.chapter, ending.node,
                 "a failure here restarts the chapter (no key point before it), keeping the "
                 "karma of the failed attempt"});
        }
    }
}

}  // namespace

void CheckExploration(Exploration& out, StoryContent& content, const ReportedNodes& reported,
                      const std::vector<std::string>& partChapters, bool wholePart) {
    for (Exploration::Chapter& chapter : out.chapters) {
        const bool inPart =
            std::find(partChapters.begin(), partChapters.end(), chapter.id) != partChapters.end();
        if (!wholePart && chapter.reached && inPart)
            chapter.inScope = true;
    }
    const std::unique_ptr<game::Endings> catalogue = CatalogueOf(out.part);
    CheckEndings(out, *catalogue);
    CheckChapters(out, content, *catalogue);
    CheckMilestones(out, reported);
    ListUnreachableNodes(out, content);
    Warn(out);
}

}  // namespace tools
