#pragma once
// Base of every behaviour attached to a GameObject. Override the callbacks you need (as public
// members); the world calls only the phases a component type overrides, in creation order.
#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
struct Collision;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Lifecycle. Awake and OnEnable run at once for a component added to an active object
    // (otherwise when the object first becomes active); Start runs before its first update.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnPostRender() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTransformParentChanged() {}

    // Contacts of the rigid body on this object (see engine/physics).
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

    // Application events.
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Routines and delayed calls belong to this component and end with it (and stop when its
    // object is deactivated).
    void StartRoutine(Routine routine);
    void StopAllRoutines();
    void Invoke(std::function<void()> fn, double delaySeconds);
    void InvokeRepeating(std::function<void()> fn, double delaySeconds, double repeatSeconds);
    void CancelInvoke();
    bool IsInvoking() const;

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class World;

    GameObject* gameObject_ = nullptr;
    unsigned phases_ = 0;  // which per-frame callbacks this type overrides (World::Phase bits)
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableSent_ = false;  // OnEnable delivered and not yet matched by OnDisable
    // Started, enabled, not being destroyed and on an active object: kept up to date by the world
    // so the per-frame loops read one flag.
    bool runsUpdates_ = false;
    void RefreshRunsUpdates();
};

}  // namespace engine
