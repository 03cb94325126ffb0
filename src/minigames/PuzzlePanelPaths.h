#pragma once

// The parts every puzzle panel has, as the panel builders name them and the puzzles find them.
namespace game::PuzzlePanelPaths {

inline constexpr const char* kHeader = "Header";
inline constexpr const char* kSkipButton = "SkipButton";
inline constexpr const char* kHeaderSkipButton = "Header/SkipButton";
inline constexpr const char* kTemplates = "Templates";
// The row of keyword slots: the slots are the children of its container.
inline constexpr const char* kKeyword = "Keyword";
inline constexpr const char* kContainer = "Container";
inline constexpr const char* kKeywordContainer = "Keyword/Container";

}  // namespace game::PuzzlePanelPaths
