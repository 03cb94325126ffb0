/*
 * Converts positions, directions, rotations and scales between a node's local space and the world.
 * Every query walks the parent chain anew and nothing is cached, so a changed local field shows in
 * the next call. ToParent and FromParent handle a single node; the public methods chain them, and
 * the setters write only local fields.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

namespace {

// A zero scale flattens a dimension; going back yields 0 there instead of infinities.
float SafeDivide(float v, float s) {
    return s != 0.0f ? v / s : 0.0f;
}

}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent();
    return p ? p->transform() : nullptr;
}

Vec3 Transform::ToParent(Vec3 p, bool withTranslation) const {
    // Local (1, 0) with scale 2, rotation 90 and position (5, 0) becomes (2, 0), then (0, 2), then
    // (5, 2).
    const Vec3 s = p * localScale;
    const float radians = localRotationZ * kDeg2Rad;
    const float c = std::cos(radians);
    const float n = std::sin(radians);
    Vec3 r{s.x * c - s.y * n, s.x * n + s.y * c, s.z};
    return withTranslation ? r + localPosition : r;
}

Vec3 Transform::FromParent(Vec3 p, bool withTranslation) const {
    // Undoes ToParent in reverse order: move, rotation, then scale.
    const Vec3 t = withTranslation ? p - localPosition : p;
    const float radians = -localRotationZ * kDeg2Rad;
    const float c = std::cos(radians);
    const float n = std::sin(radians);
    const Vec3 r{t.x * c - t.y * n, t.x * n + t.y * c, t.z};
    return {SafeDivide(r.x, localScale.x), SafeDivide(r.y, localScale.y),
            SafeDivide(r.z, localScale.z)};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    for (const Transform* t = this; t; t = t->parent()) {
        local = t->ToParent(local, true);
    }
    return local;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // The outermost node was applied last, so it must be undone first: recurse to the root before
    // applying this node.
    if (const Transform* p = parent()) {
        world = p->InverseTransformPoint(world);
    }
    return FromParent(world, true);
}

Vec3 Transform::TransformVector(Vec3 local) const {
    for (const Transform* t = this; t; t = t->parent()) {
        local = t->ToParent(local, false);
    }
    return local;
}

Vec3 Transform::InverseTransformVector(Vec3 world) const {
    if (const Transform* p = parent()) {
        world = p->InverseTransformVector(world);
    }
    return FromParent(world, false);
}

Vec3 Transform::Position() const {
    const Transform* p = parent();
    // localPosition is already in parent space, so the walk starts at the parent; starting here
    // would apply this node's own scale and rotation to it.
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::RotationZ() const {
    float sum = 0.0f;
    for (const Transform* t = this; t; t = t->parent()) {
        sum += t->localRotationZ;
    }
    return sum;
}

void Transform::SetRotationZ(float worldDegrees) {
    const Transform* p = parent();
    // Angles are not wrapped: asking for 10 under a parent at 350 stores -340, and RotationZ()
    // sums back to 10.
    localRotationZ = p ? worldDegrees - p->RotationZ() : worldDegrees;
}

Vec3 Transform::LossyScale() const {
    Vec3 scale = Vec3::One();
    for (const Transform* t = this; t; t = t->parent()) {
        scale = scale * t->localScale;
    }
    return scale;
}

}  // namespace engine
