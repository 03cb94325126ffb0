/*
 * Parses bonus progress into a new record, so the calling record stays unchanged.
 */
#include "save/BonusPartQuestSave.h"

namespace game {

std::unique_ptr<QuestSave> BonusPartQuestSave::LoadFromJson(std::string_view json) const {
    auto record = std::make_unique<BonusPartQuestSave>();
    ReadInto(*record, json);
    return record;
}

}  // namespace game
