/*
 * Carries out the state changes of a scene object, passing them on to the world or to Transform's
 * change counter.
 */
#include "engine/core/GameObject.h"

#include "engine/core/World.h"
#include "engine/platform/Assert.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    ENGINE_ASSERT(layer >= 0 && layer <= 31, "layers are numbered 0 to 31");
    if (layer < 0 || layer > 31 || layer == layer_) return;
    layer_ = layer;
    ++Transform::sceneChanges_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    world_->RefreshActive(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component, unsigned phases) {
    ENGINE_ASSERT(!isBeingDestroyed(), "components cannot be added to an object being destroyed");
    // Taken before the move below, which leaves component null.
    Component& c = *component;
    c.gameObject_ = this;
    // The first component attached is cast without a check, so it must be the Transform.
    if (!transform_) transform_ = static_cast<Transform*>(&c);
    components_.push_back(std::move(component));
    world_->Register(c, phases);
}

}  // namespace engine
