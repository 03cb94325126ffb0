#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"

namespace engine {
class Text;
}

namespace game {

// The typing dots of the indicator panel: the Text on its own object cycles through
// "   ", ". ", "..", "..." (with the defaults). The panel starts and stops it; it also starts
// itself when its object is enabled and stops when disabled, so showing the panel is enough.
class PrintingTextAnimation : public engine::ComponentOf<PrintingTextAnimation> {
public:
    // Seconds per symbolCount steps.
    float Speed = 1.0f;
    char animationSymbol = '.';
    int symbolCount = 3;

    PrintingTextAnimation() = default;

    void StartAnimation();
    void StopAnimation();
    bool IsAnimating() const { return running.value.IsRunning(); }

    // The label at step k: k symbols, padded with blanks to a length of count - k.
    static std::string Frame(int k, char symbol, int count);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Coroutine Animate();

    engine::InstanceOnly<engine::Text*> textUI{nullptr};
    engine::InstanceOnly<engine::CoroutineHandle> running;
};

}  // namespace game
