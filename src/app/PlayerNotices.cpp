#include "app/PlayerNotices.h"

#include <deque>
#include <set>

#include "common/StringIds.h"
#include "engine/core/Event.h"
#include "engine/platform/Preferences.h"
#include "save/BaseSave.h"

namespace game {

namespace {

using StringIds::kCannotLoadCaption;
constexpr std::int32_t kCannotLoadText = 3451;
constexpr std::int32_t kNotSavedCaption = 3452;
constexpr std::int32_t kNotSavedText = 3453;
constexpr std::int32_t kSettingsUnreadableText = 3454;
constexpr std::int32_t kSetAsideCaption = 3456;
constexpr std::int32_t kDamagedText = 3457;
constexpr std::int32_t kStoryChangedCaption = 3458;
constexpr std::int32_t kRecordsDroppedText = 3459;
constexpr std::int32_t kSettingsNotSavedCaption = 3460;
constexpr std::int32_t kSettingsNotSavedText = 3461;
constexpr std::int32_t kPageNotOpenedCaption = 3462;
constexpr std::int32_t kNoBrowserText = 3463;
constexpr std::int32_t kSettingsDamagedText = 3464;

struct State {
    std::deque<PlayerNotices::Notice> pending;
    std::set<std::string> posted;
    engine::Subscription saves;
};

State& Notices() {
    static State state;
    return state;
}

// The kept copy, or the file itself when it could not be moved.
std::string KeptDetail(const std::filesystem::path& kept, const std::filesystem::path& file) {
    return kept.empty() ? file.string() : kept.string();
}

void OnSaveProblem(const SaveProblem& problem) {
    if (problem.kind == SaveProblem::Kind::Damaged) {
        PlayerNotices::Post(
            "damaged " + problem.file.string(),
            {kSetAsideCaption, kDamagedText, KeptDetail(problem.kept, problem.file)});
    } else if (problem.kind == SaveProblem::Kind::Unreadable) {
        PlayerNotices::Post("unreadable " + problem.file.string(),
                            {kCannotLoadCaption, kCannotLoadText,
                             problem.file.string() + " (" + problem.reason + ")"});
    } else {
        // One notice per kind of failure: a full disk says so once, not at every save.
        PlayerNotices::Post("write " + std::to_string(problem.error),
                            {kNotSavedCaption, kNotSavedText, problem.reason});
    }
}

}  // namespace

void PlayerNotices::Watch() {
    State& state = Notices();
    if (!state.saves.IsSubscribed())
        state.saves = BaseSave::OnProblem().Subscribe(&OnSaveProblem);
    engine::Preferences::SetWriteFailureObserver([](const std::string& reason) {
        Post("settings not saved", {kSettingsNotSavedCaption, kSettingsNotSavedText, reason});
    });
    if (const std::string reason = engine::Preferences::UnreadableReason(); !reason.empty()) {
        Post("unreadable settings",
             {kCannotLoadCaption, kSettingsUnreadableText,
              engine::Preferences::FilePath().string() + " (" + reason + ")"});
    }
    if (const std::filesystem::path kept = engine::Preferences::DamagedCopy(); !kept.empty())
        Post("damaged settings", {kSetAsideCaption, kSettingsDamagedText, kept.string()});
}

void PlayerNotices::RecordsDropped(const std::filesystem::path& file,
                                   const std::filesystem::path& kept) {
    Tell({kStoryChangedCaption, kRecordsDroppedText, KeptDetail(kept, file)});
}

void PlayerNotices::NoBrowser(const std::string& address) {
    Tell({kPageNotOpenedCaption, kNoBrowserText, address});
}

void PlayerNotices::Tell(Notice notice) {
    Notices().pending.push_back(std::move(notice));
}

void PlayerNotices::Post(const std::string& kind, Notice notice) {
    State& state = Notices();
    if (state.posted.insert(kind).second)
        state.pending.push_back(std::move(notice));
}

std::optional<PlayerNotices::Notice> PlayerNotices::Take() {
    State& state = Notices();
    if (state.pending.empty())
        return std::nullopt;
    Notice notice = std::move(state.pending.front());
    state.pending.pop_front();
    return notice;
}

void PlayerNotices::ResetForTests() {
    State& state = Notices();
    state.pending.clear();
    state.posted.clear();
    state.saves.Reset();
    engine::Preferences::SetWriteFailureObserver({});
}

}  // namespace game
