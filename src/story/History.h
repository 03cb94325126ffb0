#pragma once

#include <optional>
#include <vector>

#include "story/HistoryMessage.h"

namespace game {

// The stack of played nodes from which the chat is rebuilt on resume; the top is the most recent.
class History {
public:
    void Push(const Node* node, const MessageState& state) { entries.push_back({state, node, {}}); }
    // Marks that the entries pushed next are those of `chapter`.
    void PushChapterStart(const std::string& chapter) { entries.push_back({{}, nullptr, chapter}); }
    // The top entry, removed; none when empty.
    std::optional<HistoryMessage> Pop() {
        if (entries.empty())
            return std::nullopt;
        HistoryMessage top = std::move(entries.back());
        entries.pop_back();
        return top;
    }
    void Clear() { entries.clear(); }
    bool IsEmpty() const { return entries.empty(); }
    std::size_t Count() const { return entries.size(); }

private:
    std::vector<HistoryMessage> entries;
};

}  // namespace game
