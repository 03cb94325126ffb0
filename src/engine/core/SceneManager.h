#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class GameObject;

// Scenes are builders registered by name. Loading one destroys every root object that is not
// persistent (OnDisable, OnDestroy), runs the builder, and then awakes what it made, in tree
// order: objects made by a builder are awoken only once the whole scene exists.
class SceneManager {
public:
    static void Register(const std::string& name, std::function<void()> builder);
    static bool IsRegistered(const std::string& name);
    // Deferred to the end of the current frame, and while late assets are still on their way
    // (LateAssets) until they are there; the last request wins. An unknown name is logged and
    // ignored.
    static void LoadScene(const std::string& name);
    // Loads at once (start-up, tests). Returns false (logged) for an unknown name.
    static bool LoadSceneNow(const std::string& name);
    static const std::string& ActiveSceneName();
    // The active scene's root objects in sibling order.
    static std::vector<GameObject*> RootObjects();
    // The hidden root of the objects that survive scene loads. Its children are the persistent
    // root objects; children added to it become persistent. It is never destroyed and a child's
    // parent() is null.
    static GameObject* PersistentRoot();
};

}  // namespace engine
