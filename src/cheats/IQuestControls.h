#pragma once

#include <cstdint>

namespace game {

class Dialogue;
class NodeTraveller;
class QuestSave;
class Settings;

// What the developer panel asks of the chat scene: where the story stands and the jumps.
class IQuestControls {
public:
    virtual void MoveToNode(std::int32_t id) = 0;
    // The next message comes at once, a running wait included.
    virtual void MoveToNextMessage() = 0;
    virtual void ApplySettings(const Settings& settings) = 0;
    // The chapter script being played, its cursor and the progress record; each may be none.
    virtual const Dialogue* GetDialogue() const = 0;
    virtual NodeTraveller* GetNodeData() const = 0;
    virtual QuestSave* GetGameSave() const = 0;

protected:
    ~IQuestControls() = default;
};

}  // namespace game
