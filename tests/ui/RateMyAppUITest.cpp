#include "ui/RateMyAppUI.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CaseName.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "quest/QuestFixture.h"
#include "ui/DialogueAnimator.h"

namespace {

using engine::Preferences;
using game::RateMyAppUI;

constexpr const char* kStore = "https://store.test/chatquest";

// The prompt without an animator: it opens and closes at once. The build under test has a store.
class RateMyAppUITest : public questtest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        RateMyAppUI::MarketPageAddress = kStore;
        engine::GameObject* object = engine::GameObject::Create("RateMyApp");
        object->SetActive(false);
        engine::GameObject::Create("BlockingPanel", object);
        object->AddComponent<game::DialogueAnimator>();
        rma = object->AddComponent<RateMyAppUI>();
        object->SetActive(true);
        blocker = object->Find("BlockingPanel");
        engine::Device::SetUrlOpenerForTests([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }

    // The game started again: the prompt may come once more.
    static void NewRun() {
        RateMyAppUI::ResetForTests();
        RateMyAppUI::MarketPageAddress = kStore;
    }

    RateMyAppUI* rma = nullptr;
    engine::GameObject* blocker = nullptr;
    std::vector<std::string> opened;
};

TEST_F(RateMyAppUITest, NeverInTheFirstTwoChaptersAndTheStoreIsLeftAlone) {
    for (const char* chapter : {"Chapter1", "Chapter2.Part1"}) {
        EXPECT_FALSE(rma->Show(chapter)) << chapter;
    }
    EXPECT_FALSE(Preferences::HasKey("rma-show"));
    EXPECT_FALSE(Preferences::HasKey("rma-chapter-chapter1"));
    EXPECT_FALSE(Preferences::HasKey("rma-chapter-chapter2.part1"));
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_TRUE(events.empty());
}

TEST_F(RateMyAppUITest, ABuildWithoutAStoreNeverAsksAndOpensNothing) {
    RateMyAppUI::MarketPageAddress.clear();
    EXPECT_FALSE(rma->Show("Chapter3.Part1"));
    RateMyAppUI::OpenMarketPage();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(Preferences::HasKey("rma-chapter-chapter3.part1"));
    EXPECT_TRUE(events.empty());
}

TEST_F(RateMyAppUITest, AtMostOncePerRun) {
    ASSERT_TRUE(rma->Show("Chapter3.Part1"));
    rma->RemindMeLater();
    EXPECT_FALSE(rma->Show("Chapter3.Part2")) << "a second chapter in the same run";
    NewRun();
    EXPECT_TRUE(rma->Show("Chapter3.Part2"));
}

TEST_F(RateMyAppUITest, AtMostOncePerChapterWhateverTheLetterCase) {
    ASSERT_TRUE(rma->Show("Chapter3.Part1"));
    EXPECT_TRUE(rma->IsShown.value);
    EXPECT_TRUE(blocker->activeSelf());
    EXPECT_EQ(Preferences::GetInt("rma-chapter-chapter3.part1"), 1);
    EXPECT_EQ(events, std::vector<std::string>{"OnRMAOpened"});
    rma->Cancel();
    EXPECT_FALSE(rma->IsShown.value);
    EXPECT_FALSE(blocker->activeSelf());
    EXPECT_FALSE(Preferences::HasKey("rma-show")) << "a cancel changes nothing";

    NewRun();
    EXPECT_FALSE(rma->Show("Chapter3.Part1"));
    EXPECT_FALSE(rma->Show("CHAPTER3.PART1"));
    EXPECT_TRUE(rma->Show("Chapter3.Part2"));
}

struct AnswerCase {
    const char* name;
    // A pointer to the method under test, so that one test body can try every answer in the list.
    void (RateMyAppUI::*answer)();
    bool asksAgain;
    const char* event;
    bool opensStore;
};

// GCC's vptr check misreads a call through a pointer to member on a fixture member as an access
// on the wrong type; made from a plain function, the same call is checked and passes.
void Answer(RateMyAppUI* rma, void (RateMyAppUI::*answer)()) {
    (rma->*answer)();
}

class RateMyAppAnswerTest : public RateMyAppUITest,
                            public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(RateMyAppAnswerTest, TheAnswerDecidesWhetherTheNextChapterAsksAgain) {
    const AnswerCase& c = GetParam();
    ASSERT_TRUE(rma->Show("Chapter3.Part1"));
    Answer(rma, c.answer);
    EXPECT_FALSE(rma->IsShown.value);
    EXPECT_EQ(events.back(), c.event);
    EXPECT_EQ(opened.size(), c.opensStore ? 1u : 0u);
    NewRun();
    EXPECT_FALSE(rma->Show("Chapter3.Part1")) << "never twice in one chapter";
    EXPECT_EQ(rma->Show("Chapter4.Part1"), c.asksAgain);
}

INSTANTIATE_TEST_SUITE_P(Answers, RateMyAppAnswerTest,
                         ::testing::Values(AnswerCase{"Later", &RateMyAppUI::RemindMeLater, true,
                                                      "OnRMARemindMeLater", false},
                                           AnswerCase{"Rate", &RateMyAppUI::Rate, false,
                                                      "OnRMARate", true},
                                           AnswerCase{"NoThanks", &RateMyAppUI::NoThanks, false,
                                                      "OnRMANoThanks", false}),
                         testing_names::ByName());

}  // namespace
