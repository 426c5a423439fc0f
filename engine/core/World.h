#pragma once
// Every object of the running game, and the frame that drives them:
//   fixed steps (FixedUpdate, then each subsystem's fixed step: physics and contacts), as many as
//   the game time asks; Update; routines and delayed calls that are due; LateUpdate; rendering
//   (subsystems); end-of-frame routines; scene switch; removal of destroyed objects.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

// An engine service that takes part in the frame (physics, input, rendering, sound).
class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}              // before any game code: input events
    virtual void FixedStep(float /*dt*/) {}   // after every FixedUpdate pass: integration, contacts
    virtual void Render() {}                  // after LateUpdate: cameras and their post-render callbacks
    virtual void EndFrame() {}                // after destroyed objects are gone
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of this process (there is one at a time).
    static World& current();
    static World* currentOrNull() { return current_; }

    // A new active object at the root, or under parent (keeping the parent's space).
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    // Asks for the object, its descendants and their components to be removed at the end of this
    // frame; until then they report isBeingDestroyed().
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    void Destroy(GameObject& object, double delaySeconds);
    // Keeps a root object when scenes change.
    void DontDestroyOnLoad(GameObject& object);

    // The first active object with this name, in creation order; a path "a/b/c" starts at a root.
    GameObject* Find(std::string_view nameOrPath) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    std::vector<GameObject*> rootObjects() const;

    // One frame that really took realSeconds.
    void Step(double realSeconds);

    SceneManager& scenes() { return scenes_; }
    RoutineScheduler& routines() { return routines_; }

    void AddSubsystem(Subsystem& subsystem);
    void RemoveSubsystem(Subsystem& subsystem);

    // Application events: delivered to every active component at once.
    void SendApplicationPause(bool paused);
    // Delivers OnApplicationQuit to every active component and marks the world as finished.
    void Quit();
    bool quitting() const { return quit_; }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    void Register(Component& component, unsigned phases);
    void RefreshActive(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void OnParentChanged(GameObject& object);
    int RootIndex(const GameObject& object) const;

    void FlushStarts();
    template <class Fn>
    void RunPhase(std::vector<Component*>& list, Fn&& call);
    void MarkForDestruction(GameObject& object);
    void DestroyPending();
    void DestroyNow(GameObject& object);
    void ForEachActiveComponent(const std::function<void(Component&)>& fn);
    void UnloadSceneObjects();

    static inline World* current_ = nullptr;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> fixedUpdate_, update_, lateUpdate_;
    std::vector<Component*> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingComponentDestroy_;
    std::vector<Subsystem*> subsystems_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    bool quit_ = false;
    bool tearingDown_ = false;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (const auto& o : objects_)
        if ((includeInactive || o->activeInHierarchy()) && !o->isBeingDestroyed())
            if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (const auto& o : objects_)
        if ((includeInactive || o->activeInHierarchy()) && !o->isBeingDestroyed()) o->AppendComponents(out);
    return out;
}

}  // namespace engine
