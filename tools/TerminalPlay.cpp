#include "TerminalPlay.h"

#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <vector>

#include "CommandLine.h"
#include "PlayCommand.h"
#include "app/GameApplication.h"
#include "app/Settings.h"
#include "app/StoryLaunch.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/testing/ScriptedPlayer.h"
#include "engine/ui/Announcer.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "minigames/KeywordMinigame.h"
#include "minigames/Letters.h"
#include "minigames/MinigameLetter.h"
#include "minigames/chess/ChessMinigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/constellation/ConstellationSolver.h"
#include "minigames/constellation/Star.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "minigames/photo/TornPhotoPart.h"
#include "minigames/photo/TornPhotoSolver.h"
#include "minigames/sherlock/SherlockMinigame.h"
#include "quest/Quest.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/NodeTraveller.h"
#include "story/StringsProject.h"
#include "ui/DialogueAnimator.h"
#include "ui/DialogueUI.h"
#include "ui/RateMyAppUI.h"

namespace tools {

namespace {

namespace fs = std::filesystem;

constexpr const char* QUEST = "Canvas/Quest";
constexpr char kCtrlC = 3;

// String IDs of the terminal's own words.
constexpr std::int32_t kOffline = 3304;
constexpr std::int32_t kSkip = 3305;
constexpr std::int32_t kJoinStars = 3973;
constexpr std::int32_t kAssemblePhoto = 3974;
constexpr std::int32_t kTypeAnswer = 3975;
constexpr std::int32_t kTypeMove = 3976;
constexpr std::int32_t kWrong = 3977;
constexpr std::int32_t kNoSuchMove = 3978;
constexpr std::int32_t kNoSuchRow = 3979;
constexpr std::int32_t kKeys = 3980;

std::string Words(std::int32_t id) {
    return game::GameApplication::Strings ? game::GameApplication::Strings->GetById(id)
                                          : std::string();
}

// What the puzzle on screen takes from the keyboard.
enum class PuzzleInput { None, Letters, Grid, Chess, Stars, Photo };

}  // namespace

class TerminalSession::Impl : public engine::Announcer::IListener {
public:
    Impl(const TerminalOptions& options, std::ostream& out) : options_(options), out_(out) {}
    ~Impl() override { engine::Announcer::SetListener(nullptr); }

    bool Start();
    void Keys(std::string_view bytes);
    bool Advance(double seconds);
    void Leave();
    bool Finished() const { return finished_; }

    void Said(const std::string& text) override {
        if (leaving_)
            return;  // the exit's own question, answered for the player
        EndCountdown();
        if (Typing()) {
            // The line being typed moves under what was said.
            out_ << "\r\x1b[K" << text << '\n';
            Prompt();
            return;
        }
        out_ << text << '\n';
        out_.flush();
    }
    void ActionsChanged(const std::vector<engine::Announcer::Action>& actions) override;

private:
    game::Quest* Quest() const {
        engine::GameObject* object = engine::GameObject::FindInScene(QUEST);
        return object ? object->GetComponent<game::Quest>() : nullptr;
    }
    // The yes/no window or the rate prompt: their buttons are the answers then.
    bool WindowOpen() const {
        game::Quest* quest = Quest();
        if (!quest)
            return false;
        auto* dialogue = quest->gameObject()->GetComponentInChildren<game::DialogueUI>(true);
        auto* rate = quest->gameObject()->GetComponentInChildren<game::RateMyAppUI>(true);
        return (dialogue && *dialogue->IsShown) || (rate && *rate->IsShown);
    }
    // The countdown line is rewritten in place: anything else printed starts a line of its own.
    void EndCountdown() {
        if (countdownOnLine_) {
            out_ << '\n';
            countdownOnLine_ = false;
        }
    }
    void ShowCountdown(game::Quest& quest);
    // The puzzle on screen and how it is answered; prints its prompt when it changes.
    void FollowPuzzle(game::Quest& quest);
    void PrintAnswers();
    void PressAnswer(int number);
    void Submit(const std::string& line);
    void TypeLetters(game::KeywordMinigame& puzzle, const std::u16string& word);
    void ReadThroughStencil(game::SherlockMinigame& grid, const std::u16string& word);
    void MoveChessPiece(game::ChessMinigame& chess, const std::string& move);
    void JoinStars(game::ConstellationMinigame& stars);
    void AssemblePhoto(game::TornPhotoMinigame& photo);
    template <class T>
    T* Running() const {
        game::Quest* quest = Quest();
        T* puzzle = quest ? quest->gameObject()->GetComponentInChildren<T>(true) : nullptr;
        return puzzle && puzzle->IsRunning() ? puzzle : nullptr;
    }
    bool Typing() const {
        return input_ == PuzzleInput::Letters || input_ == PuzzleInput::Grid ||
               input_ == PuzzleInput::Chess;
    }
    void PressPuzzleSkip() {
        if (!puzzle_)
            return;
        if (engine::GameObject* skip = puzzle_->gameObject()->Find("Header/SkipButton"))
            if (auto* button = skip->GetComponent<engine::Button>())
                button->Press();
    }
    void Prompt() {
        out_ << "> " << line_;
        out_.flush();
    }

    const TerminalOptions& options_;
    std::ostream& out_;
    engine::ScriptedPlayer player_;
    std::vector<std::string> answers_;      // the labels printed last, in their numbers
    std::vector<std::size_t> answerIndex_;  // each number's place among the offered actions
    PuzzleInput input_ = PuzzleInput::None;
    game::Minigame* puzzle_ = nullptr;
    game::KeywordMinigame* keyword_ = nullptr;  // the puzzle_ when it is one of letters
    std::string line_;                          // what is typed for the puzzle so far
    std::string countdown_;
    int plainMinutes_ = -1;
    bool countdownOnLine_ = false;
    bool choicePending_ = false;
    bool leaving_ = false;
    bool leaveConfirmed_ = false;
    bool finished_ = false;
    double leavingSince_ = 0.0;
};

bool TerminalSession::Impl::Start() {
    engine::Announcer::SetListener(this);
    game::StoryLaunch launch;
    launch.partGiven = options_.bonus.has_value();
    launch.bonus = options_.bonus.value_or(false);
    launch.chapter = options_.chapter;
    std::string refused;
    if (!game::LaunchScene(game::QuestScene::NAME, launch, &refused)) {
        out_ << (refused.empty() ? "cannot open the chat" : refused) << '\n';
        return false;
    }
    out_ << Words(kKeys) << "\n\n";
    player_.Frames(1);
    return true;
}

void TerminalSession::Impl::ActionsChanged(const std::vector<engine::Announcer::Action>& actions) {
    if (leaving_)
        return;
    std::vector<std::string> labels;
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].kind == engine::Announcer::ActionKind::Answer) {
            labels.push_back(actions[i].label);
            places.push_back(i);
        }
    }
    answerIndex_ = places;
    if (labels == answers_)
        return;
    answers_ = labels;
    // A wait's skip sits on the countdown line; a puzzle's is its empty line.
    game::Quest* quest = Quest();
    const game::Mode mode = quest ? quest->GetMode() : game::Mode::Loading;
    if (!WindowOpen() && (mode == game::Mode::Waiting || input_ != PuzzleInput::None))
        return;
    PrintAnswers();
}

void TerminalSession::Impl::PrintAnswers() {
    EndCountdown();
    for (std::size_t i = 0; i < answers_.size(); ++i)
        out_ << "  " << i + 1 << ") " << answers_[i] << '\n';
    out_.flush();
}

void TerminalSession::Impl::PressAnswer(int number) {
    if (number < 1 || number > static_cast<int>(answerIndex_.size()))
        return;
    engine::Announcer::Press(answerIndex_[static_cast<std::size_t>(number - 1)]);
}

void TerminalSession::Impl::Keys(std::string_view bytes) {
    for (char c : bytes) {
        if (c == kCtrlC) {
            Leave();
            return;
        }
        if (leaving_)
            continue;
        if (Typing() && !WindowOpen()) {
            if (c == '\r' || c == '\n') {
                const std::string line = line_;
                line_.clear();
                out_ << '\n';
                Submit(line);
            } else if (c == 127 || c == '\b') {
                // One letter back: a UTF-8 letter may be several bytes.
                while (!line_.empty() && (static_cast<unsigned char>(line_.back()) & 0xC0) == 0x80)
                    line_.pop_back();
                if (!line_.empty()) {
                    line_.pop_back();
                    out_ << "\b \b";
                }
            } else if (static_cast<unsigned char>(c) >= 0x20) {
                line_ += c;
                out_ << c;
            }
            out_.flush();
            continue;
        }
        game::Quest* quest = Quest();
        if ((input_ == PuzzleInput::Stars || input_ == PuzzleInput::Photo) && !WindowOpen()) {
            if (c == '1') {
                if (auto* stars = Running<game::ConstellationMinigame>())
                    JoinStars(*stars);
                else if (auto* photo = Running<game::TornPhotoMinigame>())
                    AssemblePhoto(*photo);
            } else if (c == '2') {
                PressPuzzleSkip();
            }
            continue;
        }
        if (c >= '1' && c <= '9') {
            PressAnswer(c - '0');
        } else if ((c == 's' || c == 'S') && quest && quest->GetMode() == game::Mode::Waiting &&
                   !WindowOpen()) {
            if (engine::GameObject* skip = quest->gameObject()->Find("WaitingPanel/SkipButton"))
                if (auto* button = skip->GetComponent<engine::Button>())
                    button->Press();
        } else if ((c == 'q' || c == 'Q') && quest) {
            if (engine::GameObject* exit = quest->gameObject()->Find("TopPanel/ExitButton"))
                if (auto* button = exit->GetComponent<engine::Button>())
                    button->Press();
        }
    }
}

void TerminalSession::Impl::Leave() {
    if (leaving_ || finished_)
        return;
    leaving_ = true;
    leavingSince_ = engine::Time::unscaledTime();
    EndCountdown();
    game::Quest* quest = Quest();
    if (!quest) {
        finished_ = true;
        return;
    }
    // The exit button's way out, its question answered: the chat is saved and the menu opens.
    quest->ExitToMainMenu();
}

bool TerminalSession::Impl::Advance(double seconds) {
    if (finished_)
        return false;
    engine::Runtime& runtime = engine::Runtime::Instance();
    // Long pauses of the program (a suspended terminal) pass in steps the runtime takes whole.
    while (seconds > 0.0) {
        const double step = std::min(seconds, 0.25);
        runtime.Tick(step);
        seconds -= step;
    }
    const std::string scene = engine::SceneManager::ActiveSceneName();
    if (scene == game::GameApplication::ERROR_SCENE) {
        EndCountdown();
        out_ << game::GameApplication::LastContentError << '\n';
        finished_ = true;
        return false;
    }
    if (runtime.QuitRequested() || scene == game::GameApplication::MAIN_MENU_SCENE) {
        EndCountdown();
        finished_ = true;
        return false;
    }
    game::Quest* quest = Quest();
    if (!quest)
        return true;
    if (leaving_) {
        // The question is answered once its window has come up; the answer lands after the
        // window's close animation. A window that never settles still lets the player go.
        auto* dialogue = quest->gameObject()->GetComponentInChildren<game::DialogueUI>(true);
        auto* animator = dialogue ? dialogue->GetComponent<game::DialogueAnimator>() : nullptr;
        if (dialogue && *dialogue->IsShown && !leaveConfirmed_ &&
            (!animator || !animator->IsAnimating)) {
            leaveConfirmed_ = true;
            dialogue->Yes();
        }
        if (engine::Time::unscaledTime() - leavingSince_ > 5.0)
            finished_ = true;
        return !finished_;
    }
    if (choicePending_) {
        // A described choice: the figure drawn or the photo put together, or the skip. Its
        // digits are the terminal's own, not the offered buttons.
        choicePending_ = false;
        out_ << "  1) " << Words(input_ == PuzzleInput::Stars ? kJoinStars : kAssemblePhoto)
             << "\n  2) " << Words(game::Minigame::SKIP_CAPTION) << '\n';
        out_.flush();
        answers_.clear();
    }
    FollowPuzzle(*quest);
    if (quest->GetMode() == game::Mode::Waiting && !WindowOpen())
        ShowCountdown(*quest);
    else if (quest->GetMode() != game::Mode::Waiting) {
        EndCountdown();
        countdown_.clear();
        plainMinutes_ = -1;
    }
    return true;
}

void TerminalSession::Impl::ShowCountdown(game::Quest& quest) {
    const engine::GameObject* panel = quest.gameObject()->Find("WaitingPanel/Text");
    const engine::Text* text = panel ? panel->GetComponent<engine::Text>() : nullptr;
    if (!text || text->GetText() == countdown_)
        return;
    countdown_ = text->GetText();
    const std::string line = Words(kOffline) + " \xC2\xB7 " + countdown_ + "   [s] " + Words(kSkip);
    if (options_.plain) {
        // A line a minute: a screen reader reads each line once.
        const game::NodeTraveller* cursor = quest.GetNodeData();
        if (!cursor || !cursor->Current)
            return;
        const int left = quest.GetWaitAfter(*cursor->Current) -
                         static_cast<int>(std::trunc(quest.GetTimePassed()));
        const int minutes = (left + 59) / 60;
        if (minutes == plainMinutes_)
            return;
        plainMinutes_ = minutes;
        out_ << line << '\n';
    } else {
        out_ << '\r' << line << "\x1b[K";
        countdownOnLine_ = true;
    }
    out_.flush();
}

void TerminalSession::Impl::FollowPuzzle(game::Quest& quest) {
    PuzzleInput input = PuzzleInput::None;
    game::Minigame* running = nullptr;
    if (quest.GetMode() == game::Mode::Minigame) {
        for (auto* puzzle :
             quest.gameObject()->GetComponentsInChildren<game::KeywordMinigame>(true))
            if (puzzle->IsRunning()) {
                input = PuzzleInput::Letters, running = puzzle;
                keyword_ = puzzle;
            }
        if (auto* grid = Running<game::SherlockMinigame>())
            input = PuzzleInput::Grid, running = grid;
        if (auto* chess = Running<game::ChessMinigame>())
            input = PuzzleInput::Chess, running = chess;
        if (auto* stars = Running<game::ConstellationMinigame>())
            input = PuzzleInput::Stars, running = stars;
        if (auto* photo = Running<game::TornPhotoMinigame>())
            input = PuzzleInput::Photo, running = photo;
    }
    if (running == puzzle_)
        return;
    puzzle_ = running;
    input_ = input;
    if (input != PuzzleInput::Letters)
        keyword_ = nullptr;
    line_.clear();
    switch (input) {
        case PuzzleInput::None:
            return;
        case PuzzleInput::Letters:
        case PuzzleInput::Grid:
            out_ << Words(kTypeAnswer) << '\n';
            Prompt();
            return;
        case PuzzleInput::Chess:
            out_ << Words(kTypeMove) << '\n';
            Prompt();
            return;
        case PuzzleInput::Stars:
        case PuzzleInput::Photo:
            // Offered in the next frame, under the task the chat says in this one.
            choicePending_ = true;
            return;
    }
}

void TerminalSession::Impl::Submit(const std::string& line) {
    std::string trimmed = line;
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    if (trimmed.empty()) {
        // The empty line is the puzzle's skip button: its question follows.
        PressPuzzleSkip();
        return;
    }
    std::u16string word;
    for (char16_t c : game::Letters::ToUpper(game::Letters::FromUtf8(trimmed)))
        if (c != u' ')
            word += c;
    if (input_ == PuzzleInput::Letters && keyword_ && keyword_->IsRunning())
        TypeLetters(*keyword_, word);
    else if (auto* grid = Running<game::SherlockMinigame>(); grid && input_ == PuzzleInput::Grid)
        ReadThroughStencil(*grid, word);
    else if (auto* chess = Running<game::ChessMinigame>(); chess && input_ == PuzzleInput::Chess)
        MoveChessPiece(*chess, trimmed);
}

void TerminalSession::Impl::TypeLetters(game::KeywordMinigame& puzzle, const std::u16string& word) {
    // Each letter typed is the tap on that letter in the set, as a player taps them in order.
    const auto& slots = puzzle.KeywordLetters();
    for (const game::MinigameLetterHolder& slot : slots)
        if (slot.Position != -1)
            player_.Click(slot.Letter->GetButton()->gameObject());
    bool tapped = word.size() == slots.size();
    for (std::size_t k = 0; tapped && k < word.size(); ++k) {
        game::MinigameLetter* found = nullptr;
        for (game::MinigameLetter* letter : puzzle.LettersSet()) {
            if (letter->GetChar() == word[k] && letter->GetButton() &&
                letter->GetButton()->gameObject()->activeInHierarchy()) {
                found = letter;
                break;
            }
        }
        tapped = found && player_.Click(found->GetButton()->gameObject());
    }
    if (!tapped || puzzle.KeyWord() != word) {
        // Letters placed by a try that could not be finished go back into the set.
        for (const game::MinigameLetterHolder& slot : puzzle.KeywordLetters())
            if (slot.Position != -1 && !puzzle.IsBlocked())
                player_.Click(slot.Letter->GetButton()->gameObject());
        out_ << Words(kWrong) << '\n';
        Prompt();
    }
}

void TerminalSession::Impl::ReadThroughStencil(game::SherlockMinigame& grid,
                                               const std::u16string& word) {
    // The word is read through the stencil's holes in a row: the stencil goes where it reads so.
    const int n = static_cast<int>(word.size());
    int column = -1, row = -1;
    for (int r = 0; column < 0 && n > 0 && r < grid.Height; ++r) {
        for (int c = 0; c + n <= grid.Width && column < 0; ++c) {
            bool reads = true;
            for (int i = 0; reads && i < n; ++i) {
                game::MinigameLetter* letter = grid.LetterAt(c + i, r);
                reads = letter && letter->GetChar() == word[static_cast<std::size_t>(i)];
            }
            if (reads)
                column = c, row = r;
        }
    }
    if (column < 0 || n != static_cast<int>(grid.LetterPlaces().size())) {
        out_ << Words(kNoSuchRow) << '\n';
        Prompt();
        return;
    }
    const engine::Vec2 target = grid.CellPosition(column, row);
    const engine::Vec2 now = grid.FirstHoleOffset() + grid.CellPosition(0, 0);
    engine::Vec2 from;
    if (!player_.CenterOf(grid.LetterPlaces().front()->gameObject(), from))
        return;
    player_.Drag(from, from + (target - now), 12);
    if (grid.KeyWord() != word) {
        out_ << Words(kWrong) << '\n';
        Prompt();
    }
}

void TerminalSession::Impl::MoveChessPiece(game::ChessMinigame& chess, const std::string& move) {
    // "D6 E7", "d6e7" or "D6-E7": two squares, a letter and a digit each.
    std::vector<int> squares;
    for (char c : move) {
        if (c >= 'a' && c <= 'h')
            squares.push_back(c - 'a');
        else if (c >= 'A' && c <= 'H')
            squares.push_back(c - 'A');
        else if (c >= '1' && c <= '8')
            squares.push_back(c - '1');
        else if (c != ' ' && c != '-')
            squares.push_back(-100);
    }
    auto noMove = [this] {
        out_ << Words(kNoSuchMove) << '\n';
        Prompt();
    };
    if (squares.size() != 4 || *std::min_element(squares.begin(), squares.end()) < 0)
        return noMove();
    game::ChessFigure* piece = chess.FigureAt(squares[0], squares[1]);
    if (!piece || chess.IsBlocked())
        return noMove();
    if (chess.Selected() != piece && !player_.Click(piece->GetButton()->gameObject()))
        return noMove();
    const float size = chess.CellSize();
    for (engine::Button* highlight : chess.PossibleMoves()) {
        const engine::Vec2 at =
            highlight->GetComponent<engine::RectTransform>()->anchoredPosition();
        if (static_cast<int>(at.x / size + 0.5f) == squares[2] &&
            static_cast<int>(at.y / size + 0.5f) == squares[3]) {
            player_.Click(highlight->gameObject());
            // The piece glides; a wrong move is shaken and taken back.
            for (int frame = 0; frame < 600 && chess.IsBlocked() && !chess.IsComplete(); ++frame)
                player_.Frames(1);
            if (!chess.IsComplete()) {
                out_ << Words(kWrong) << '\n';
                Prompt();
            }
            return;
        }
    }
    noMove();
}

void TerminalSession::Impl::JoinStars(game::ConstellationMinigame& stars) {
    // The figure's lines, stroke by stroke, as `play` draws them.
    for (int guard = 0; guard < 20 && !stars.Solution().AllDone(); ++guard) {
        std::vector<int> stroke = game::ConstellationSolver::NextStroke(stars);
        if (stroke.size() < 2)
            break;
        std::vector<engine::Vec2> points;
        for (int index : stroke) {
            engine::Vec2 at;
            if (!player_.CenterOf(stars.GetStar(index)->gameObject(), at))
                return;
            points.push_back(at);
        }
        game::ConstellationSolver::Draw(player_, points);
        while (stars.IsBlocked() && !stars.IsComplete()) player_.Frames(1);
    }
}

void TerminalSession::Impl::AssemblePhoto(game::TornPhotoMinigame& photo) {
    // Each loose piece on top dragged to its place, as a finger would.
    for (int guard = 0; guard < 40; ++guard) {
        while (photo.AnimationTimeLeft() > 0.0f && !photo.IsComplete()) player_.Frames(1);
        game::TornPhotoPart* piece = nullptr;
        std::optional<engine::Vec2> grip;
        const auto& parts = photo.Photos();
        for (auto it = parts.rbegin(); it != parts.rend() && !grip; ++it) {
            if (!(*it)->IsOnProperPlace()) {
                piece = *it;
                grip = game::TornPhotoSolver::GripOf(*piece);
            }
        }
        if (!grip) {
            if (std::none_of(parts.begin(), parts.end(),
                             [](auto* part) { return !part->IsOnProperPlace(); }))
                return;
            player_.Frames(1);
            continue;
        }
        const auto* panel = piece->GetComponent<engine::RectTransform>()->parentRect();
        const engine::Vec2 by = panel->LocalToWorld(piece->ProperPlacePosition()) -
                                panel->LocalToWorld(piece->Position());
        game::TornPhotoSolver::Drag(player_, *grip, by);
    }
}

// =============================================================================================
// The session and the program
// =============================================================================================

TerminalSession::TerminalSession(const TerminalOptions& options, std::ostream& out)
    : impl_(std::make_unique<Impl>(options, out)) {}
TerminalSession::~TerminalSession() = default;
bool TerminalSession::Start() {
    return impl_->Start();
}
bool TerminalSession::Advance(double seconds) {
    return impl_->Advance(seconds);
}
void TerminalSession::Leave() {
    impl_->Leave();
}
bool TerminalSession::Finished() const {
    return impl_->Finished();
}

void TerminalSession::Keys(std::string_view bytes) {
    impl_->Keys(bytes);
}

namespace {

// The terminal as the program found it, put back on every way out.
struct termios savedTerminal;
bool terminalSaved = false;
volatile sig_atomic_t stopSignal = 0;

void RestoreTerminal() {
    if (terminalSaved)
        tcsetattr(STDIN_FILENO, TCSANOW, &savedTerminal);
}

void OnStopSignal(int signal) {
    stopSignal = signal;
}

// Keys one by one without echo; Ctrl-C arrives as a key, so that leaving saves the chat.
void EnterRawMode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedTerminal) != 0)
        return;
    terminalSaved = true;
    std::atexit(RestoreTerminal);
    struct termios raw = savedTerminal;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

}  // namespace

bool TerminalPlay::Parse(std::span<char*> args, TerminalOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view flag = args[i];
        if (flag == "--interactive")
            continue;
        if (flag == "--plain") {
            options.plain = true;
            continue;
        }
        if (i + 1 >= args.size()) {
            error = flag == "--assets" || flag == "--data-dir" || flag == "--part" ||
                            flag == "--chapter" || flag == "--lang" || flag == "--speed"
                        ? std::string(flag) + " needs a value"
                        : "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
        const std::string value = args[++i];
        if (flag == "--assets") {
            options.assets = value;
        } else if (flag == "--data-dir") {
            options.dataDir = value;
        } else if (flag == "--part") {
            if (value != "main" && value != "bonus")
                return error = "--part takes main or bonus", false;
            options.bonus = value == "bonus";
        } else if (flag == "--chapter") {
            options.chapter = value;
        } else if (flag == "--lang") {
            if (!ParseLanguage(value, options.lang, error))
                return false;
        } else if (flag == "--speed") {
            char* end = nullptr;
            const double speed = std::strtod(value.c_str(), &end);
            if (end == value.c_str() || *end != '\0' || !(speed > 0))
                return error = "--speed takes a positive number", false;
            options.speed = static_cast<float>(speed);
        } else {
            error = "unknown argument \"" + std::string(flag) + "\"";
            return false;
        }
    }
    return true;
}

int TerminalPlay::Main(std::span<char*> args) {
    return CommandMain("play", USAGE, args, &Parse,
                       [](const TerminalOptions& options) { return Run(options); });
}

int TerminalPlay::Run(const TerminalOptions& options) {
    fs::path data = options.dataDir;
    if (data.empty() && DefaultDataDir)
        data = DefaultDataDir();
    if (data.empty()) {
        std::cerr << "play: no data folder; give one with --data-dir\n";
        return 2;
    }
    engine::Files::SetAssetsDir(options.assets);
    engine::Files::SetDataDir(data);
    engine::Files::CreateDirectories(data);
    // The game's log goes to its file, as the window's does: the terminal is the player's.
    engine::Log::SetStderrEnabled(false);
    engine::Log::OpenFile(engine::Files::DataPath("chatquest.log"));
    engine::Preferences::Open(engine::Files::DataPath("prefs.json"));
    engine::Device::SetSystemLanguage(
        PlayCommand::DeviceLocale(std::getenv("LANG"), std::getenv("LANGUAGE")));
    if (!options.lang.empty())
        game::StringsProject::SaveLanguage(options.lang);
    if (options.speed)
        engine::Preferences::SetFloat(game::Settings::MESSAGES_SPEED, *options.speed);
    engine::Preferences::Flush();
    engine::Fonts::UseApproximateMetrics();
    engine::Sprite::UseBlankImages();

    int code = 0;
    try {
        game::RegisterScenes();
        TerminalSession session(options, std::cout);
        if (!session.Start())
            return 2;
        EnterRawMode();
        signal(SIGINT, OnStopSignal);
        signal(SIGTERM, OnStopSignal);
        signal(SIGHUP, OnStopSignal);
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        bool open = true;
        while (open) {
            struct pollfd in = {STDIN_FILENO, POLLIN, 0};
            if (poll(&in, 1, 20) > 0) {
                char bytes[64];
                const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
                if (n > 0)
                    session.Keys(std::string_view(bytes, static_cast<std::size_t>(n)));
                else if (n == 0 && !isatty(STDIN_FILENO))
                    session.Leave();  // the input ended: as if the player left
            }
            if (stopSignal)
                session.Leave();
            const Clock::time_point now = Clock::now();
            open = session.Advance(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    } catch (const std::exception& failure) {
        RestoreTerminal();
        std::cerr << "play: " << failure.what() << '\n';
        code = 1;
    }
    RestoreTerminal();
    std::cout << '\n';
    engine::Preferences::Flush();
    engine::Log::CloseFile();
    return code;
}

}  // namespace tools
