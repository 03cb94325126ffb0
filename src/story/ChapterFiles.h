#pragma once

#include <string>
#include <string_view>

namespace game::ChapterFiles {

// A chapter's file in the asset folder is named by its id, with a numbered section written as
// its plain number: the chapter "Chapter2.Part1" is kept in "Chapter2.1.json" and its text in
// "Chapter2.1.chapter". Ids never end in a plain number, so each file holds one chapter.
std::string FileName(std::string_view chapterId, std::string_view extension = ".json");

// The id of the chapter a file holds, from the file's name without its extension.
std::string IdOf(std::string_view fileStem);

}  // namespace game::ChapterFiles
