#include "app/Settings.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "quest/MusicMixer.h"
#include "scenes/QuestSceneFixture.h"

namespace scenetest {
namespace {

using Transition = std::pair<std::string, float>;

TEST_F(QuestSceneTest, MusicChangesOncePerMoodChange) {
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 100.0f);
    std::vector<Transition> transitions;
    game::StoryLaunch launch;
    launch.partGiven = true;
    launch.chapter = "Music";
    ASSERT_TRUE(game::LaunchScene(game::QuestScene::NAME, launch));
    player.Frames(1);
    auto* mixer = player.Find(std::string(Q))->GetComponent<game::MusicMixer>();
    ASSERT_NE(mixer, nullptr);
    mixer->Subscribe(mixer->OnTransition, [&](const std::string& snapshot, float seconds) {
        transitions.emplace_back(snapshot, seconds);
    });
    Attach();
    AdvanceUntilMode(game::Mode::GameOver, 30);
    // "calm" in lower case plays; a second CALM changes nothing; " CALM " is not a mood.
    EXPECT_EQ(transitions, (std::vector<Transition>{{"CalmSnapshot", 1.0f},
                                                    {"ScarySnapshot", 1.0f},
                                                    {"NoMusicSnapshot", 1.0f},
                                                    {"DynamicSnapshot", 1.0f}}));
    // The mood tracks play on their own groups, so the snapshots are heard.
    const auto* dynamic = engine::AudioMixer::Main().FindGroup("Dynamic");
    ASSERT_NE(dynamic, nullptr);
    player.Advance(1.1);
    EXPECT_FLOAT_EQ(dynamic->weight(), 1.0f);
    EXPECT_FLOAT_EQ(engine::AudioMixer::Main().FindGroup("Scary")->weight(), 0.0f);
}

// The chat's chrome belongs to the story line: the heroine of the part and her backdrop only.
TEST_F(QuestSceneTest, TheTopBarShowsTheContactOfThePlayedPartOnly) {
    for (const bool bonus : {false, true}) {
        FreshProcess();
        Launch("LongChat", bonus);
        auto shown = [&](const char* part) {
            engine::GameObject* object = player.Find(std::string(Q) + "/" + part);
            return object && object->activeSelf();
        };
        EXPECT_EQ(shown("TopPanel/MagpieName"), !bonus) << bonus;
        EXPECT_EQ(shown("TopPanel/MagpieAvatar"), !bonus) << bonus;
        EXPECT_EQ(shown("MainBackground"), !bonus) << bonus;
        EXPECT_EQ(shown("TopPanel/OperatorName"), bonus) << bonus;
        EXPECT_EQ(shown("TopPanel/OperatorAvatar"), bonus) << bonus;
        EXPECT_EQ(shown("BonusBackground"), bonus) << bonus;
    }
}

// Every Escape a player presses opens the exit confirmation, whatever the display's rate.
class QuestSceneKeys : public QuestSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(QuestSceneKeys, EveryEscapeOpensTheExitConfirmation) {
    player = engine::ScriptedPlayer(AtHz(GetParam()));
    Launch("LongChat");
    AdvanceUntilBubbles(2);
    int opened = 0;
    for (int i = 0; i < 30; ++i) {
        player.Frames(i % 7);  // presses land at every phase of the fixed step
        player.PressKey(engine::Key::Escape);
        AdvanceUntil([&] { return dialogue()->IsShown.value; }, 0.1);
        if (dialogue()->IsShown.value) {
            ++opened;
            Answer(false);
        }
    }
    EXPECT_EQ(opened, 30);
}

INSTANTIATE_TEST_SUITE_P(DisplayRates, QuestSceneKeys, ::testing::Values(60, 144),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::to_string(rate.param) + "Hz";
                         });

// The chat's geometry on a long chapter of one-line bubbles, played fast.
class QuestSceneChatView : public QuestSceneTest {
protected:
    void SetUp() override {
        QuestSceneTest::SetUp();
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 100.0f);
    }
    static float Top(const game::MessageUI* bubble) {
        return bubble->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().y;
    }
    static float WorldY(game::MessageUI* bubble) {
        return bubble->gameObject()->GetComponent<engine::RectTransform>()->WorldRect().y;
    }
};

TEST_F(QuestSceneChatView, NewBubblesGoToTheBottomAndTheViewFollows) {
    Launch("LongChat");
    AdvanceUntilBubbles(12);
    const std::deque<game::ChatRow>& rows = list()->Rows();
    ASSERT_EQ(rows.size(), 12u);
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_LT(rows[i].top, rows[i - 1].top - rows[i - 1].height + 0.5f);
    }
    EXPECT_NEAR(list()->Scroll()->verticalNormalizedPosition(), 0.0f, 0.01f);
    // Far above the view now: a record, its bubble gone back to the pool.
    EXPECT_EQ(rows.front().bubble, nullptr);
    ASSERT_NE(rows.back().bubble, nullptr);
    EXPECT_TRUE(rows.back().bubble->gameObject()->activeInHierarchy());
    ExpectBubblesShowTheirRows(*list());
}

TEST_F(QuestSceneChatView, AScrolledBackViewDoesNotMoveWhenABubbleArrives) {
    Launch("LongChat");
    AdvanceUntilBubbles(20);
    list()->ScrollTo(1.0f);
    player.Frames(5);
    game::MessageUI* top = list()->Rows().front().bubble;
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->gameObject()->activeInHierarchy());
    const float before = WorldY(top);
    const std::size_t count = bubbles.size();
    AdvanceUntilBubbles(count + 1);
    player.Frames(2);
    EXPECT_EQ(list()->Rows().front().bubble, top);
    EXPECT_NEAR(WorldY(top), before, 0.5f);
    // The newcomer, out of sight, is a record; scrolled down to, it is shown at full size, not
    // appearing.
    EXPECT_EQ(list()->Rows().back().bubble, nullptr);
    list()->ScrollTo(0.0f);
    player.Frames(1);
    game::MessageUI* newest = list()->Rows().back().bubble;
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(newest->GetText(), "Line 21.");
    EXPECT_FLOAT_EQ(newest->gameObject()->transform()->localScale.x, 1.0f);
    ExpectBubblesShowTheirRows(*list());
}

// Read back from the newest line to the first and down again: at every step each row the view
// shows has its bubble, showing that row, from a pool the size of a screen or two.
TEST_F(QuestSceneChatView, ScrollingTheWholeChatShowsEveryRowFromASmallPool) {
    Launch("LongChat");
    AdvanceUntilMode(game::Mode::GameOver, 60);
    player.Advance(1.0);
    const std::deque<game::ChatRow>& rows = list()->Rows();
    ASSERT_GT(rows.size(), 70u);
    engine::RectTransform* content = list()->Container();
    const float view = list()->Viewport()->size().y;
    const float bottom = content->anchoredPosition().y;
    const float hidden = content->size().y - view;
    ASSERT_GT(hidden, 3 * view);
    std::size_t mostShown = 0;
    auto check = [&](float moved) {
        content->SetAnchoredPositionY(bottom - moved);
        player.Frames(1);
        const float reach = content->size().y + content->anchoredPosition().y;
        std::size_t shown = 0;
        for (const game::ChatRow& row : rows) {
            const bool inView = row.top > -reach - view && row.top - row.height < -reach;
            if (inView) {
                ++shown;
                EXPECT_NE(row.bubble, nullptr) << row.text << " is in view with no bubble";
            }
        }
        mostShown = std::max(mostShown, shown);
        ExpectBubblesShowTheirRows(*list());
    };
    for (float moved = 0.0f; moved < hidden; moved += view / 3) check(moved);
    check(hidden);
    EXPECT_EQ(rows.front().text, "Line 1.");
    ASSERT_NE(rows.front().bubble, nullptr);
    for (float moved = hidden; moved > 0.0f; moved -= view / 2) check(moved);
    check(0.0f);
    EXPECT_EQ(rows.front().bubble, nullptr);
    EXPECT_LE(list()->PooledBubbles(), 2 * mostShown + 4);
    EXPECT_LT(list()->PooledBubbles(), rows.size() / 2);
}

TEST_F(QuestSceneChatView, ThePillCountsWhatCameInBelowAndTappedGlidesDownToIt) {
    const std::string pill = std::string(Q) + "/Chat/NewMessagesPill";
    Launch("LongChat");
    AdvanceUntilBubbles(20);
    EXPECT_FALSE(player.Find(pill)->activeSelf()) << "at the end of the chat: no pill";
    list()->ScrollTo(1.0f);
    player.Frames(5);
    AdvanceUntilBubbles(bubbles.size() + 3);
    player.Frames(1);
    ASSERT_TRUE(player.Find(pill)->activeSelf());
    EXPECT_EQ(list()->UnseenCount(), 3);
    EXPECT_EQ(player.TextOf(pill + "/Text"), "New messages: 3");
    Shot("pill");

    ASSERT_TRUE(player.Click(pill)) << player.lastError();
    player.Advance(0.4);
    EXPECT_NEAR(list()->Scroll()->verticalNormalizedPosition(), 0.0f, 0.01f);
    EXPECT_FALSE(player.Find(pill)->activeSelf());
    EXPECT_EQ(list()->UnseenCount(), 0);
}

TEST_F(QuestSceneChatView, ReadingDownToTheEndPutsThePillAway) {
    Launch("LongChat");
    AdvanceUntilBubbles(20);
    list()->ScrollTo(1.0f);
    AdvanceUntilBubbles(bubbles.size() + 1);
    ASSERT_EQ(list()->UnseenCount(), 1);
    list()->ScrollTo(0.0f);
    player.Frames(2);
    EXPECT_EQ(list()->UnseenCount(), 0);
    EXPECT_FALSE(player.Find(std::string(Q) + "/Chat/NewMessagesPill")->activeSelf());
}

TEST_F(QuestSceneChatView, AReplyBringsTheViewDownToTheNewestLine) {
    engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, 1.0f);
    Launch("Choices");
    AdvanceUntilMode(game::Mode::Choice);
    list()->ScrollTo(1.0f);
    player.Frames(2);
    Click("ButtonsPanel/FirstChoiceButton");
    player.Frames(2);
    EXPECT_NEAR(list()->Scroll()->verticalNormalizedPosition(), 0.0f, 0.01f);
    EXPECT_EQ(list()->UnseenCount(), 0);
}

TEST_F(QuestSceneChatView, OneWheelNotchScrollsAboutThreeLines) {
    Launch("LongChat");
    AdvanceUntilMode(game::Mode::GameOver, 60);
    player.Advance(1.0);
    const float before = list()->Container()->anchoredPosition().y;
    engine::Vec2 centre;
    ASSERT_TRUE(player.CenterOf(std::string(Q) + "/Chat", centre));
    player.MoveTo(centre);
    engine::Input::FeedMouseWheel({0.0f, 1.0f});
    player.Advance(2.0);
    const float moved = before - list()->Container()->anchoredPosition().y;
    const float line = 30.0f * 1.25f;
    EXPECT_GT(moved, 2.5f * line);
    EXPECT_LT(moved, 3.5f * line);
}

// Lines that come in below while the player reads back keep the lines in view where they are,
// and a wheel notch still glides its three lines: once, every new line cut the glide short.
TEST_F(QuestSceneChatView, AWheelNotchGlidesItsLinesWhileNewLinesComeIn) {
    Launch("LongChat");
    AdvanceUntilBubbles(25, 60);
    engine::Vec2 centre;
    ASSERT_TRUE(player.CenterOf(std::string(Q) + "/Chat", centre));
    player.MoveTo(centre);
    // Read back a little first, so that the lines to come do not pull the view down.
    engine::Input::FeedMouseWheel({0.0f, 1.0f});
    player.Advance(2.0);
    // The list grows below the view: its top edge stays where the player reads.
    auto top = [&] {
        const engine::RectTransform* c = list()->Container();
        return c->anchoredPosition().y + c->size().y;
    };
    const float before = top();
    const std::size_t shown = bubbles.size();
    engine::Input::FeedMouseWheel({0.0f, 1.0f});
    player.Advance(2.0);
    ASSERT_GT(bubbles.size(), shown + 1) << "no lines came in during the glide";
    const float moved = before - top();
    const float line = 30.0f * 1.25f;
    EXPECT_GT(moved, 2.5f * line);
    EXPECT_LT(moved, 3.5f * line);
}

TEST_F(QuestSceneChatView, ALongHistoryComesBackInBatchesOfThirty) {
    Launch("LongChat");
    AdvanceUntilBubbles(65, 60);
    ExitThroughConfirmation();

    Heard heard;
    Relaunch();
    // 64 closed records and the one in play (shown again at once): the newest 30 records come
    // back first.
    EXPECT_EQ(Chat().size(), 31u);
    EXPECT_EQ(Chat().front(), "Character: Line 35.");
    EXPECT_EQ(Chat().back(), "Character: Line 65.");
    EXPECT_EQ(list()->history.value.Count(), 64u - 30u);
    // Said for a player who cannot see it: where the chat is, its last lines.
    EXPECT_EQ(heard.said, (std::vector<std::string>{"Magpie: Line 63.", "Magpie: Line 64.",
                                                    "Magpie: Line 65."}));

    list()->ScrollTo(1.0f);  // up to the top: the next batch comes in above
    player.Frames(3);
    EXPECT_EQ(Chat().size(), 61u);
    EXPECT_EQ(Chat().front(), "Character: Line 5.");
}

// A fling faster than a batch of history is tall: the history comes back ahead of it, so no frame
// shows the view above the list's top while there is more to come.
TEST_F(QuestSceneChatView, AFastFlingBackNeverOutrunsTheHistory) {
    Launch("LongChat");
    AdvanceUntilBubbles(65, 60);
    ExitThroughConfirmation();
    Relaunch();
    ASSERT_FALSE(list()->history.value.IsEmpty());
    engine::RectTransform* content = list()->Container();
    list()->Scroll()->SetVelocity({0.0f, -200000.0f});
    for (int frame = 0; frame < 10 && !list()->history.value.IsEmpty(); ++frame) {
        player.Frames(1);
        EXPECT_GE(content->size().y + content->anchoredPosition().y, 0.0f)
            << "frame " << frame << ": the view is above the list's top";
        ExpectBubblesShowTheirRows(*list());
    }
    EXPECT_TRUE(list()->history.value.IsEmpty());
    EXPECT_EQ(Chat().front(), "Character: Line 1.");
}

}  // namespace
}  // namespace scenetest
