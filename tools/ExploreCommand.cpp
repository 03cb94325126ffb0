#include "ExploreCommand.h"

#include <iostream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string_view>

#include "CommandLine.h"

namespace tools {

namespace {

using Json = nlohmann::ordered_json;

const char* PartName(StoryPart part) {
    return part == StoryPart::Main ? "main" : "bonus";
}

std::string Where(const Exploration::Finding& f) {
    return f.chapter + (f.node >= 0 ? ": node " + std::to_string(f.node) : std::string()) + ": " +
           f.message;
}

std::string Choices(const std::vector<int>& choices) {
    std::string text;
    for (int c : choices) text += (text.empty() ? "" : ",") + std::to_string(c);
    return text;
}

std::string Waits(const PathStats& s) {
    return FormatSeconds(s.minWait) + " to " +
           (s.bounded ? FormatSeconds(s.maxWait) : std::string("unbounded"));
}

std::string Games(const PathStats& s) {
    return std::to_string(s.minGames) + " to " +
           (s.bounded ? std::to_string(s.maxGames) : std::string("unbounded"));
}

// Karma values grouped into runs that take the same branch: "-12..-10 -> BadKarmaChapter".
std::string Branches(const Exploration::KarmaCheck& check) {
    std::string text;
    auto it = check.branches.begin();
    while (it != check.branches.end()) {
        auto last = it;
        auto next = std::next(it);
        while (next != check.branches.end() && next->second == it->second) last = next++;
        if (!text.empty())
            text += "; ";
        text += std::to_string(it->first);
        if (last->first != it->first)
            text += ".." + std::to_string(last->first);
        text += " -> " + it->second;
        it = next;
    }
    return text;
}

std::string KarmaRange(const std::set<std::int32_t>& values) {
    if (values.empty())
        return "none";
    if (values.size() == 1)
        return std::to_string(*values.begin());
    return std::to_string(*values.begin()) + ".." + std::to_string(*values.rbegin());
}

Json StatsJson(const PathStats& s) {
    Json j;
    j["bounded"] = s.bounded;
    j["paths"] = s.bounded ? Json(s.paths) : Json("unbounded");
    j["minWaitSeconds"] = s.minWait;
    j["maxWaitSeconds"] = s.bounded ? Json(s.maxWait) : Json(nullptr);
    j["minMinigames"] = s.minGames;
    j["maxMinigames"] = s.bounded ? Json(s.maxGames) : Json(nullptr);
    return j;
}

Json FindingsJson(const std::vector<Exploration::Finding>& list) {
    Json array = Json::array();
    for (const auto& f : list) {
        Json j;
        j["chapter"] = f.chapter;
        j["node"] = f.node >= 0 ? Json(f.node) : Json(nullptr);
        j["message"] = f.message;
        array.push_back(j);
    }
    return array;
}

}  // namespace

bool ExploreCommand::Parse(std::span<char*> args, ExploreOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--json") {
            options.json = true;
            continue;
        }
        if (flag != "--assets" && flag != "--part" && flag != "--lang" && flag != "--from" &&
            flag != "--trace") {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = std::string(flag) + " needs a value";
            return false;
        }
        const std::string value = args[++i];
        if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--part") {
            options.partGiven = true;
            if (value == "main")
                options.parts = {StoryPart::Main};
            else if (value == "bonus")
                options.parts = {StoryPart::Bonus};
            else if (value == "all")
                options.parts = {StoryPart::Main, StoryPart::Bonus};
            else {
                error = "--part takes main, bonus or all";
                return false;
            }
        } else if (flag == "--lang") {
            if (!ParseLanguage(value, options.language, error))
                return false;
        } else if (flag == "--from") {
            options.from = value;
        } else {
            std::vector<int> choices;
            if (!ParseChoiceList(value, choices)) {
                error = "--trace takes a list of 1 and 2, such as 1,2,1";
                return false;
            }
            options.trace = choices;
        }
    }
    if (!options.from.empty() || options.trace) {
        // One starting point: the part given, else the part whose chapters hold it.
        if (!options.partGiven || options.parts.size() != 1) {
            const auto& bonus = StoryExplorer::PartChapters(StoryPart::Bonus);
            const bool inBonus = std::find(bonus.begin(), bonus.end(), options.from) != bonus.end();
            if (options.partGiven && options.parts.size() != 1) {
                error = "--from and --trace take one part";
                return false;
            }
            options.parts = {inBonus ? StoryPart::Bonus : StoryPart::Main};
        }
    }
    return true;
}

namespace {

// A chapter's line, its endings, where it leads, and what in it no path reaches.
void PrintChapter(const Exploration& r, const Exploration::Chapter& c, std::ostream& out) {
    out << c.id << ": ";
    if (!c.reached) {
        out << "never reached\n";
        return;
    }
    out << c.nodeCount << " nodes, " << c.unreachable.size() << " unreachable; entered with karma "
        << KarmaRange(c.entryKarma) << "; " << FormatCount(c.routes.paths) << " routes, waits "
        << Waits(c.routes) << '\n';
    std::string fails, successes;
    for (const Exploration::Ending& e : r.endings) {
        if (e.chapter != c.id)
            continue;
        std::string& list = e.success ? successes : fails;
        list +=
            " " + std::to_string(e.node) + (e.catalogued || !c.inScope ? "" : " (not catalogued)");
    }
    if (!fails.empty())
        out << "  FAIL endings:" << fails << '\n';
    if (!successes.empty())
        out << "  SUCCESS endings:" << successes << '\n';
    if (!c.continuesTo.empty()) {
        out << "  continues to:";
        for (const std::string& next : c.continuesTo) out << ' ' << next;
        out << '\n';
    }
    if (!c.unreachable.empty()) {
        out << "  unreachable nodes:";
        for (std::int32_t id : c.unreachable) out << ' ' << id;
        out << '\n';
    }
    if (!c.minigames.empty()) {
        out << "  minigames:";
        for (const auto& m : c.minigames) out << ' ' << m.tag << ' ' << m.node << ';';
        out << '\n';
    }
    for (const Exploration::KarmaCheck& k : r.karmaChecks) {
        if (k.chapter == c.id) {
            out << "  karma check at node " << k.node << (k.atEnding ? " (ending)" : "") << ": "
                << Branches(k) << '\n';
        }
    }
}

// The milestones and the endings reached, each with its figures.
void PrintEndings(const Exploration& r, std::ostream& out) {
    std::size_t milestonesReached = 0;
    for (const auto& m : r.milestones) milestonesReached += m.reached ? 1 : 0;
    out << "milestones: " << milestonesReached << " of " << r.milestones.size() << " reached\n";
    std::size_t catalogued = 0;
    for (const Exploration::Ending& e : r.endings) catalogued += e.catalogued ? 1 : 0;
    out << "endings reached: " << r.endings.size() << " (" << catalogued << " catalogued), "
        << r.unreachedEndings.size() << " catalogued not reached\n";
    for (int success = 1; success >= 0; --success) {
        for (const Exploration::Ending& e : r.endings) {
            if (e.success != (success == 1))
                continue;
            out << "  " << (e.success ? "SUCCESS " : "FAIL ") << e.chapter << ' ' << e.node
                << ": waits " << Waits(e.stats) << ", minigames " << Games(e.stats) << ", "
                << FormatCount(e.stats.paths) << " paths, karma " << KarmaRange(e.karma);
            if (e.exampleFound)
                out << ", e.g. --choices " << Choices(e.example);
            out << '\n';
        }
    }
}

// The whole part's figures, then its errors and warnings.
void PrintFindings(const Exploration& r, std::ostream& out) {
    out << "total: " << FormatCount(r.total.paths) << " paths, waits " << Waits(r.total)
        << ", minigames " << Games(r.total) << '\n';
    // Root causes (dead ends, broken chapters) before what they make unreachable.
    for (const auto& f : r.errors) out << "error: " << Where(f) << '\n';
    for (const auto& f : r.unreachedEndings) out << "error: " << Where(f) << '\n';
    for (const auto& m : r.milestones) {
        if (!m.reached) {
            std::string nodes;
            for (int n : m.nodes) nodes += (nodes.empty() ? "" : " or ") + std::to_string(n);
            out << "error: " << m.chapter << ": " << m.achievement << " "
                << (m.reveals ? "reveals" : "completes") << " at node " << nodes
                << ", which no path reports\n";
        }
    }
    for (const auto& f : r.warnings) out << "warning: " << Where(f) << '\n';
}

}  // namespace

void ExploreCommand::PrintText(const Exploration& r, std::ostream& out) {
    out << "explore: " << PartName(r.part) << " part from " << r.start << " (" << r.language
        << "), " << r.states << " states\n";
    for (const Exploration::Chapter& c : r.chapters) {
        if (c.reached || c.inScope)
            PrintChapter(r, c, out);
    }
    PrintEndings(r, out);
    PrintFindings(r, out);
    out << "explore: " << PartName(r.part) << " part " << (r.Passed() ? "passed" : "FAILED")
        << '\n';
}

std::string ExploreCommand::ToJson(const std::vector<Exploration>& results) {
    Json root;
    root["passed"] = std::all_of(results.begin(), results.end(),
                                 [](const Exploration& r) { return r.Passed(); });
    Json parts = Json::array();
    for (const Exploration& r : results) {
        Json p;
        p["part"] = PartName(r.part);
        p["language"] = r.language;
        p["start"] = r.start;
        p["passed"] = r.Passed();
        p["states"] = r.states;
        Json chapters = Json::array();
        for (const Exploration::Chapter& c : r.chapters) {
            if (!c.reached && !c.inScope)
                continue;
            Json j;
            j["id"] = c.id;
            j["reached"] = c.reached;
            j["nodes"] = c.nodeCount;
            j["unreachableNodes"] = c.unreachable;
            j["entryKarma"] = c.entryKarma;
            j["continuesTo"] = c.continuesTo;
            Json games = Json::array();
            for (const auto& m : c.minigames) games.push_back({{"tag", m.tag}, {"node", m.node}});
            j["minigames"] = games;
            j["routes"] = StatsJson(c.routes);
            chapters.push_back(j);
        }
        p["chapters"] = chapters;
        Json endings = Json::array();
        for (const Exploration::Ending& e : r.endings) {
            Json j;
            j["chapter"] = e.chapter;
            j["node"] = e.node;
            j["outcome"] = e.success ? "SUCCESS" : "FAIL";
            j["catalogued"] = e.catalogued;
            j["karma"] = e.karma;
            j["stats"] = StatsJson(e.stats);
            j["choices"] = e.exampleFound ? Json(e.example) : Json(nullptr);
            if (!e.success) {
                Json rewinds = Json::array();
                for (std::int32_t k : e.rewindsTo)
                    rewinds.push_back(k >= 0 ? Json(k) : Json("chapter start"));
                j["rewindsTo"] = rewinds;
            }
            endings.push_back(j);
        }
        p["endings"] = endings;
        p["unreachedEndings"] = FindingsJson(r.unreachedEndings);
        Json milestones = Json::array();
        for (const auto& m : r.milestones) {
            milestones.push_back({{"achievement", m.achievement},
                                  {"reveals", m.reveals},
                                  {"chapter", m.chapter},
                                  {"nodes", m.nodes},
                                  {"reached", m.reached}});
        }
        p["milestones"] = milestones;
        Json checks = Json::array();
        for (const Exploration::KarmaCheck& k : r.karmaChecks) {
            Json branches = Json::array();
            for (const auto& [karma, branch] : k.branches)
                branches.push_back({{"karma", karma}, {"leadsTo", branch}});
            checks.push_back({{"chapter", k.chapter},
                              {"node", k.node},
                              {"atEnding", k.atEnding},
                              {"branches", branches}});
        }
        p["karmaChecks"] = checks;
        p["total"] = StatsJson(r.total);
        p["errors"] = FindingsJson(r.errors);
        p["warnings"] = FindingsJson(r.warnings);
        parts.push_back(p);
    }
    root["parts"] = parts;
    return root.dump(2);
}

int ExploreCommand::Run(const ExploreOptions& options, std::ostream& out, std::ostream& err) {
    return WithContent("explore", err, [&] {
        StoryContent content(options.assets, options.language);
        if (options.trace) {
            StoryExplorer explorer(content, options.parts.front());
            std::string error;
            for (const std::string& line : explorer.Trace(options.from, *options.trace, error))
                out << line << '\n';
            if (!error.empty()) {
                err << "explore: " << error << '\n';
                return 1;
            }
            return 0;
        }
        std::vector<Exploration> results;
        for (StoryPart part : options.parts) {
            StoryExplorer explorer(content, part);
            results.push_back(explorer.Explore(options.from));
        }
        if (options.json) {
            out << ToJson(results) << '\n';
        } else {
            for (const Exploration& r : results) PrintText(r, out);
        }
        return std::all_of(results.begin(), results.end(),
                           [](const Exploration& r) { return r.Passed(); })
                   ? 0
                   : 1;
    });
}

int ExploreCommand::Main(std::span<char*> args) {
    return CommandMain("explore", USAGE, args, &Parse, [](const ExploreOptions& options) {
        return Run(options, std::cout, std::cerr);
    });
}

}  // namespace tools
