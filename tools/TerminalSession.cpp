#include "TerminalSessionImpl.h"

#include <algorithm>
#include <cmath>

#include "app/StoryLaunch.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "minigames/Minigame.h"
#include "minigames/constellation/ConstellationMinigame.h"
#include "minigames/photo/TornPhotoMinigame.h"
#include "scenes/QuestScene.h"
#include "scenes/Scenes.h"
#include "story/NodeTraveller.h"
#include "ui/DialogueAnimator.h"

namespace tools {

using namespace terminal;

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
        if (dialogue && dialogue->IsShown.value && !leaveConfirmed_ &&
            (!animator || !animator->IsAnimating.value)) {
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

}  // namespace tools
