#include "achievements/AchievementTheGamer.h"

#include <algorithm>
#include <vector>

namespace game {

namespace {

std::vector<std::string> Entries(const std::string& list) {
    std::vector<std::string> entries;
    std::size_t begin = 0;
    while (begin < list.size()) {
        std::size_t end = list.find(';', begin);
        if (end == std::string::npos) {
            end = list.size();
        }
        if (end > begin) {
            entries.push_back(list.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return entries;
}

}  // namespace

void AchievementTheGamer::OnMinigameCompleted(const std::string& name, int id, bool skipped) {
    if (!State.value) {
        return;
    }
    const std::string key = name + "-" + std::to_string(id);
    std::string list = State.value->CustomState.value_or("");
    std::vector<std::string> entries = Entries(list);
    // Whole entries are compared, so M.WORD-12 is not taken for M.WORD-123.
    if (!skipped && std::find(entries.begin(), entries.end(), key) == entries.end()) {
        if (!list.empty() && list.back() != ';') {
            list += ';';  // a hand-edited list missing its last separator
        }
        State.value->CustomState = list + key + ";";
        entries.push_back(key);
        OnStateUpdated();
    }
    // At least, not exactly: a list that somehow grew past the goal must still complete.
    if (static_cast<int>(entries.size()) >= GAMES) {
        Complete();
    }
}

std::optional<std::pair<int, int>> AchievementTheGamer::Progress() const {
    if (!State.value)
        return std::nullopt;
    const int solved = static_cast<int>(Entries(State.value->CustomState.value_or("")).size());
    return std::pair{std::min(solved, GAMES), GAMES};
}

}  // namespace game
