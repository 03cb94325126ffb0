#pragma once

#include <cstdint>

#include "common/StringIds.h"

// The string ids and timings of the chat's controller, shared by its source files.
namespace game::QuestTexts {

inline constexpr std::int32_t kToMainMenu = 3420;
inline constexpr std::int32_t kFailToMainMenu = 3422;
inline constexpr std::int32_t kRestartFromKeyPoint = 3423;
inline constexpr std::int32_t kExitText = 3424;
inline constexpr std::int32_t kExitCaption = 3425;
inline constexpr std::int32_t kSkipWaitText = 3435;
inline constexpr std::int32_t kSkipWaitCaption = 3436;
inline constexpr float kDelayAfterChoice = 1.5f;
inline constexpr float kSavedNoticeSeconds = 1.2f;
using StringIds::kCannotLoadCaption;
inline constexpr std::int32_t kBadEnding = 3332;
inline constexpr std::int32_t kGoodEnding = 3333;
inline constexpr std::int32_t kEndingsFound = 3334;
inline constexpr std::int32_t kMissingChapterText = 3455;

}  // namespace game::QuestTexts
