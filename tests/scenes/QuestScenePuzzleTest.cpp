// The word and code puzzles as a player meets them in the chat: started from the node's panel,
// played with taps on letters and slots, a wrong try shaking, a right one posting the answer.

#include <string>
#include <vector>

#include "QuestSceneFixture.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "fx/NegativeShakingEffect.h"
#include "fx/ShootUpEffect.h"
#include "minigames/Letters.h"
#include "minigames/numbers/NumbersMinigame.h"
#include "minigames/word/WordMinigame.h"
#include "save/QuestSave.h"

namespace {

using scenetest::QuestSceneTest;

class QuestScenePuzzleTest : public QuestSceneTest {
protected:
    game::KeywordMinigame* Puzzle(const char* name) {
        engine::GameObject* object = engine::GameObject::FindInScene(std::string(Q) + "/" + name);
        return object ? object->GetComponent<game::KeywordMinigame>() : nullptr;
    }
    game::KeywordMinigame* Word() { return Puzzle("WordMinigame"); }
    game::KeywordMinigame* Code() { return Puzzle("NumbersMinigame"); }

    // From the node's start panel to the puzzle on screen.
    // Taps a shown set letter with this character, as a player picks one they see.
    void Tap(game::KeywordMinigame* puzzle, char16_t c) {
        for (game::MinigameLetter* letter : puzzle->LettersSet()) {
            engine::GameObject* button = letter->GetButton()->gameObject();
            if (letter->GetChar() == c && button->activeInHierarchy()) {
                ASSERT_TRUE(player.Click(button)) << player.lastError();
                return;
            }
        }
        FAIL() << "no letter " << game::Letters::ToUtf8(c) << " to tap";
    }
    void Type(game::KeywordMinigame* puzzle, const std::u16string& word) {
        for (char16_t c : word) {
            Tap(puzzle, c);
        }
    }
    void TapSlot(game::KeywordMinigame* puzzle, int k) {
        ASSERT_TRUE(player.Click(puzzle->KeywordLetters()[k].Letter->GetButton()->gameObject()))
            << player.lastError();
    }
    std::u16string Slots(game::KeywordMinigame* puzzle) {
        std::u16string shown;
        for (const game::MinigameLetterHolder& holder : puzzle->KeywordLetters()) {
            shown.push_back(holder.Position == -1 ? u'_' : holder.Letter->GetChar());
        }
        return shown;
    }
    game::NegativeShakingEffect* Shake(game::KeywordMinigame* puzzle) {
        return puzzle->gameObject()->GetComponentInChildren<game::NegativeShakingEffect>(true);
    }
    game::ShootUpEffect* Pop(game::KeywordMinigame* puzzle) {
        return puzzle->gameObject()->GetComponentInChildren<game::ShootUpEffect>(true);
    }
    engine::Color SlotColor(game::KeywordMinigame* puzzle) {
        return puzzle->KeywordLetters()
            .front()
            .Letter->GetButton()
            ->GetComponent<engine::Image>()
            ->color;
    }
    // A wrong try: the slots turn red while the panel shakes and is blocked, then it opens again
    // with the slots emptied and their colour back.
    void ExpectShakeThenOpen(game::KeywordMinigame* puzzle, const std::string& shot) {
        EXPECT_TRUE(Shake(puzzle)->IsRunning());
        EXPECT_TRUE(puzzle->IsBlocked());
        EXPECT_EQ(SlotColor(puzzle), puzzle->WrongColor);
        player.Frames(12);
        Shot(shot);
        AdvanceUntil([&] { return !Shake(puzzle)->IsRunning(); }, 2.0);
        EXPECT_FALSE(puzzle->IsBlocked());
        EXPECT_EQ(Slots(puzzle), std::u16string(puzzle->KeyWord().size(), u'_'));
        EXPECT_NE(SlotColor(puzzle), puzzle->WrongColor);
        EXPECT_FALSE(puzzle->IsComplete());
        EXPECT_EQ(mode(), game::Mode::Minigame);
    }
};

TEST_F(QuestScenePuzzleTest, WordPuzzleFromWrongTryToWinThenCleanSecondRunAndPicture) {
    Launch("WordPuzzle");
    StartPuzzle();
    game::KeywordMinigame* word = Word();
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(player.TextOf(std::string(Q) + "/WordMinigame/DescriptionPanelForWord/Description"),
              "The bird that steals anything shiny.")
        << "only the node's first phrase is the task";
    EXPECT_EQ(word->KeyWord(), u"MAGPIE");
    EXPECT_EQ(word->LettersSet().size(), 20u);
    EXPECT_EQ(word->RowCount(), 2);
    Shot("word-start");

    const engine::Color slot = SlotColor(word);
    Type(word, u"EMAGPI");
    ExpectShakeThenOpen(word, "word-wrong");
    EXPECT_EQ(SlotColor(word), slot);
    // Every letter went back to its place: the keyboard finds them all again.
    player.Type("magpi");
    EXPECT_EQ(Slots(word), u"MAGPI_");
    player.PressKey(engine::Key::Backspace);
    EXPECT_EQ(Slots(word), u"MAGP__");
    player.Type("ie");
    EXPECT_TRUE(Pop(word)->IsRunning());
    player.Frames(20);
    Shot("word-win");
    ExpectAnswer("> Magpie.");  // the phrase keeps the case it was written in
    EXPECT_FALSE(word->IsRunning());

    // The second run in this visit starts from scratch.
    StartPuzzle();
    EXPECT_EQ(word->KeyWord(), u"KEY");
    EXPECT_EQ(Slots(word), u"___");
    EXPECT_EQ(word->LettersSet().size(), 20u);
    EXPECT_FALSE(word->IsBlocked());
    EXPECT_FALSE(word->IsComplete());
    // A hole left in the middle is filled first.
    Type(word, u"KE");
    TapSlot(word, 0);
    EXPECT_EQ(Slots(word), u"_E_");
    Tap(word, u'K');
    EXPECT_EQ(Slots(word), u"KE_");
    Tap(word, u'Y');
    ExpectAnswer("> KEY.");

    // Picture mode: the riddle's picture, the word panel hidden.
    StartPuzzle();
    const std::string panel = std::string(Q) + "/WordMinigame/DescriptionPanelForPicture";
    EXPECT_TRUE(player.Find(panel)->activeSelf());
    EXPECT_FALSE(
        player.Find(std::string(Q) + "/WordMinigame/DescriptionPanelForWord")->activeSelf());
    EXPECT_TRUE(player.Find(panel + "/PictureLighthouse")->activeSelf());
    EXPECT_FALSE(player.Find(panel + "/PictureClock")->activeSelf());
    for (const char* picture :
         {"PictureLighthouse", "PictureLedger", "PictureAnchor", "PictureClock"}) {
        EXPECT_NE(player.Find(panel + "/" + picture)->GetComponent<engine::Image>()->sprite,
                  nullptr)
            << picture << " has its drawn picture";
    }
    EXPECT_EQ(player.TextOf(panel + "/Description"), "What shines for ships from the spit?");
    Shot("picture-start");
    Type(word, u"BEACON");
    ExpectAnswer("> BEACON.");
    AdvanceUntilBubbles(answerAfter + 2);
    EXPECT_EQ(bubbles[answerAfter + 1].line, "Character: Done.");
}

TEST_F(QuestScenePuzzleTest, CodeOfFourOnesAfterAWrongTry) {
    Launch("CodePuzzle");
    StartPuzzle();
    game::KeywordMinigame* code = Code();
    ASSERT_NE(code, nullptr);
    ASSERT_EQ(code->LettersSet().size(), 10u);
    EXPECT_EQ(code->RowCount(), 1);
    Shot("code-start");
    Type(code, u"2111");
    ExpectShakeThenOpen(code, "code-wrong");
    // By the keyboard: digits fill the slots, Enter judges only a full row, Backspace takes the
    // last digit back, a tapped slot empties and is filled first.
    player.Type("12");
    player.PressKey(engine::Key::Return);
    EXPECT_FALSE(code->IsBlocked()) << "a row with empty slots is not judged";
    player.PressKey(engine::Key::Backspace);
    EXPECT_EQ(Slots(code), u"1___");
    player.Type("111");
    EXPECT_TRUE(Pop(code)->IsRunning());
    player.Frames(20);
    Shot("code-win");
    ExpectAnswer("> 1111.");
}

// The clue scrolled past: the chat shows through the puzzle and takes the pointer, from a tap to
// the next or while held, and the puzzle comes back as it was.
TEST_F(QuestScenePuzzleTest, PeekChatShowsTheChatAndReturnsToThePuzzleAsItWas) {
    Launch("CodePuzzle");
    StartPuzzle();
    game::KeywordMinigame* code = Code();
    Type(code, u"11");
    engine::Vec2 lastBubble;
    ASSERT_TRUE(player.CenterOf(list()->Bubbles().back()->gameObject(), lastBubble));
    engine::GameObject* panel = code->gameObject();
    auto hitsPuzzle = [&] {
        engine::Graphic* hit = engine::EventSystem::Raycast(lastBubble);
        return hit && (hit->gameObject() == panel || hit->gameObject()->IsChildOf(panel));
    };
    ASSERT_TRUE(hitsPuzzle());
    const std::string peek = std::string(Q) + "/NumbersMinigame/Header/PeekChat";
    EXPECT_EQ(player.TextOf(peek + "/Text"), "Chat");

    Click("NumbersMinigame/Header/PeekChat");
    player.Frames(30);
    EXPECT_FALSE(hitsPuzzle()) << "a tap keeps the chat in view";
    Shot("code-peek");
    EXPECT_EQ(player.TextOf(peek + "/Text"), "Puzzle");
    // Over the chat's top bar the control covers neither the contact's name nor the karma.
    auto rectOf = [&](const std::string& path) {
        return player.Find(std::string(Q) + "/" + path)
            ->GetComponent<engine::RectTransform>()
            ->WorldRect();
    };
    const engine::Rect pill = rectOf("NumbersMinigame/Header/PeekChat");
    EXPECT_FALSE(pill.Overlaps(rectOf("TopPanel/CheatsButton")));
    auto* name = player.Find(std::string(Q) + "/TopPanel/MagpieName")->GetComponent<engine::Text>();
    EXPECT_LT(rectOf("TopPanel/MagpieName").xMin() + name->preferredWidth(), pill.xMin());
    Click("NumbersMinigame/Header/PeekChat");
    EXPECT_TRUE(hitsPuzzle());
    EXPECT_EQ(Slots(code), u"11__");
    EXPECT_EQ(mode(), game::Mode::Minigame);

    engine::Vec2 control;
    ASSERT_TRUE(player.CenterOf(peek, control));
    player.PressAt(control);
    player.Advance(1.0);
    EXPECT_FALSE(hitsPuzzle()) << "held";
    player.Release();
    player.Frames(1);
    EXPECT_TRUE(hitsPuzzle()) << "let go after a hold";
    Type(code, u"11");
    ExpectAnswer("> 1111.");
}

TEST_F(QuestScenePuzzleTest, SkipAsksFirstAndPostsTheAnswer) {
    Launch("CodePuzzle");
    StartPuzzle();
    Click("NumbersMinigame/Header/SkipButton");
    Answer(false);
    EXPECT_EQ(mode(), game::Mode::Minigame);
    EXPECT_FALSE(Code()->IsComplete());
    Click("NumbersMinigame/Header/SkipButton");
    Answer(true);
    ExpectAnswer("> 1111.");
}

// Left in the middle of a puzzle, the chat comes back to the start panel and the puzzle is
// played from its start; a finished one shows its answer after the resume.
TEST_F(QuestScenePuzzleTest, LeavingMidPuzzleOffersTheStartPanelAgain) {
    Launch("WordPuzzle");
    StartPuzzle();
    Type(Word(), u"MAG");
    player.PressKey(engine::Key::Escape);
    Answer(true);
    player.Frames(2);

    Relaunch();
    AdvanceUntilMode(game::Mode::WaitMinigame, 10.0);
    EXPECT_EQ(mode(), game::Mode::WaitMinigame);
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A word for you."}));
    StartPuzzle();
    EXPECT_EQ(Slots(Word()), u"______");
    Type(Word(), u"MAGPIE");
    ExpectAnswer("> Magpie.");
    AdvanceUntilMode(game::Mode::WaitMinigame);
    ExitThroughConfirmation();

    Relaunch();
    EXPECT_EQ(Chat(), (std::vector<std::string>{"Character: A word for you.", "> Magpie.",
                                                "Character: Right."}));
}

// A tag naming no puzzle posts its answer, a missing picture leaves the riddle's text, a code
// with a letter can only be skipped: the chat always goes on.
TEST_F(QuestScenePuzzleTest, BadPuzzleNodesNeverHoldTheChat) {
    Launch("BadPuzzles");
    AdvanceUntilMode(game::Mode::WaitMinigame);
    answerAfter = bubbles.size();
    Click("StartMinigamePanel/StartButton");
    ExpectAnswer("> Nothing.");

    StartPuzzle();
    const std::string panel = std::string(Q) + "/WordMinigame/DescriptionPanelForPicture";
    for (const char* picture :
         {"PictureLighthouse", "PictureLedger", "PictureAnchor", "PictureClock"}) {
        EXPECT_FALSE(player.Find(panel + "/" + picture)->activeSelf()) << picture;
    }
    Type(Word(), u"MOON");
    ExpectAnswer("> MOON.");

    StartPuzzle();
    Type(Code(), u"1234");
    EXPECT_TRUE(Shake(Code())->IsRunning());
    AdvanceUntil([&] { return !Shake(Code())->IsRunning(); }, 2.0);
    Click("NumbersMinigame/Header/SkipButton");
    Answer(true);
    ExpectAnswer("> 12A4.");
    AdvanceUntilBubbles(answerAfter + 2);
    EXPECT_EQ(bubbles[answerAfter + 1].line, "Character: Still here.");
}

}  // namespace
