#pragma once

#include <string>

namespace engine {

// Implemented by a component that wants the animation events of the animator on its object:
// each event of a playing clip arrives here by its function name, e.g. "OnAnimationEnd".
// A component answers the names it knows and ignores the rest.
class IAnimationEventReceiver {
public:
    virtual void OnAnimationEvent(const std::string& functionName) = 0;

protected:
    ~IAnimationEventReceiver() = default;
};

}  // namespace engine
