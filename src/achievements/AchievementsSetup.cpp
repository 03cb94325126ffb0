#include "achievements/AchievementsSetup.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <span>

#include "achievements/AchievementFirstStep.h"
#include "achievements/AchievementGameIsStarted.h"
#include "achievements/AchievementMyBad.h"
#include "achievements/AchievementOneStepCloser.h"
#include "achievements/AchievementOneStepFrom.h"
#include "achievements/AchievementRewardToWinners.h"
#include "achievements/AchievementTheChessMaster.h"
#include "achievements/AchievementTheExplorer.h"
#include "achievements/AchievementTheGamer.h"
#include "achievements/AchievementTheMeticulous.h"
#include "achievements/AchievementTheOperator.h"
#include "achievements/AchievementTheWinner.h"
#include "achievements/AchievementsSystem.h"
#include "achievements/MilestoneAchievement.h"
#include "engine/core/GameObject.h"

namespace game {

namespace {

// Each class is added to the template, or made on its own when only its tables are read.
struct Factory {
    Achievement* (*add)(engine::GameObject*);
    std::unique_ptr<Achievement> (*make)();
};

template <class T>
constexpr Factory Of() {
    return {[](engine::GameObject* object) -> Achievement* { return object->AddComponent<T>(); },
            []() -> std::unique_ptr<Achievement> { return std::make_unique<T>(); }};
}

// The classes in the order of Entries().
constexpr Factory kFactories[] = {
    Of<AchievementGameIsStarted>(),  Of<AchievementFirstStep>(),
    Of<AchievementOneStepCloser>(),  Of<AchievementOneStepFrom>(),
    Of<AchievementTheChessMaster>(), Of<AchievementRewardToWinners>(),
    Of<AchievementTheWinner>(),      Of<AchievementMyBad>(),
    Of<AchievementTheGamer>(),       Of<AchievementTheExplorer>(),
    Of<AchievementTheOperator>(),    Of<AchievementTheMeticulous>(),
};

void AddMilestones(std::vector<AchievementsSetup::Milestone>& out, const std::string& name,
                   bool reveals, std::span<const StoryPoint> points) {
    for (const StoryPoint& point : points) {
        auto same = [&](const AchievementsSetup::Milestone& m) {
            return m.Achievement == name && m.Reveals == reveals && m.Chapter == point.Chapter;
        };
        auto found = std::find_if(out.begin(), out.end(), same);
        if (found == out.end())
            out.push_back({name, reveals, point.Chapter, {point.Node}});
        else
            found->Nodes.push_back(point.Node);
    }
}

}  // namespace

const std::vector<AchievementsSetup::Milestone>& AchievementsSetup::Milestones() {
    static const std::vector<Milestone> milestones = [] {
        std::vector<Milestone> all;
        const auto& entries = Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::unique_ptr<Achievement> achievement = kFactories[i].make();
            const auto* milestone = dynamic_cast<const MilestoneAchievement*>(achievement.get());
            if (!milestone)
                continue;
            const std::string name = std::string("Achievement") + entries[i].ID;
            AddMilestones(all, name, true, milestone->RevealPoints());
            AddMilestones(all, name, false, milestone->CompletePoints());
        }
        return all;
    }();
    return milestones;
}

const std::vector<AchievementsSetup::Entry>& AchievementsSetup::Entries() {
    // Titles and descriptions are string ID pairs 3600..3623 in list order. The goals visible
    // from the start are the ones a player can aim for without spoilers.
    static const std::vector<Entry> entries = {
        {"GameIsStarted", 3600, 3601, true, "chatquest.achievement.game_is_started", 1, ""},
        {"FirstStep", 3602, 3603, true, "chatquest.achievement.first_step", 2, ""},
        {"OneStepCloser", 3604, 3605, true, "chatquest.achievement.one_step_closer", 3, ""},
        {"OneStepFrom", 3606, 3607, true, "chatquest.achievement.one_step_from", 4, ""},
        {"TheChessMaster", 3608, 3609, true, "chatquest.achievement.the_chess_master", 5, ""},
        {"RewardToWinners", 3610, 3611, true, "chatquest.achievement.reward_to_winners", 6, ""},
        {"TheWinner", 3612, 3613, false, "chatquest.achievement.the_winner", 7, ""},
        {"MyBad", 3614, 3615, true, "chatquest.achievement.my_bad", 8, ""},
        {"TheGamer", 3616, 3617, false, "chatquest.achievement.the_gamer", 9, ""},
        {"TheExplorer", 3618, 3619, false, "chatquest.achievement.the_explorer", 10, "0"},
        {"TheOperator", 3620, 3621, true, "chatquest.achievement.the_operator", 11, ""},
        {"TheMeticulous", 3622, 3623, true, "chatquest.achievement.the_meticulous", 12, "0"},
    };
    return entries;
}

AchievementsSystem* AchievementsSetup::CreateTemplate(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("Achievements", parent);
    // Inactive before anything is added, so the system gathers its achievements only when a
    // copy is made, with every child in place.
    root->SetActive(false);
    auto* system = root->AddComponent<AchievementsSystem>();
    const auto& entries = Entries();
    static_assert(std::size(kFactories) == 12);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        engine::GameObject* child = engine::GameObject::Create(entry.ID, root);
        Achievement* achievement = kFactories[i].add(child);
        achievement->ID = entry.ID;
        achievement->Name = entry.Name;
        achievement->Description = entry.Description;
        achievement->IsHidden = entry.IsHidden;
        achievement->Count = 1;
        achievement->GPGID = entry.GPGID;
        achievement->InitialState = entry.InitialState;
        achievement->Icon = std::string("achievements/") + entry.ID;
        achievement->OrderNumber = entry.OrderNumber;
    }
    return system;
}

}  // namespace game
