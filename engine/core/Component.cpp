/*
 * Links a component to its object and world: most calls are passed on through gameObject_, which
 * must be set first. Routines and delayed calls are registered with the world under this
 * component's pointer, which is how the stop and cancel calls find them.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

World& Component::world() const { return gameObject_->world(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

// Must run again whenever one of these inputs changes, since the result is stored.
void Component::RefreshRunsUpdates() {
    runsUpdates_ = started_ && enabled_ && !isBeingDestroyed() && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    RefreshRunsUpdates();
    if (enabled) {
        // On an inactive object only the flags change, and the world is not told.
        if (gameObject_->activeInHierarchy()) world().ActivateComponent(*this);
    } else {
        world().DeactivateComponent(*this);
    }
}

void Component::StartRoutine(Routine routine) { world().routines().Start(std::move(routine), this); }

void Component::StopAllRoutines() { world().routines().StopAll(this); }

void Component::Invoke(std::function<void()> fn, double delaySeconds) {
    // A repeat interval of 0 marks a single call.
    world().routines().Invoke(std::move(fn), delaySeconds, 0.0, this);
}

void Component::InvokeRepeating(std::function<void()> fn, double delaySeconds, double repeatSeconds) {
    world().routines().Invoke(std::move(fn), delaySeconds, repeatSeconds, this);
}

void Component::CancelInvoke() { world().routines().CancelInvokes(this); }

bool Component::IsInvoking() const { return world().routines().IsInvoking(this); }

}  // namespace engine
