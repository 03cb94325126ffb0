#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class Graphic;

// Pointer input for the UI. Each frame (from the first active Canvas's Update) it reads the left
// mouse button, or the first touch when there is one, from engine::Input, raycasts and delivers:
// press -> OnPointerDown (+ OnInitializePotentialDrag), moves past kDragThreshold while pressed ->
// OnBeginDrag then OnDrag per move, release -> OnPointerUp, OnPointerClick (when the release is
// over the pressed handler and no drag began), OnEndDrag. The wheel goes to the IScrollHandler
// under the pointer.
class EventSystem {
public:
    static constexpr float kDragThreshold = 10.0f;  // canvas pixels

    // The top-most graphic under a canvas point: canvases from the highest sortingOrder, then
    // objects in reverse drawing order; only active objects with an enabled Graphic whose
    // raycastTarget is on, inside every RectMask2D above it, not under a CanvasGroup that blocks
    // no raycasts. Null when nothing is hit.
    static Graphic* Raycast(Vec2 canvasPoint);

    // The nearest object from `hit` up (itself included) with an enabled component of kind T.
    template <class T>
    static T* GetEventHandler(GameObject* hit, GameObject** owner = nullptr) {
        for (GameObject* go = hit; go; go = go->parent()) {
            if (!go->activeInHierarchy()) {
                continue;
            }
            for (Component* c : go->components()) {
                if (auto* handler = c->template As<T>(); handler && c->isActiveAndEnabled()) {
                    if (owner) {
                        *owner = go;
                    }
                    return handler;
                }
            }
        }
        return nullptr;
    }

    // Runs one frame of pointer processing now (Canvas does it once per frame).
    static void Process();
    // The state of the pointer being tracked (for tests and tools).
    static const PointerEventData& CurrentPointer();
    static bool IsPointerPressed();
    // The control the mouse rests over (the owner of the click or press handler under it), or
    // null; none while a finger is down.
    static GameObject* HoveredObject();

    // The object that has keyboard focus (an InputField being edited), or null.
    static GameObject* currentSelectedGameObject();
    static void SetSelectedGameObject(GameObject* object);

    // Forgets the pointer and the selection (a new scene, a test).
    static void Reset();
};

}  // namespace engine
