#include "quest/PrintingTextAnimation.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

std::string PrintingTextAnimation::Frame(int k, char symbol, int count) {
    std::string label(static_cast<std::size_t>(std::max(k, 0)), symbol);
    const int length = count - k;
    if (static_cast<int>(label.size()) < length) {
        label.append(static_cast<std::size_t>(length) - label.size(), ' ');
    }
    return label;
}

void PrintingTextAnimation::Awake() {
    textUI.value = GetComponent<engine::Text>();
}

void PrintingTextAnimation::OnEnable() {
    StartAnimation();
}

void PrintingTextAnimation::OnDisable() {
    running.value = {};
}

void PrintingTextAnimation::StartAnimation() {
    StopAnimation();
    if (!gameObject()->activeInHierarchy() || !enabled()) {
        return;
    }
    running.value = StartCoroutine(Animate());
}

void PrintingTextAnimation::StopAnimation() {
    if (running.value.IsRunning()) {
        StopCoroutine(running.value);
    }
    running.value = {};
}

engine::Coroutine PrintingTextAnimation::Animate() {
    int k = 0;
    while (true) {
        if (textUI.value) {
            textUI.value->SetText(Frame(k, animationSymbol, symbolCount));
        }
        k = k == symbolCount ? 0 : k + 1;
        const float step = symbolCount > 0 ? Speed / static_cast<float>(symbolCount) : Speed;
        co_await engine::WaitForSeconds{step};
    }
}

}  // namespace game
