#include "story/ChapterTextBuilder.h"

#include <algorithm>
#include <map>

#include "story/ChapterTextSyntax.h"

namespace game::chapter_text {

namespace {

// A chapter's strings take ids from a block of a thousand; the story's blocks start here.
constexpr std::int32_t BLOCK = 1000;
constexpr std::int32_t FIRST_STORY_BLOCK = 10000;

}  // namespace

Builder::Builder(WrittenChapter& written, const ChapterScript* before, const StringTable& strings,
                 Diagnostics& found, ChapterText::Result& built)
    : chapter(written), previous(before), table(strings), diagnostics(found), result(built) {}

void Builder::Build() {
    GiveNodeIds();
    PlanStringIds();

    ChapterScript& script = result.script;
    script.Name = *chapter.name;
    script.StartID = *chapter.nodes.front().id;
    if (chapter.start) {
        if (const auto id =
                Resolve(chapter.start->tok, {chapter.start->line, chapter.start->tok.column})) {
            script.StartID = *id;
        }
    }
    const std::unordered_map<std::size_t, const Reply*> karmaFrom = KarmaFromReplies();
    std::size_t nextIndex = 0;
    for (std::size_t n = 0; n < chapter.nodes.size(); ++n) {
        script.Nodes.push_back(BuildNode(n, karmaFrom, nextIndex));
    }
}

// Node ids: those written are kept; the others follow the highest id the chapter has ever had,
// so that an old save never finds a new node under an old id.
void Builder::GiveNodeIds() {
    std::vector<WrittenNode>& nodes = chapter.nodes;
    std::map<std::int32_t, std::size_t> written;
    std::int32_t highest = 0;
    if (previous) {
        for (const ChapterScript::Node& node : previous->Nodes)
            highest = std::max(highest, node.ID);
    }
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (!nodes[n].id) {
            continue;
        }
        if (const auto [it, fresh] = written.emplace(*nodes[n].id, n); !fresh) {
            diagnostics.Error(nodes[n].at, "node #" + std::to_string(*nodes[n].id) +
                                               " is defined twice (first at line " +
                                               std::to_string(nodes[it->second].at.line + 1) + ")");
        }
        highest = std::max(highest, *nodes[n].id);
    }
    for (WrittenNode& node : nodes) {
        if (!node.id) {
            node.id = ++highest;
            result.stamps.push_back(
                {node.idAt.line, node.idAt.column, " #" + std::to_string(*node.id)});
        }
    }
}

// Karma written on a reply belongs to the node the reply leads to.
std::unordered_map<std::size_t, const Reply*> Builder::KarmaFromReplies() {
    std::unordered_map<std::size_t, const Reply*> karmaFrom;
    for (const WrittenNode& node : chapter.nodes) {
        for (const Reply& reply : node.replies) {
            if (!reply.karma || !reply.target) {
                continue;
            }
            const auto it = chapter.labels.find(reply.target->text);
            if (reply.target->quoted || it == chapter.labels.end()) {
                diagnostics.Error(
                    {reply.text.at.line, reply.karma->column},
                    "karma on a reply needs a labelled node of this chapter to sit on");
                continue;
            }
            const WrittenNode& target = chapter.nodes[it->second];
            if (target.tag || target.isEnd || karmaFrom.contains(it->second)) {
                diagnostics.Error(
                    {reply.text.at.line, reply.karma->column},
                    "the node \"" + target.label + "\" already has a tag; give the karma there");
                continue;
            }
            karmaFrom.emplace(it->second, &reply);
        }
    }
    return karmaFrom;
}

ChapterScript::Node Builder::BuildNode(
    std::size_t n, const std::unordered_map<std::size_t, const Reply*>& karmaFrom,
    std::size_t& nextIndex) {
    const WrittenNode& node = chapter.nodes[n];
    ChapterScript::Node out;
    out.ID = *node.id;
    out.NodeType = node.speaker;
    out.Tag = node.tag.value_or("");
    out.Extra = node.extra.value_or("");
    if (const auto it = karmaFrom.find(n); it != karmaFrom.end()) {
        out.Tag = std::string(NodeKind::Spelling(TagWord::Karma));
        out.Extra = it->second->karma->text;
    }
    out.IsEnd = node.isEnd;
    out.IsPlayer = !node.replies.empty();
    if (node.extraLanguages) {
        out.Extra = Ref(*node.extraText.sid);
    }
    if (out.IsPlayer) {
        for (const Reply& reply : node.replies) {
            ChapterScript::Text text;
            text.Text = TextOf(reply.text, "a reply");
            if (reply.target) {
                if (const auto id =
                        Resolve(*reply.target, {reply.text.at.line, reply.target->column})) {
                    text.Next = *id;
                }
            }
            out.Texts.push_back(std::move(text));
        }
        return out;
    }
    ChapterScript::Text text;
    text.Text = TextOf(node.text, "a bubble");
    if (node.next) {
        if (const auto id = Resolve(*node.next, chapter.nextAt[nextIndex])) {
            text.Next = *id;
        }
        ++nextIndex;
    } else if (!node.isEnd && n + 1 < chapter.nodes.size()) {
        text.Next = *chapter.nodes[n + 1].id;
    }
    out.Texts.push_back(std::move(text));
    return out;
}

std::optional<std::int32_t> Builder::Resolve(const Tok& target, Place at) {
    if (!target.quoted && target.text == "none") {
        return NONE;
    }
    if (!target.quoted && target.text.starts_with("#")) {
        if (const auto id = ParseInt(std::string_view(target.text).substr(1))) {
            return id;
        }
        diagnostics.Error(at, "expected a node id: #NUMBER");
        return std::nullopt;
    }
    const auto it = chapter.labels.find(target.text);
    if (it == chapter.labels.end()) {
        std::string message = "no label \"" + target.text + "\"";
        if (const std::string near = Nearest(target.text); !near.empty()) {
            message += " (did you mean \"" + near + "\"?)";
        }
        diagnostics.Error(at, message);
        return std::nullopt;
    }
    return *chapter.nodes[it->second].id;
}

// The label closest to a misspelt one, by edit distance, if any is close.
std::string Builder::Nearest(const std::string& word) const {
    std::string best;
    std::size_t bestDistance = 3;
    for (const auto& [label, index] : chapter.labels) {
        (void)index;
        std::vector<std::size_t> row(label.size() + 1);
        for (std::size_t j = 0; j <= label.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= word.size(); ++i) {
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= label.size(); ++j) {
                const std::size_t up = row[j];
                row[j] = std::min(
                    {row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == label[j - 1] ? 0 : 1)});
                diagonal = up;
            }
        }
        if (row[label.size()] < bestDistance) {
            bestDistance = row[label.size()];
            best = label;
        }
    }
    return best;
}

// The stored text of a written text, its string id given out already.
std::string Builder::TextOf(const WrittenText& text, const char* what) {
    if (text.literal) {
        if (text.ru || text.en || text.sid) {
            diagnostics.Error(text.languagesAt, std::string(what) +
                                                    " has a plain text and a string; give one "
                                                    "of them");
        }
        return *text.literal;
    }
    if (!text.sid) {
        diagnostics.Error(text.at, std::string(what) + " needs its text: ru: and en: lines");
        return "";
    }
    return Ref(*text.sid);
}

// Every text written with languages and without an id takes the id its node's text had
// before, or a free one in the chapter's block of the table.
void Builder::PlanStringIds() {
    std::vector<WrittenText*> texts;
    std::vector<std::string> previousText;  // what the same place held before
    CollectTexts(texts, previousText);
    CheckGivenIds(texts);
    if (GiveStringIds(texts, previousText)) {
        CollectStrings(texts);
    }
}

void Builder::CollectTexts(std::vector<WrittenText*>& texts,
                           std::vector<std::string>& previousText) {
    std::unordered_map<std::int32_t, const ChapterScript::Node*> before;
    if (previous) {
        for (const ChapterScript::Node& node : previous->Nodes) before.emplace(node.ID, &node);
    }
    for (WrittenNode& node : chapter.nodes) {
        const ChapterScript::Node* old = before.contains(*node.id) ? before.at(*node.id) : nullptr;
        auto was = [&](std::size_t slot) -> std::string {
            if (!old || slot >= old->Texts.size()) {
                return "";
            }
            return old->Texts[slot].Text;
        };
        if (node.replies.empty()) {
            texts.push_back(&node.text);
            previousText.push_back(old && !old->IsPlayer ? was(0) : "");
        }
        for (std::size_t r = 0; r < node.replies.size(); ++r) {
            texts.push_back(&node.replies[r].text);
            previousText.push_back(old && old->IsPlayer ? was(r) : "");
        }
        if (node.extraLanguages) {
            if (node.extra) {
                if (const auto sid = StringRef(*node.extra)) {
                    node.extraText.sid = sid;
                } else {
                    diagnostics.Error(node.extraText.at,
                                      "the extra value \"" + *node.extra +
                                          "\" is a plain text; write it as ^ID to give it "
                                          "languages");
                }
            }
            node.extraText.stampAt = node.extraStampAt;
            node.extraText.stampPrefix = node.extraStampNeedsKeyword ? " extra " : " ";
            texts.push_back(&node.extraText);
            previousText.push_back(old ? old->Extra : "");
        } else if (node.extra && StringRef(*node.extra)) {
            claimed.insert(*StringRef(*node.extra));
        }
    }
}

// The ids written in the text are claimed; each may be given its languages once.
void Builder::CheckGivenIds(const std::vector<WrittenText*>& texts) {
    std::map<std::int32_t, Place> given;
    for (const WrittenText* text : texts) {
        if (!text->sid) {
            continue;
        }
        claimed.insert(*text->sid);
        if (!text->ru && !text->en) {
            if (!table.Contains(*text->sid)) {
                diagnostics.Warning(text->at, "string " + Ref(*text->sid) + " is not in the table");
            }
            continue;
        }
        if (const auto [it, fresh] = given.emplace(*text->sid, text->languagesAt); !fresh) {
            diagnostics.Error(text->languagesAt, "string " + Ref(*text->sid) +
                                                     " is given its texts twice (first at line " +
                                                     std::to_string(it->second.line + 1) + ")");
        }
    }
}

// False when the chapter's block has no room left for a new string.
bool Builder::GiveStringIds(const std::vector<WrittenText*>& texts,
                            const std::vector<std::string>& previousText) {
    // Reuse first, so that a fresh id never takes one that an unchanged place still holds.
    std::vector<std::size_t> fresh;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        WrittenText& text = *texts[i];
        if (text.sid || text.literal || (!text.ru && !text.en)) {
            continue;
        }
        if (const auto old = StringRef(previousText[i]); old && !claimed.contains(*old)) {
            text.sid = old;
            claimed.insert(*old);
            Stamp(text);
        } else {
            fresh.push_back(i);
        }
    }
    if (fresh.empty()) {
        return true;
    }
    const std::optional<std::int32_t> block = Block();
    std::int32_t candidate = block.value_or(0);
    for (std::size_t i : fresh) {
        WrittenText& text = *texts[i];
        while (candidate < *block + BLOCK &&
               (table.Contains(candidate) || claimed.contains(candidate))) {
            ++candidate;
        }
        if (candidate >= *block + BLOCK) {
            diagnostics.Error(text.languagesAt,
                              "the chapter's block of string ids (" + std::to_string(*block) + "–" +
                                  std::to_string(*block + BLOCK - 1) + ") is full");
            return false;
        }
        text.sid = candidate;
        claimed.insert(candidate);
        ++result.newStrings;
        Stamp(text);
    }
    return true;
}

// The entries the text sets; a language left out keeps the table's.
void Builder::CollectStrings(const std::vector<WrittenText*>& texts) {
    for (const WrittenText* text : texts) {
        if (!text->sid || (!text->ru && !text->en)) {
            continue;
        }
        const StringTable::Entry* old = table.Find(*text->sid);
        StringTable::Entry entry{*text->sid, text->ru.value_or(old ? old->RU : ""),
                                 text->en.value_or(old ? old->EN : "")};
        if (!text->ru || !text->en) {
            diagnostics.Warning(text->languagesAt,
                                std::string("string ") + Ref(*text->sid) + " has no " +
                                    (text->ru ? "English" : "Russian") + " text" +
                                    (old ? "; the table's is kept" : ""));
        }
        result.strings.push_back(std::move(entry));
    }
}

void Builder::Stamp(const WrittenText& text) {
    result.stamps.push_back(
        {text.stampAt.line, text.stampAt.column, text.stampPrefix + Ref(*text.sid)});
}

// The thousand ids of the chapter: the block of the ids it uses, or the first unused one.
std::optional<std::int32_t> Builder::Block() const {
    std::optional<std::int32_t> lowest;
    for (std::int32_t id : claimed) {
        if (id >= FIRST_STORY_BLOCK && (!lowest || id < *lowest)) {
            lowest = id;
        }
    }
    if (previous) {
        for (const ChapterScript::Node& node : previous->Nodes) {
            for (const ChapterScript::Text& text : node.Texts) {
                if (const auto id = StringRef(text.Text);
                    id && *id >= FIRST_STORY_BLOCK && (!lowest || *id < *lowest)) {
                    lowest = id;
                }
            }
        }
    }
    if (lowest) {
        return *lowest / BLOCK * BLOCK;
    }
    std::set<std::int32_t> used;
    for (const StringTable::Entry& entry : table.Entries()) {
        if (entry.ID >= FIRST_STORY_BLOCK) {
            used.insert(entry.ID / BLOCK);
        }
    }
    std::int32_t block = FIRST_STORY_BLOCK / BLOCK;
    while (used.contains(block)) ++block;
    return block * BLOCK;
}

}  // namespace game::chapter_text
