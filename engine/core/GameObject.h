/*
 * Holds a scene object's components and answers searches by type over the object, its descendants
 * and its ancestors. AddComponent builds a component, works out its phases at compile time and
 * passes both to Attach, which stores the component and registers it with the world. The searches
 * test components with dynamic_cast and move through the tree by way of Transform. The tree
 * searches are defined at the bottom, after Transform.h is included, because they call into a
 * complete Transform.
 */
#pragma once
// A named object in the scene tree: a Transform, a tag, a layer, an active flag and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Transform;
class World;

// The per-frame phases a component type takes part in, found from which callbacks it overrides.
enum Phase : unsigned {
    kPhaseFixedUpdate = 1u << 0,
    kPhaseUpdate = 1u << 1,
    kPhaseLateUpdate = 1u << 2,
};

// Taking the address of an inherited member function gives a pointer typed by the class that
// declares it. &T::Update therefore has the Callback type only while no class between Component
// and T overrides it. A type that overrides just Update and LateUpdate gets 2 | 4 = 6.
template <class T>
constexpr unsigned PhasesOf() {
    using Callback = void (Component::*)();
    unsigned phases = 0;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Callback>) phases |= kPhaseFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::Update), Callback>) phases |= kPhaseUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Callback>) phases |= kPhaseLateUpdate;
    return phases;
}

class GameObject final : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Valid only after the first Attach has set transform_.
    Transform& transform() const { return *transform_; }
    World& world() const { return *world_; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), PhasesOf<T>());
        return ref;
    }

    // Scans in the order of attachment and returns the first match, or null. T may be a base
    // class, since dynamic_cast also accepts components derived from it.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        AppendComponents(out);
        return out;
    }
    // This object first, then its descendants depth first; inactive ones only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const;
    template <class T>
    std::vector<T*> GetComponentsInParent() const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    friend class Transform;
    GameObject(World& world, std::string name);

    template <class T>
    void AppendComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    void AppendInChildren(std::vector<T*>& out, bool includeInactive) const;

    void Attach(std::unique_ptr<Component> component, unsigned phases);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // set by the world once the object is in the tree
    bool persistent_ = false;         // survives scene changes
    // Points at a component owned by components_; growing that vector moves the unique_ptrs, not
    // the components, so the address holds.
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/Transform.h"

namespace engine {

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
void GameObject::AppendInChildren(std::vector<T*>& out, bool includeInactive) const {
    // An inactive object ends the walk here, so its whole subtree is skipped without looking at
    // the children.
    if (!includeInactive && !activeInHierarchy_) return;
    AppendComponents(out);
    for (int i = 0; i < transform_->childCount(); ++i)
        transform_->GetChild(i).gameObject().AppendInChildren(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    // One child's subtree is finished before the next child is tried: a match in a grandchild
    // under child 0 is returned ahead of one on child 1 itself.
    for (int i = 0; i < transform_->childCount(); ++i)
        if (T* t = transform_->GetChild(i).gameObject().template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    AppendInChildren(out, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    // No active check is made on the way up, so inactive ancestors are searched too.
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().template GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInParent() const {
    std::vector<T*> out;
    // Results run from this object's components up to the root's.
    for (const Transform* t = transform_; t; t = t->parent()) t->gameObject().AppendComponents(out);
    return out;
}

}  // namespace engine
