#pragma once

#include "engine/core/Component.h"

namespace engine {

// Fades, disables or makes click-through a whole subtree: alpha multiplies every graphic below,
// interactable = false disables the selectables below, blocksRaycasts = false lets the pointer
// pass through the subtree. ignoreParentGroups stops the effect of groups further up.
class CanvasGroup : public ComponentOf<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the groups from `object` up (stopping at ignoreParentGroups).
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);
};

}  // namespace engine
