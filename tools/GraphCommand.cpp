#include "GraphCommand.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string_view>

#include "CommandLine.h"
#include "common/TextExtensions.h"
#include "quest/Quest.h"
#include "story/ChapterFiles.h"
#include "story/ContentJson.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/NodeKind.h"
#include "story/StringsProject.h"

extern char** environ;

namespace tools {

namespace {

using game::Node;

// The look: one colour per kind of beat, the legend says which.
constexpr const char* FONT = "DejaVu Sans";
constexpr const char* PLAIN = "#FFFFFF";
constexpr const char* SYSTEM = "#EEEEEE";
constexpr const char* CHOICE = "#FFF3C4";
constexpr const char* WAIT = "#CFE8FF";
constexpr const char* MINIGAME = "#FFD580";
constexpr const char* KARMA = "#F3E0FF";
constexpr const char* SUCCESS = "#B8E6B8";
constexpr const char* FAIL = "#F6B3B3";
constexpr const char* CONTINUE = "#D9D2F5";
constexpr const char* KEY_POINT = "#E07000";
constexpr const char* UNREACHABLE = "#9E9E9E";

// "CRIPPLE" as "Cripple": the speakers read as names.
std::string TitleCase(std::string text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        text[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
    }
    return text;
}

// The text as a reader sees it in a box: "<br>" as a slash, other markup dropped.
std::string Plain(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 4, "<br>") == 0) {
            out += " / ";
            i += 3;
        } else if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close == std::string::npos) {
                out += text[i];
                continue;
            }
            i = close;
        } else {
            out += text[i] == '\n' ? ' ' : text[i];
        }
    }
    return out;
}

std::size_t CodePoints(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The first words, at most `limit` characters, wrapped into lines of about `width`.
std::string FirstWords(const std::string& text, std::size_t limit, std::size_t width) {
    std::istringstream words(Plain(text));
    std::string result, line;
    std::size_t total = 0;
    bool cut = false;
    for (std::string word; words >> word;) {
        const std::size_t length = CodePoints(word);
        if (total + length > limit && total > 0) {
            cut = true;
            break;
        }
        if (!line.empty() && CodePoints(line) + 1 + length > width) {
            result += (result.empty() ? "" : "\n") + line;
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        total += length + 1;
    }
    if (!line.empty())
        result += (result.empty() ? "" : "\n") + line;
    return cut ? result + " …" : result;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out;
}

std::string Id(std::int32_t node) {
    return "n" + std::to_string(node < 0 ? 0 : node) +
           (node < 0 ? "m" + std::to_string(-node) : "");
}

std::string KarmaOf(const Node* node, const game::StringsProject& strings) {
    if (!node || !game::NodeKind::Of(*node, strings).karma)
        return {};
    const std::optional<std::int32_t> parsed =
        game::ExtensionMethods::ParseInt32(node->LocalizedExtra(strings));
    if (!parsed)
        return {};
    const std::int32_t value = *parsed;
    return value > 0 ? "karma +" + std::to_string(value) : "karma " + std::to_string(value);
}

// Runs `dot` on the text without a shell; the output file is an argument of its own.
bool RunDot(const std::string& dot, const std::string& format, const std::filesystem::path& out,
            std::string& error) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        error = std::strerror(errno);
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], STDIN_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    const std::string type = "-T" + format;
    const std::string target = out.string();
    char* argv[] = {const_cast<char*>("dot"), const_cast<char*>(type.c_str()),
                    const_cast<char*>("-o"), const_cast<char*>(target.c_str()), nullptr};
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, "dot", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[0]);
    if (spawned != 0) {
        close(pipeEnds[1]);
        error = "cannot run dot (" + std::string(std::strerror(spawned)) +
                "); scripts/install-deps installs it";
        return false;
    }
    // A dot that dies early must not kill us with SIGPIPE.
    struct sigaction ignore {
    }, previous{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    std::size_t written = 0;
    while (written < dot.size()) {
        const ssize_t n = write(pipeEnds[1], dot.data() + written, dot.size() - written);
        if (n <= 0)
            break;
        written += static_cast<std::size_t>(n);
    }
    close(pipeEnds[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        error = "dot failed";
        return false;
    }
    return true;
}

}  // namespace

namespace {

// How a node's box looks: its fill, the word after its id, a line under that, and more
// attributes.
struct BoxLook {
    const char* fill = PLAIN;
    std::string speaker;
    std::string extraLine;
    std::string attributes;
};

// One chapter's map as dot, node by node: each box, then the edges that leave it.
class ChapterDot {
public:
    ChapterDot(const game::Dialogue& dialogue, const game::StringsProject& strings,
               const Exploration::Chapter* facts, StoryPart part)
        : dialogue_(dialogue), strings_(strings), facts_(facts), part_(part) {}

    std::string Write(const std::string& chapterId) {
        Header(chapterId);
        std::set<std::int32_t> drawn;
        for (const Node& node : dialogue_.Nodes) {
            if (!drawn.insert(node.ID).second)
                continue;  // a duplicate id: the game only ever finds the first
            const game::NodeKind kind = game::NodeKind::Of(node, strings_);
            Box(node, kind);
            Edges(node, kind);
        }
        Legend();
        out_ << "}\n";
        return out_.str();
    }

private:
    using Role = game::NodeKind::Role;

    void Header(const std::string& chapterId) {
        out_ << "digraph \"" << Escape(chapterId) << "\" {\n"
             << "  graph [rankdir=TB, nodesep=0.25, ranksep=0.35, fontname=\"" << FONT
             << "\", fontsize=18, labelloc=t, label=\"" << Escape(chapterId) << "\"];\n"
             << "  node [shape=box, style=\"rounded,filled\", fontname=\"" << FONT
             << "\", fontsize=10, margin=\"0.12,0.05\", fillcolor=\"" << PLAIN << "\"];\n"
             << "  edge [fontname=\"" << FONT
             << "\", fontsize=9, color=\"#555555\", arrowsize=0.6];\n";
    }

    BoxLook LookOf(const Node& node, const game::NodeKind& kind) const {
        BoxLook look;
        const bool system = game::NodeKind::IsSystemType(node.Type);
        look.speaker = system ? "system" : TitleCase(node.Type);
        look.fill = system ? SYSTEM : PLAIN;
        const std::string& tag = kind.tag;
        if (kind.role == Role::Choice) {
            look.fill = CHOICE;
            look.speaker = "choice";
            if (kind.karmaCheck && part_ == StoryPart::Bonus)
                look.speaker = "karma check";
            if (kind.keyPoint)
                look.attributes += ", color=\"" + std::string(KEY_POINT) + "\", penwidth=2.5";
            if (!tag.empty())
                look.extraLine = tag;
        } else if (kind.role == Role::Ending) {
            if (kind.ending == game::EndingTarget::Success) {
                look.fill = SUCCESS;
                look.speaker = "SUCCESS";
            } else if (kind.ending == game::EndingTarget::Fail) {
                look.fill = FAIL;
                look.speaker = "FAIL";
            } else {
                look.fill = CONTINUE;
                look.speaker = kind.endingKarmaCheck ? "karma check" : "next chapter";
            }
        } else if (kind.role == Role::Wait) {
            look.fill = WAIT;
            look.extraLine = "wait " + FormatSeconds(game::Quest::GetWaitAfter(node, strings_));
        } else if (kind.role == Role::Minigame) {
            look.fill = MINIGAME;
            look.extraLine = FirstWords(tag + " = " + node.LocalizedExtra(strings_), 60, 30);
        } else if (kind.karma) {
            look.fill = KARMA;
            look.extraLine = KarmaOf(&node, strings_);
        } else if (kind.music) {
            look.extraLine = "music " + node.LocalizedExtra(strings_);
        }
        return look;
    }

    void Box(const Node& node, const game::NodeKind& kind) {
        BoxLook look = LookOf(node, kind);
        const std::vector<std::string> phrases = node.GetPhrases(strings_);
        const std::string first =
            node.IsPlayer || phrases.empty() ? std::string() : phrases.front();
        std::string label = std::to_string(node.ID) + " · " + look.speaker;
        if (!look.extraLine.empty())
            label += "\n" + look.extraLine;
        if (!first.empty())
            label += "\n" + FirstWords(first, 60, 26);
        if (!(facts_ && facts_->reachedNodes.contains(node.ID))) {
            label += "\n(unreachable)";
            look.attributes += ", style=\"rounded,filled,dashed\", fontcolor=\"" +
                               std::string(UNREACHABLE) + "\", color=\"" + UNREACHABLE + "\"";
        }
        out_ << "  " << Id(node.ID) << " [label=\"" << Escape(label) << "\", fillcolor=\""
             << look.fill << "\"" << look.attributes << "];\n";
    }

    void Edges(const Node& node, const game::NodeKind& kind) {
        if (kind.role == Role::Choice) {
            ReplyEdges(node, kind);
        } else if (kind.role == Role::Ending) {
            if (kind.ending != game::EndingTarget::Chapter)
                return;
            if (kind.endingKarmaCheck) {
                const std::string threshold = std::to_string(rules_.KarmaThreshold);
                ToChapter(node, rules_.GoodKarmaChapter, "karma > " + threshold);
                ToChapter(node, rules_.BadKarmaChapter, "karma ≤ " + threshold);
            } else {
                ToChapter(node, kind.endingExtra, "");
            }
        } else if (!node.Messages.empty() && node.Messages.front().NextID != -1) {
            EdgeTo(node, node.Messages.front().NextID, "", "");
        }
    }

    void ReplyEdges(const Node& node, const game::NodeKind& kind) {
        const bool karmaCheck = part_ == StoryPart::Bonus && kind.karmaCheck;
        const std::string threshold = std::to_string(rules_.KarmaBonusThreshold);
        for (std::size_t k = 0; k < node.Messages.size() && k < 2; ++k) {
            const game::Message& reply = node.Messages[k];
            std::string edgeLabel;
            if (karmaCheck) {
                edgeLabel = k == 0 ? "karma ≤ " + threshold : "karma > " + threshold;
            } else {
                edgeLabel =
                    std::to_string(k + 1) + ". " + FirstWords(strings_.GetById(reply.Text), 40, 22);
                const std::string karma = KarmaOf(reply.Next, strings_);
                if (!karma.empty())
                    edgeLabel += "\n" + karma;
            }
            if (reply.NextID != -1)
                EdgeTo(node, reply.NextID, edgeLabel, "penwidth=1.4, color=\"#8A6D00\"");
        }
    }

    // An edge to a node of the chapter; a node that does not exist is drawn as missing.
    void EdgeTo(const Node& node, std::int32_t to, const std::string& edgeLabel,
                const char* style) {
        std::string target = Id(to);
        if (!dialogue_.GetNodeById(to)) {
            target = Id(to) + "_missing";
            out_ << "  " << target << " [label=\"" << Escape(std::to_string(to) + " · missing")
                 << "\", shape=octagon, fillcolor=\"" << FAIL << "\"];\n";
        }
        out_ << "  " << Id(node.ID) << " -> " << target << " [" << style
             << (edgeLabel.empty() ? "" : ", label=\"" + Escape(edgeLabel) + "\"") << "];\n";
    }

    // An edge out of the chapter, to a box of its own for the chapter it leads to.
    void ToChapter(const Node& node, const std::string& next, const std::string& edgeLabel) {
        const std::string id = "chapter_" + std::to_string(chapters_.size());
        chapters_.insert(next);
        out_ << "  " << id << " [label=\"" << Escape("→ " + next)
             << "\", shape=folder, fillcolor=\"" << CONTINUE << "\"];\n"
             << "  " << Id(node.ID) << " -> " << id
             << (edgeLabel.empty() ? "" : " [label=\"" + Escape(edgeLabel) + "\"]") << ";\n";
    }

    void Legend() {
        out_ << "  subgraph cluster_legend {\n    label=\"key\"; fontsize=11; style=rounded; "
                "color=\"#BBBBBB\";\n    node [fontsize=9, width=0, height=0];\n";
        const std::pair<const char*, const char*> legend[] = {
            {"message", PLAIN},   {"system line", SYSTEM}, {"choice", CHOICE},
            {"wait", WAIT},       {"minigame", MINIGAME},  {"karma", KARMA},
            {"SUCCESS", SUCCESS}, {"FAIL", FAIL},          {"next chapter", CONTINUE}};
        std::string previous;
        for (std::size_t i = 0; i < std::size(legend); ++i) {
            const std::string id = "legend" + std::to_string(i);
            out_ << "    " << id << " [label=\"" << legend[i].first << "\", fillcolor=\""
                 << legend[i].second << "\"];\n";
            if (!previous.empty())
                out_ << "    " << previous << " -> " << id << " [style=invis];\n";
            previous = id;
        }
        out_ << "    legendKey [label=\"key point\", color=\"" << KEY_POINT
             << "\", penwidth=2.5, fillcolor=\"" << CHOICE << "\"];\n"
             << "    legendUnreachable [label=\"unreachable\", style=\"rounded,filled,dashed\", "
                "fontcolor=\""
             << UNREACHABLE << "\", color=\"" << UNREACHABLE << "\"];\n"
             << "    " << previous << " -> legendKey -> legendUnreachable [style=invis];\n  }\n";
    }

    const game::Dialogue& dialogue_;
    const game::StringsProject& strings_;
    const Exploration::Chapter* facts_;
    StoryPart part_;
    const game::Quest rules_;
    std::ostringstream out_;
    std::set<std::string> chapters_;  // the chapters the endings lead to
};

}  // namespace

std::string GraphCommand::ToDot(const std::string& chapterId, const game::Dialogue& dialogue,
                                const game::StringsProject& strings, const Exploration& explored,
                                StoryPart part) {
    return ChapterDot(dialogue, strings, explored.FindChapter(chapterId), part).Write(chapterId);
}

bool GraphCommand::Parse(std::span<char*> args, GraphOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (!flag.starts_with("--")) {
            if (!options.chapter.empty()) {
                error = "one chapter at a time";
                return false;
            }
            options.chapter = flag;
            continue;
        }
        if (flag != "--assets" && flag != "--lang" && flag != "--format" && flag != "--out") {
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
        } else if (flag == "--lang") {
            if (!ParseLanguage(value, options.language, error))
                return false;
        } else if (flag == "--format") {
            if (value != "dot" && value != "svg" && value != "png") {
                error = "--format takes dot, svg or png";
                return false;
            }
            options.format = value;
        } else {
            options.out = value;
        }
    }
    if (options.chapter.empty()) {
        error = "which chapter?";
        return false;
    }
    return true;
}

int GraphCommand::Run(const GraphOptions& options, std::ostream& out, std::ostream& err) {
    // The id names a file in the asset folder and, by default, the output: never a path.
    if (!game::Dialogue::IsValidChapterId(options.chapter)) {
        err << "graph: \"" << options.chapter
            << "\" is not a chapter id (letters, digits, \".\", \"_\" and \"-\" only)\n";
        return 2;
    }
    return WithContent("graph", err, [&] {
        StoryContent content(options.assets, options.language);
        std::string error;
        const game::Dialogue* dialogue = content.Chapter(options.chapter, &error);
        if (!dialogue) {
            err << "graph: " << error << '\n';
            return 1;
        }
        // What is unreachable depends on the whole story line before the chapter.
        StoryPart part = StoryPart::Main;
        bool inPart = false;
        for (StoryPart p : {StoryPart::Main, StoryPart::Bonus}) {
            const auto& ids = StoryExplorer::PartChapters(p);
            if (std::find(ids.begin(), ids.end(), options.chapter) != ids.end()) {
                part = p;
                inPart = true;
            }
        }
        StoryExplorer explorer(content, part);
        const Exploration explored = explorer.Explore(inPart ? std::string() : options.chapter);
        const std::string dot =
            ToDot(options.chapter, *dialogue, content.Strings(), explored, part);
        if (options.format == "dot" && options.out.empty()) {
            out << dot;
            return 0;
        }
        const std::filesystem::path target =
            options.out.empty() ? std::filesystem::path(game::ChapterFiles::FileName(
                                      options.chapter, "." + options.format))
                                : options.out;
        if (options.format == "dot") {
            std::ofstream file(target, std::ios::binary);
            file << dot;
            if (!file) {
                err << "graph: cannot write " << target.string() << '\n';
                return 1;
            }
        } else if (!RunDot(dot, options.format, target, error)) {
            err << "graph: " << error << '\n';
            return 1;
        }
        out << "graph: wrote " << target.string() << '\n';
        return 0;
    });
}

int GraphCommand::Main(std::span<char*> args) {
    return CommandMain("graph", USAGE, args, &Parse, [](const GraphOptions& options) {
        return Run(options, std::cout, std::cerr);
    });
}

}  // namespace tools
