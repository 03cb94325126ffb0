#pragma once

#include <string>

namespace game {

// How the command line asks to open the story.
struct StoryLaunch {
    bool partGiven = false;
    bool bonus = false;
    std::string chapter;  // empty: the story line's own start or saved progress
};

// Empty when the story can open as `launch` asks, else why not: a chapter id that is not a plain
// file name, or one with no script to read. Checked before anything is reset, so a typo never
// costs a story line its progress.
std::string WhyLaunchFails(const StoryLaunch& launch);

// Opens the chat as `launch` asks: the given part (else the part played last, or the part of the
// given chapter) and, with a chapter, a fresh run of it from that chapter (its known karma kept)
// through GameApplication::ChapterToStartFrom. Needs the application object. The scene loads
// at the end of the current frame. False (logged, `error` set) when WhyLaunchFails says so; a
// chapter whose script is there but broken throws its ContentError before anything is reset.
bool LaunchStory(const StoryLaunch& launch, std::string* error = nullptr);

// The part a chapter id belongs to when the command line does not say.
bool IsBonusChapter(const std::string& chapter);

}  // namespace game
