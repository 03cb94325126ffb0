#include "app/StoryLaunch.h"

#include "achievements/StoryChapters.h"
#include "app/GameApplication.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "save/GameStatusSave.h"
#include "story/ChapterFiles.h"
#include "story/Dialogue.h"

namespace game {

bool IsBonusChapter(const std::string& chapter) {
    for (const std::string& id : StoryChapters::BonusPart()) {
        if (id == chapter)
            return true;
    }
    return false;
}

std::string WhyLaunchFails(const StoryLaunch& launch) {
    if (launch.chapter.empty())
        return {};
    if (!Dialogue::IsValidChapterId(launch.chapter)) {
        return "no chapter can be named \"" + launch.chapter +
               "\": a chapter id is a plain file name";
    }
    const std::string file = ChapterFiles::FileName(launch.chapter);
    const engine::FileRead read = engine::Files::Read(engine::Files::AssetPath(file));
    if (!read.text) {
        return "no chapter \"" + launch.chapter + "\" can be opened: " + file + ": " +
               read.Reason() + " in the asset folder " + engine::Files::AssetsDir().string();
    }
    return {};
}

bool LaunchStory(const StoryLaunch& launch, std::string* error) {
    if (const std::string why = WhyLaunchFails(launch); !why.empty()) {
        engine::Log::Error(why);
        if (error)
            *error = why;
        return false;
    }
    if (!launch.chapter.empty()) {
        // A chapter that is there but broken is shown on the error screen (ContentError), still
        // before its story line is reset.
        Dialogue::Load(launch.chapter);
    }
    bool bonus = GameApplication::WasBonusChapterStarted();
    if (launch.partGiven) {
        bonus = launch.bonus;
    } else if (!launch.chapter.empty()) {
        bonus = IsBonusChapter(launch.chapter);
    }
    if (!launch.chapter.empty()) {
        // A picked chapter is a fresh run of its part, as from the chapter list.
        if (bonus) {
            GameApplication::ResetBonusPartProgress();
        } else {
            GameApplication::ResetMainPartProgress();
        }
        const ChapterFiguresState* known = GameApplication::GetChapterState(launch.chapter);
        ChapterFiguresState start;
        start.VideID = launch.chapter;
        start.Karma = known ? known->Karma : 0;
        GameApplication::ChapterToStartFrom = start;
    }
    GameApplication::StartGame(bonus);
    return true;
}

}  // namespace game
