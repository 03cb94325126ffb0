#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "save/BaseSave.h"

namespace game {

// The figures of one chapter: its karma when last entered and the endings found in it.
struct ChapterFiguresState {
    std::string VideID;
    std::int32_t Karma = 0;
    std::vector<std::int32_t> FoundEndings;

    bool operator==(const ChapterFiguresState&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("VideID", self.VideID);
        visit("Karma", self.Karma);
        visit("FoundEndings", self.FoundEndings);
    }
};

// The saved state of one achievement. The achievement and the game status share one object, so
// changes an achievement makes reach the file with the next save.
struct AchievementState {
    std::optional<std::string> ID;
    bool Revealed = false;
    bool Completed = false;
    std::optional<std::string> CustomState;
    std::int32_t Count = 0;

    bool operator==(const AchievementState&) const = default;

    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("ID", self.ID);
        visit("Revealed", self.Revealed);
        visit("Completed", self.Completed);
        visit("CustomState", self.CustomState);
        visit("Count", self.Count);
    }
};

// The game-wide record that outlives every story run (the file "Game"). None of the operations
// saves; the caller does.
class GameStatusSave : public BaseSave {
public:
    bool WasGameIsCompleted = false;
    bool WasQuestStarted = false;
    bool WasBonusChapterStarted = false;
    bool WasBonusChapterWarningShown = false;
    bool ShowChaptersListOnMainPlay = false;
    bool ShowChaptersListOnBonusPlay = false;

    // Read-only from outside; filled by the operations below and by loading.
    const std::vector<ChapterFiguresState>& Chapters() const { return chapters; }
    const std::vector<std::shared_ptr<AchievementState>>& Achievements() const {
        return achievements;
    }

    void SetKarma(std::string_view chapterId, std::int32_t karma);
    // True when the ending was new for the chapter.
    bool AddEnding(std::string_view chapterId, std::int32_t endingId);
    // Keeps `state` itself (not a copy), moved to the end of the list.
    void UpdateAchievement(std::shared_ptr<AchievementState> state);

    // The game-wide status is never reset.
    void ResetProgress() override {}

    // Record mapping, shared by the writer and the reader (save/SaveJson.h).
    template <class Self, class Visitor>
    static void VisitFields(Self& self, Visitor&& visit) {
        visit("WasGameIsCompleted", self.WasGameIsCompleted);
        visit("WasQuestStarted", self.WasQuestStarted);
        visit("WasBonusChapterStarted", self.WasBonusChapterStarted);
        visit("WasBonusChapterWarningShown", self.WasBonusChapterWarningShown);
        visit("ShowChaptersListOnMainPlay", self.ShowChaptersListOnMainPlay);
        visit("ShowChaptersListOnBonusPlay", self.ShowChaptersListOnBonusPlay);
        visit("Chapters", self.chapters);
        visit("Achievements", self.achievements);
    }

protected:
    bool DoLoad(std::string_view json) override;
    std::string GetSaveFileName() const override { return "Game"; }
    std::string ToJsonText() const override;

private:
    ChapterFiguresState& GetChapter(std::string_view chapterId);

    std::vector<ChapterFiguresState> chapters;
    std::vector<std::shared_ptr<AchievementState>> achievements;
};

}  // namespace game
