#pragma once

namespace game {

// Hears about one move of a MoveObject.
class IMoveObserver {
public:
    virtual ~IMoveObserver() = default;
    virtual void OnMoveStarted() = 0;
    virtual void OnMoveProgress(float progress) = 0;
    virtual void OnMoveCompleted() = 0;
    // Part of the contract for observers; the mover itself never sends it.
    virtual void OnMoveCanceled() = 0;
};

// The observer of a move started without one.
class DummyMoveObserver : public IMoveObserver {
public:
    void OnMoveStarted() override {}
    void OnMoveProgress(float) override {}
    void OnMoveCompleted() override {}
    void OnMoveCanceled() override {}
};

}  // namespace game
