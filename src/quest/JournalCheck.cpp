#include "quest/JournalCheck.h"

#include "common/TextExtensions.h"
#include "story/Dialogue.h"
#include "story/Node.h"
#include "story/NodeKind.h"
#include "story/StringsProject.h"

namespace game {

const char* JournalCheck::KindName(MessageType type) {
    switch (type) {
        case MessageType::Npc:
            return "a character's message";
        case MessageType::Choice:
            return "a choice";
        case MessageType::System:
            return "a system line, wait or ending";
        case MessageType::Minigame:
            return "a minigame";
    }
    return "?";
}

bool JournalCheck::Silent(const Node& node) const {
    if (!bonus || !node.IsPlayer)
        return false;
    return NodeKind::Of(node, strings).karmaCheck;
}

std::string JournalCheck::KindProblem(const Node& node, const MessageState& record) const {
    const NodeKind kind = NodeKind::Of(node, strings);
    using Role = NodeKind::Role;
    const bool wait = kind.role == Role::Wait;
    const bool minigame = kind.role == Role::Minigame;
    // An ending read without resolving a karma check: that one leads to a chapter.
    const bool gameEnd = kind.role == Role::Ending && kind.ending != EndingTarget::Chapter;
    const std::string outcome = kind.ending == EndingTarget::Success ? "SUCCESS" : "FAIL";
    const bool systemLine = kind.role == Role::SystemLine;
    const bool message = kind.role == Role::Line;
    bool fits = false;
    switch (record.Type) {
        case MessageType::Npc:
            fits = message;
            break;
        case MessageType::Choice:
            fits = node.IsPlayer && !Silent(node) && (record.Choice == 0 || record.Choice == 1);
            break;
        case MessageType::System:
            fits = systemLine || wait || gameEnd;
            break;
        case MessageType::Minigame:
            fits = minigame;
            break;
    }
    if (fits)
        return {};
    const std::string now = node.IsPlayer ? "a choice"
                            : node.IsEnd
                                ? (gameEnd ? "a " + outcome + " ending" : "a chapter's end")
                            : wait       ? "a wait"
                            : minigame   ? "a minigame"
                            : systemLine ? "a system line"
                                         : "a character's message";
    return std::string("the journal has ") + KindName(record.Type) + " at node " +
           std::to_string(node.ID) + ", which is now " + now;
}

std::set<std::int32_t> JournalCheck::Following(const Dialogue& dialogue, const Node* from,
                                               const MessageState* record) const {
    std::vector<std::int32_t> pending;
    if (!from) {
        if (dialogue.Start)
            pending.push_back(dialogue.Start->ID);
    } else if (record && record->Type == MessageType::Choice) {
        if (record->Choice >= 0 && static_cast<std::size_t>(record->Choice) < from->Messages.size())
            pending.push_back(from->Messages[static_cast<std::size_t>(record->Choice)].NextID);
    } else if (!from->Messages.empty()) {
        pending.push_back(from->Messages.front().NextID);
    }
    std::set<std::int32_t> reached;
    while (!pending.empty()) {
        const std::int32_t id = pending.back();
        pending.pop_back();
        const Node* node = dialogue.GetNodeById(id);
        if (!node || !reached.insert(id).second)
            continue;
        if (Silent(*node)) {
            for (const Message& m : node->Messages) pending.push_back(m.NextID);
        }
    }
    return reached;
}

std::size_t JournalCheck::FirstMismatch(const Dialogue& dialogue,
                                        const std::vector<MessageState>& journal,
                                        std::string* why) const {
    const Node* previous = nullptr;
    const MessageState* previousRecord = nullptr;
    for (std::size_t r = 0; r < journal.size(); ++r) {
        const MessageState& record = journal[r];
        const Node* node = dialogue.GetNodeById(record.ID);
        std::string problem;
        if (!node) {
            problem = "node " + std::to_string(record.ID) + " is no longer in the chapter";
        } else {
            problem = KindProblem(*node, record);
            const bool follows = node == previous ||
                                 Following(dialogue, previous, previousRecord).contains(node->ID);
            if (problem.empty() && !follows) {
                problem = r == 0 ? "the journal starts at node " + std::to_string(node->ID) +
                                       ", which the chapter does not start with"
                                 : "the journal goes from node " + std::to_string(previous->ID) +
                                       " to node " + std::to_string(node->ID) +
                                       ", which the chapter no longer links";
            }
        }
        if (!problem.empty()) {
            if (why)
                *why = problem;
            return r;
        }
        previous = node;
        previousRecord = &record;
    }
    return journal.size();
}

}  // namespace game
