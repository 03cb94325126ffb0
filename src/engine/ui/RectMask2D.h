#pragma once

#include "engine/core/Component.h"

namespace engine {

// Clips drawing and pointer hits of its subtree to its own rectangle (the axis-aligned bounds of
// the world corners). Put it on a ScrollRect's viewport.
class RectMask2D : public ComponentOf<RectMask2D> {};

}  // namespace engine
