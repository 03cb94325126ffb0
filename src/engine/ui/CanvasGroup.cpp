/*
 * Answers what the groups above an object add up to, by walking from the object itself to the
 * root. A group with ignoreParentGroups ends the walk, but only after its own value has counted.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A disabled group is treated as absent, so its ignoreParentGroups does not stop the walk either.
CanvasGroup* GroupOn(const GameObject* go) {
    auto* group = go->GetComponent<CanvasGroup>();
    return group && group->enabled() ? group : nullptr;
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float alpha = 1.0f;
    for (const GameObject* go = object; go; go = go->parent()) {
        if (CanvasGroup* g = GroupOn(go)) {
            // Alphas of 0.5 here and 0.8 on the parent give 0.4, or 0.5 if this group ignores its
            // parents.
            alpha *= g->alpha;
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    for (const GameObject* go = object; go; go = go->parent()) {
        if (CanvasGroup* g = GroupOn(go)) {
            if (!g->interactable) {
                return false;
            }
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    for (const GameObject* go = object; go; go = go->parent()) {
        if (CanvasGroup* g = GroupOn(go)) {
            if (!g->blocksRaycasts) {
                return false;
            }
            if (g->ignoreParentGroups) {
                break;
            }
        }
    }
    return true;
}

}  // namespace engine
