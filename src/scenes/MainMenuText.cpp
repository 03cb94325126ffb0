#include "scenes/MainMenuText.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

void ShrinksToFit::Fit() {
    auto* text = GetComponent<engine::Text>();
    auto* rect = GetComponent<engine::RectTransform>();
    if (!text || !rect || fullSize <= 0) {
        return;
    }
    const float box = rect->rect().width;
    if (text->text == *fitted && box == *fittedWidth) {
        return;
    }
    fitted = text->text;
    fittedWidth = box;
    text->fontSize = fullSize;
    const float width = text->preferredWidth();
    if (width > box && width > 0.0f) {
        const int fits = static_cast<int>(static_cast<float>(fullSize) * box / width);
        text->fontSize = std::max(smallestSize, fits);
    }
}

}  // namespace game
