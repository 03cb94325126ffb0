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
    for (Component* c : go->components()) {
        if (auto* e = dynamic_cast<ILayoutElement*>(c); e && c->enabled()) {
            if (axis == Axis::Horizontal) {
                e->CalculateLayoutInputHorizontal();
            } else {
                e->CalculateLayoutInputVertical();
            }
        }
    }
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
    std::vector<Component*> parts = go->components();
    auto run = [&](bool selfControllers) {
        for (Component* c : parts) {
            auto* controller = dynamic_cast<ILayoutController*>(c);
            if (!controller || !c->enabled()) {
                continue;
            }
            if ((dynamic_cast<ILayoutSelfController*>(c) != nullptr) != selfControllers) {
                continue;
            }
            if (axis == Axis::Horizontal) {
                controller->SetLayoutHorizontal();
            } else {
                controller->SetLayoutVertical();
            }
        }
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
    for (Component* c : rect->gameObject()->components()) {
        auto* e = dynamic_cast<ILayoutElement*>(c);
        if (!e || !c->isActiveAndEnabled()) {
            continue;
        }
        int priority = e->layoutPriority();
        if (priority < bestPriority) {
            continue;
        }
        float v = get(*e);
        if (v < 0.0f) {
            continue;
        }
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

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
    for (LayoutElement* e : rect->gameObject()->GetComponents<LayoutElement>()) {
        if (e->enabled() && e->ignoreLayout) {
            return true;
        }
    }
    return false;
}

}  // namespace engine
