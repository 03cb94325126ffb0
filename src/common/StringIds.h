#pragma once

#include <cstdint>

// The interface strings of the table that more than one part of the game shows. An id that one
// module alone uses stays beside its use; one used in two places is named here, once.
namespace game::StringIds {

inline constexpr std::int32_t kClose = 3302;
inline constexpr std::int32_t kOffline = 3304;
inline constexpr std::int32_t kSkip = 3305;
inline constexpr std::int32_t kCannotLoadCaption = 3450;
inline constexpr std::int32_t kSettings = 3805;

}  // namespace game::StringIds
