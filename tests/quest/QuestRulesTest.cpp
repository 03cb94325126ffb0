// The quest's pure rules: typing delays, countdown labels, time away, music moods, typing dots.
#include <gtest/gtest.h>

#include <string>

#include "CaseName.h"
#include "app/Settings.h"
#include "engine/platform/Device.h"
#include "quest/AwayClock.h"
#include "quest/PrintingTextAnimation.h"
#include "quest/Quest.h"

namespace {

using game::Quest;

// Whole pieces are appended, so a character of several bytes is never split.
std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct DelayCase {
    const char* name;
    std::string text;
    float speed;
    float delay;
};

class MessageDelayTest : public ::testing::TestWithParam<DelayCase> {};

TEST_P(MessageDelayTest, FollowsLengthAndSpeedWithinBounds) {
    Quest quest;
    game::Settings settings;
    settings.MessagesSpeed = GetParam().speed;
    quest.ApplySettings(settings);
    EXPECT_NEAR(quest.EvaluateMessageDelay(GetParam().text), GetParam().delay, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, MessageDelayTest,
    ::testing::Values(DelayCase{"Short", Repeat("a", 10), 1.0f, 1.5f},
                      DelayCase{"Sixty", Repeat("a", 60), 1.0f, 3.0f},
                      DelayCase{"LongCapped", Repeat("a", 200), 1.0f, 7.0f},
                      DelayCase{"Hundred", Repeat("a", 100), 1.0f, 5.0f},
                      DelayCase{"ShortSlowCapped", Repeat("a", 10), 0.1f, 7.0f},
                      DelayCase{"SixtySlowCapped", Repeat("a", 60), 0.1f, 7.0f},
                      DelayCase{"ShortFastFloored", Repeat("a", 10), 100.0f, 0.3f},
                      DelayCase{"LongFastFloored", Repeat("a", 200), 100.0f, 0.3f},
                      DelayCase{"SixtyDoubleSpeed", Repeat("a", 60), 2.0f, 1.5f},
                      // Counted in UTF-16 units, not bytes: 60 Cyrillic letters are 60 units,
                      // and a character beyond the basic plane is two.
                      DelayCase{"Cyrillic", Repeat("ж", 60), 1.0f, 3.0f},
                      DelayCase{"BeyondTheBasicPlane", Repeat("\xF0\x9F\x98\x80", 30), 1.0f, 3.0f},
                      // Markup counts too.
                      DelayCase{"Markup", "<b>" + Repeat("a", 53) + "</b>", 1.0f, 3.0f}),
    testing_names::ByName());

TEST(QuestRulesTest, CountdownShowsMinutesAndSeconds) {
    // Minutes never roll over into hours, so 7200 seconds read 120:00, and both parts are padded
    // to two digits.
    const std::pair<int, const char*> cases[] = {
        {65, "01:05"}, {1, "00:01"}, {0, "00:00"}, {599, "09:59"}, {7200, "120:00"}};
    for (const auto& [seconds, label] : cases) {
        EXPECT_EQ(Quest::FormatCountdown(seconds), label) << seconds;
    }
}

TEST(QuestRulesTest, TimeAwayIsClampedToOneHour) {
    const engine::LocalDateTime now{2024, 3, 1, 0, 5, 0};
    const std::pair<const char*, float> cases[] = {
        {"2024/02/29 23:55:00", 600.0f},   // ten minutes, across midnight and a leap day
        {"2024/02/29 21:05:00", 3600.0f},  // three hours count as one
        {"2024/03/01 00:06:00", 0.0f},     // a clock set back counts nothing
        {"yesterday", 3600.0f},            // unreadable: long past
        {"2024/02/30 00:00:00", 3600.0f},
    };
    for (const auto& [stored, seconds] : cases) {
        EXPECT_FLOAT_EQ(game::AwayClock::AwaySeconds(stored, now), seconds) << stored;
    }
    EXPECT_EQ(game::AwayClock::Format(now), "2024/03/01 00:05:00");
}

TEST(QuestRulesTest, MusicMoodsAreUpperCasedButNotTrimmed) {
    const std::pair<const char*, game::MusicType> cases[] = {
        {"CALM", game::MusicType::Calm},       {"calm", game::MusicType::Calm},
        {" CALM ", game::MusicType::No},       {"Scary", game::MusicType::Scary},
        {"DYNAMIC", game::MusicType::Dynamic}, {"", game::MusicType::No},
    };
    for (const auto& [extra, type] : cases) {
        EXPECT_EQ(Quest::MusicFromExtra(extra), type) << extra;
    }
}

TEST(QuestRulesTest, TypingDotsCycle) {
    // The first frame is three spaces, not an empty string, and the spaces count in the
    // comparison.
    EXPECT_EQ(game::PrintingTextAnimation::Frame(0, '.', 3), "   ");
    EXPECT_EQ(game::PrintingTextAnimation::Frame(1, '.', 3), ". ");
    EXPECT_EQ(game::PrintingTextAnimation::Frame(2, '.', 3), "..");
    EXPECT_EQ(game::PrintingTextAnimation::Frame(3, '.', 3), "...");
}

}  // namespace
