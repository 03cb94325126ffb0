#pragma once

#include "save/QuestSave.h"

namespace game {

// The main part's progress, in the file "Quest".
class MainPartQuestSave : public QuestSave {
protected:
    std::string GetSaveFileName() const override { return "Quest"; }
    std::unique_ptr<QuestSave> LoadFromJson(std::string_view json) const override;
};

}  // namespace game
