#pragma once

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// The placement every scene object carries (go->transform()): a position, a scale and a rotation
// about z (degrees, counter-clockwise when y points up) relative to the parent. World values go
// through the whole parent chain: a point is scaled, then rotated, then moved, by each node in
// turn.
class Transform {
public:
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    float localRotationZ = 0.0f;

    GameObject* gameObject() const { return owner_; }
    // The parent object's transform; null for a root.
    Transform* parent() const;

    Vec3 Position() const;
    void SetPosition(Vec3 world);
    // The sum of the z rotations up the chain.
    float RotationZ() const;
    void SetRotationZ(float worldDegrees);
    // The product of the scales up the chain (exact without rotation or with uniform scales).
    Vec3 LossyScale() const;

    // A point in this transform's local space to world space, and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // Directions and offsets: rotation and scale only.
    Vec3 TransformVector(Vec3 local) const;
    Vec3 InverseTransformVector(Vec3 world) const;

private:
    friend class GameObject;
    explicit Transform(GameObject* owner) : owner_(owner) {}

    // This node alone: parent space from local space, and back.
    Vec3 ToParent(Vec3 p, bool withTranslation) const;
    Vec3 FromParent(Vec3 p, bool withTranslation) const;

    GameObject* owner_;
};

}  // namespace engine
