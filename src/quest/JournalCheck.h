#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "save/QuestSave.h"

namespace game {

class Dialogue;
class StringsProject;
struct Node;

// How a saved journal stands against the current content: whether each record's node is still
// there as the same kind of node, and still follows the record before it. The chat's resume and
// the story tool's saves check ask the same questions.
class JournalCheck {
public:
    // `bonus`: the journal is of the bonus part, whose karma checks leave no record.
    JournalCheck(const StringsProject& table, bool bonusPart) : strings(table), bonus(bonusPart) {}

    // Nodes the quest passes without a record.
    bool Silent(const Node& node) const;
    // Empty when `record` still fits `node`; else why not ("the journal has a choice at node 5,
    // which is now a character's message").
    std::string KindProblem(const Node& node, const MessageState& record) const;
    // The node ids a record leads to, through the nodes that leave no record; from the chapter's
    // start when `from` is null.
    std::set<std::int32_t> Following(const Dialogue& dialogue, const Node* from,
                                     const MessageState* record) const;
    // The index of the first record of `journal` whose node is gone, changed kind or no longer
    // follows the one before; journal.size() when every record fits. `why` says what is wrong.
    std::size_t FirstMismatch(const Dialogue& dialogue, const std::vector<MessageState>& journal,
                              std::string* why = nullptr) const;

    // "a character's message", "a choice", ...
    static const char* KindName(MessageType type);

private:
    const StringsProject& strings;
    bool bonus;
};

}  // namespace game
