/*
 * Parses main-part progress into a new record, leaving the calling record unchanged.
 */
#include "save/MainPartQuestSave.h"

namespace game {

std::unique_ptr<QuestSave> MainPartQuestSave::LoadFromJson(std::string_view json) const {
    auto record = std::make_unique<MainPartQuestSave>();
    ReadInto(*record, json);
    return record;
}

}  // namespace game
