/*
 * Gives each test a reset runtime and its own achievement system, and logs what that system raises
 * in `events`, in order of arrival. A test may call MakeSystem() again to start over with fresh
 * progress and an empty log.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "achievements/AchievementsSetup.h"
#include "achievements/AchievementsSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace achievementstest {

// A live achievement system copied from the configured template, with every notification
// recorded as "<event>:<achievement id>".
class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Runtime::ResetForTests();
        MakeSystem();
    }
    void TearDown() override {
        // Dropped before the reset, while the system they refer to is still in place.
        subscriptions.clear();
        engine::Runtime::ResetForTests();
    }

    void MakeSystem() {
        // On a repeated call this detaches the log from the earlier system, so only the new copy
        // writes to it.
        subscriptions.clear();
        events.clear();
        engine::GameObject* templ = game::AchievementsSetup::CreateTemplate(nullptr)->gameObject();
        // The template is kept inactive; its copy comes alive when activated, as at start-up.
        engine::GameObject* copy = engine::Instantiate(templ, nullptr);
        copy->SetActive(true);
        system = copy->GetComponent<game::AchievementsSystem>();
        // A fatal failure leaves this function, so the subscriptions below never go through a null
        // system.
        ASSERT_NE(system, nullptr);
        // Builds one handler for each kind of event; an achievement without an ID is logged with
        // "?".
        auto record = [this](const char* kind) {
            return [this, kind](game::Achievement& a) {
                events.push_back(std::string(kind) + ":" + a.ID.value_or("?"));
            };
        };
        subscriptions.push_back(system->OnRevealed.Subscribe(record("Revealed")));
        subscriptions.push_back(system->OnCompleted.Subscribe(record("Completed")));
        subscriptions.push_back(system->OnProgress.Subscribe(record("Progress")));
        subscriptions.push_back(system->OnStateChanged.Subscribe(record("StateChanged")));
    }

    // The reference belongs to the current system, so it has to be fetched again after
    // MakeSystem().
    game::Achievement& Get(const std::string& id) {
        game::Achievement* found = system->Find(id);
        EXPECT_NE(found, nullptr) << id;
        return *found;
    }

    // The recorded notifications about one achievement.
    std::vector<std::string> EventsOf(const std::string& id) const {
        std::vector<std::string> only;
        for (const std::string& e : events) {
            // The colon is part of the match: asking for "Step" does not pick up
            // "Revealed:FirstStep".
            if (e.ends_with(":" + id)) {
                only.push_back(e);
            }
        }
        return only;
    }

    game::AchievementsSystem* system = nullptr;
    std::vector<engine::Subscription> subscriptions;
    std::vector<std::string> events;
};

}  // namespace achievementstest
