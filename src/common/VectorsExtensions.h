/*
 * Small arithmetic on vectors passed by value, so the caller's vector stays as it was and calls
 * can be nested.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

// Value helpers on 2-D and 3-D vectors; each returns a new vector.
namespace game::ExtensionMethods {

inline engine::Vec2 Abs(engine::Vec2 v) {
    return {std::fabs(v.x), std::fabs(v.y)};
}
inline engine::Vec3 Abs(engine::Vec3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// The larger and the smaller component.
inline float Max(engine::Vec2 v) {
    // The comparison is signed: {3, -5} gives 3. For the largest extent take Abs first, which
    // gives 5.
    return std::max(v.x, v.y);
}
inline float Min(engine::Vec2 v) {
    return std::min(v.x, v.y);
}

inline engine::Vec2 WithX(engine::Vec2 v, float x) {
    return {x, v.y};
}
inline engine::Vec2 WithY(engine::Vec2 v, float y) {
    return {v.x, y};
}
inline engine::Vec3 WithX(engine::Vec3 v, float x) {
    return {x, v.y, v.z};
}
inline engine::Vec3 WithY(engine::Vec3 v, float y) {
    return {v.x, y, v.z};
}
inline engine::Vec3 WithZ(engine::Vec3 v, float z) {
    return {v.x, v.y, z};
}

inline engine::Vec2 AddX(engine::Vec2 v, float dx) {
    return {v.x + dx, v.y};
}
inline engine::Vec2 AddY(engine::Vec2 v, float dy) {
    return {v.x, v.y + dy};
}
inline engine::Vec3 AddX(engine::Vec3 v, float dx) {
    return {v.x + dx, v.y, v.z};
}
inline engine::Vec3 AddY(engine::Vec3 v, float dy) {
    return {v.x, v.y + dy, v.z};
}
inline engine::Vec3 AddZ(engine::Vec3 v, float dz) {
    return {v.x, v.y, v.z + dz};
}

// A 2-D vector has no z of its own, so the caller supplies it or gets 0.
inline engine::Vec3 AsVector3(engine::Vec2 v, float z = 0.0f) {
    return {v.x, v.y, z};
}
// z is dropped: {1, 2, 3} sent through here and back through AsVector3 becomes {1, 2, 0}.
inline engine::Vec2 AsVector2(engine::Vec3 v) {
    return {v.x, v.y};
}

}  // namespace game::ExtensionMethods
