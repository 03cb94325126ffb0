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
    const float height = rect->rect().height;
    if (text->text == fitted.value && box == fittedWidth.value && height == fittedHeight.value) {
        return;
    }
    fitted.value = text->text;
    fittedWidth.value = box;
    fittedHeight.value = height;
    text->fontSize = fullSize;
    if (wrapped) {
        // Lines break anew at each size: step down until they fit.
        while (text->fontSize > smallestSize && text->preferredHeight() > height) {
            --text->fontSize;
        }
        return;
    }
    const float width = text->preferredWidth();
    if (width > box && width > 0.0f) {
        const int fits = static_cast<int>(static_cast<float>(fullSize) * box / width);
        text->fontSize = std::max(smallestSize, fits);
    }
}

}  // namespace game
