#include "save/GameStatusSave.h"

#include <algorithm>

#include "save/SaveJson.h"

namespace game {

// The reference points into the chapters vector, so a later call that adds a chapter may
// invalidate it; use it before calling this again.
ChapterFiguresState& GameStatusSave::GetChapter(std::string_view chapterId) {
    for (ChapterFiguresState& chapter : chapters) {
        if (chapter.VideID == chapterId)
            return chapter;
    }
    ChapterFiguresState& added = chapters.emplace_back();
    added.VideID = std::string(chapterId);
    return added;
}

void GameStatusSave::SetKarma(std::string_view chapterId, std::int32_t karma) {
    GetChapter(chapterId).Karma = karma;
}

bool GameStatusSave::AddEnding(std::string_view chapterId, std::int32_t endingId) {
    ChapterFiguresState& entry = GetChapter(chapterId);
    if (std::find(entry.FoundEndings.begin(), entry.FoundEndings.end(), endingId) !=
        entry.FoundEndings.end()) {
        return false;
    }
    entry.FoundEndings.push_back(endingId);
    return true;
}

void GameStatusSave::UpdateAchievement(std::shared_ptr<AchievementState> state) {
    if (!state)
        return;
    // Null entries are skipped. Two states whose ID is unset compare equal, so the newer one
    // replaces the older.
    auto same = std::find_if(achievements.begin(), achievements.end(),
                             [&state](const std::shared_ptr<AchievementState>& entry) {
                                 return entry && entry->ID == state->ID;
                             });
    if (same != achievements.end())
        achievements.erase(same);
    achievements.push_back(std::move(state));
}

std::string GameStatusSave::ToJsonText() const {
    return SaveJson::WriteText(*this);
}

bool GameStatusSave::DoLoad(std::string_view json) {
    // Parse into a fresh record first, so a damaged file leaves this one untouched. A null list
    // (also "Achievements": null) reads as an empty list.
    GameStatusSave parsed;
    SaveJson::ReadRecord(json, parsed);
    WasGameIsCompleted = parsed.WasGameIsCompleted;
    WasQuestStarted = parsed.WasQuestStarted;
    WasBonusChapterStarted = parsed.WasBonusChapterStarted;
    chapters = std::move(parsed.chapters);
    achievements = std::move(parsed.achievements);
    WasBonusChapterWarningShown = parsed.WasBonusChapterWarningShown;
    ShowChaptersListOnMainPlay = parsed.ShowChaptersListOnMainPlay;
    ShowChaptersListOnBonusPlay = parsed.ShowChaptersListOnBonusPlay;
    return true;
}

}  // namespace game
