#include "story/ChapterFiles.h"

#include <algorithm>

namespace game::ChapterFiles {

namespace {

constexpr std::string_view kSection = ".Part";

bool IsNumber(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string FileName(std::string_view chapterId, std::string_view extension) {
    const std::size_t section = chapterId.rfind(kSection);
    if (section != std::string_view::npos && section > 0 &&
        IsNumber(chapterId.substr(section + kSection.size()))) {
        return std::string(chapterId.substr(0, section)) + "." +
               std::string(chapterId.substr(section + kSection.size())) + std::string(extension);
    }
    return std::string(chapterId) + std::string(extension);
}

std::string IdOf(std::string_view fileStem) {
    const std::size_t dot = fileStem.rfind('.');
    if (dot != std::string_view::npos && dot > 0 && IsNumber(fileStem.substr(dot + 1))) {
        return std::string(fileStem.substr(0, dot)) + std::string(kSection) +
               std::string(fileStem.substr(dot + 1));
    }
    return std::string(fileStem);
}

}  // namespace game::ChapterFiles
