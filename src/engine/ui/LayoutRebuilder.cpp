#include "engine/ui/LayoutRebuilder.h"

#include <climits>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutInterfaces.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Children first: a parent's sizes are made of its children's.
void Calculate(GameObject* go, Axis axis) {
    if (!go->activeInHierarchy()) {
        return;
    }
    const std::vector<GameObject*>& children = go->activeChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Calculate(children[i], axis);
    }
    go->ForEachComponent([axis](Component* c) {
        if (auto* e = c->As<ILayoutElement>(); e && c->enabled()) {
            if (axis == Axis::Horizontal) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    });
}

// Parents first: a group sets its children's rectangles from its own. On one object the self
// controllers (fitters) run before the groups, so a group lays out in its fitted size.
void Control(GameObject* go, Axis axis) {
    if (!go->activeInHierarchy()) {
        return;
    }
    if (auto* rt = go->GetComponent<RectTransform>()) {
        rt->Refresh();
    }
    auto run = [&](bool selfControllers) {
        go->ForEachComponent([&](Component* c) {
            auto* controller = c->As<ILayoutController>();
            if (!controller || !c->enabled()) {
                return;
            }
            if ((c->As<ILayoutSelfController>() != nullptr) != selfControllers) {
                return;
            }
            if (axis == Axis::Horizontal) {
                controller->SetLayoutHorizontal();
            } else {
                controller->SetLayoutVertical();
            }
        });
    };
    run(true);
    run(false);
    const std::vector<GameObject*>& children = go->activeChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
        Control(children[i], axis);
    }
}

template <class Getter>
float LayoutProperty(const RectTransform* rect, Getter get, float fallback) {
    if (!rect || !rect->gameObject()) {
        return fallback;
    }
    float value = fallback;
    int bestPriority = INT_MIN;
    rect->gameObject()->ForEachComponent([&](Component* c) {
        auto* e = c->As<ILayoutElement>();
        if (!e || !c->isActiveAndEnabled()) {
            return;
        }
        int priority = e->layoutPriority();
        if (priority < bestPriority) {
            return;
        }
        float v = get(*e);
        if (v < 0.0f) {
            return;
        }
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (v > value) {
            value = v;
        }
    });
    return value;
}

}  // namespace

// Heights are calculated only after widths are applied to the whole subtree, because a height may
// depend on the final width, as with wrapped text. A null root or one without an object does
// nothing.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root || !root->gameObject()) {
        return;
    }
    GameObject* go = root->gameObject();
    Calculate(go, Axis::Horizontal);
    Control(go, Axis::Horizontal);
    Calculate(go, Axis::Vertical);
    Control(go, Axis::Vertical);
}

float LayoutUtility::GetMinSize(const RectTransform* rect, Axis axis) {
    return axis == Axis::Horizontal
               ? LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.minWidth(); }, 0.0f)
               : LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.minHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform* rect, Axis axis) {
    float preferred =
        axis == Axis::Horizontal
            ? LayoutProperty(
                  rect, [](const ILayoutElement& e) { return e.preferredWidth(); }, 0.0f)
            : LayoutProperty(
                  rect, [](const ILayoutElement& e) { return e.preferredHeight(); }, 0.0f);
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform* rect, Axis axis) {
    return axis == Axis::Horizontal
               ? LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.flexibleWidth(); }, 0.0f)
               : LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.flexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform* rect) {
    if (!rect || !rect->gameObject()) {
        return true;
    }
    bool ignores = false;
    rect->gameObject()->ForEachComponent([&](Component* c) {
        if (auto* e = c->As<LayoutElement>(); e && e->enabled() && e->ignoreLayout) {
            ignores = true;
        }
    });
    return ignores;
}

}  // namespace engine
