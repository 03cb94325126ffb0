#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

bool Graphic::IsRaycastLocationValid(Vec2 /*localPoint*/) const {
    return true;
}

}  // namespace engine
