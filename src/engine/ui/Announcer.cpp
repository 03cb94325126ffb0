#include "engine/ui/Announcer.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

struct AnnouncerState {
    Announcer::IListener* listener = nullptr;
    std::vector<Announcer::Action> actions;
    std::vector<std::size_t> requested;
    bool reducedMotion = false;
};

AnnouncerState& State() {
    static AnnouncerState state;
    return state;
}

}  // namespace

void Announcer::SetListener(IListener* listener) {
    State().listener = listener;
    State().actions.clear();
}

bool Announcer::HasListener() {
    return State().listener != nullptr;
}

void Announcer::Say(const std::string& text) {
    if (State().listener && !text.empty())
        State().listener->Said(text);
}

void Announcer::Offer(std::vector<Action> actions) {
    AnnouncerState& state = State();
    if (!state.listener || actions == state.actions)
        return;
    state.actions = std::move(actions);
    state.listener->ActionsChanged(state.actions);
}

const std::vector<Announcer::Action>& Announcer::Actions() {
    return State().actions;
}

bool Announcer::Press(std::size_t index) {
    const std::vector<Action>& actions = State().actions;
    if (index >= actions.size())
        return false;
    GameObject* object = actions[index].button.Get();
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    if (!button || !object->activeInHierarchy() || !button->IsInteractable())
        return false;
    button->Press();
    return true;
}

void Announcer::RequestPress(std::size_t index) {
    State().requested.push_back(index);
}

void Announcer::RunRequestedPresses() {
    // Each press may change the offered list: only the first of a burst is what was seen.
    std::vector<std::size_t> requested = std::move(State().requested);
    State().requested.clear();
    if (!requested.empty())
        Press(requested.front());
}

void Announcer::SetReducedMotion(bool reduced) {
    State().reducedMotion = reduced;
}

bool Announcer::ReducedMotion() {
    return State().reducedMotion;
}

}  // namespace engine
