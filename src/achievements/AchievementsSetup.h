#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace game {

class AchievementsSystem;

// The twelve configured achievements and the object that carries them.
class AchievementsSetup {
public:
    struct Entry {
        const char* ID;
        std::int32_t Name;
        std::int32_t Description;
        bool IsHidden;
        const char* GPGID;  // the identifier the achievement is reported under
        std::int32_t OrderNumber;
        const char* InitialState;
    };

    // In configuration order (which is also the list order).
    static const std::vector<Entry>& Entries();

    // The story nodes an achievement waits for in one chapter, to reveal or to complete it;
    // reaching any one of `Nodes` counts.
    struct Milestone {
        std::string Achievement;  // the class name, "AchievementFirstStep"
        bool Reveals;
        std::string Chapter;
        std::vector<int> Nodes;
    };

    // Every milestone of the configured achievements, in configuration order.
    static const std::vector<Milestone>& Milestones();

    // Builds the achievement system template: an inactive object named "Achievements" under
    // `parent` (a root when null) with the system and one child per achievement. It stays
    // inactive so nothing runs until the application copies it; the copy comes alive (its
    // achievements get fresh states) when it is activated.
    static AchievementsSystem* CreateTemplate(engine::GameObject* parent);
};

}  // namespace game
