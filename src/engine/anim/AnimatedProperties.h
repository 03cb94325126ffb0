#pragma once

#include "engine/anim/AnimationClip.h"

namespace engine {

class Component;
class GameObject;

// Reading and writing the properties a clip animates, on the object or the component of it
// that holds each.
namespace animated {

// The component a property lives on: none for those of the object and its transform.
Component* FindTarget(GameObject* go, AnimatedProperty property);
bool NeedsComponent(AnimatedProperty property);
AnimatedValue Read(GameObject* go, Component* c, AnimatedProperty property);
void Write(GameObject* go, Component* c, AnimatedProperty property, const AnimatedValue& v);
AnimatedValue Blend(const AnimatedValue& a, const AnimatedValue& b, float t);

}  // namespace animated
}  // namespace engine
