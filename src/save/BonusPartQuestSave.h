#pragma once

#include "save/QuestSave.h"

namespace game {

// The bonus part's progress, in the file "Bonus".
class BonusPartQuestSave : public QuestSave {
protected:
    std::string GetSaveFileName() const override { return "Bonus"; }
    std::unique_ptr<QuestSave> LoadFromJson(std::string_view json) const override;
};

}  // namespace game
