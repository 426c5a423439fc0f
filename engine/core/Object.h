#pragma once
// Base of everything that lives in a scene (objects and their components), and the weak
// reference that reads as empty once its target has been destroyed.
#include <concepts>
#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every Ref to it; cleared when the object is destroyed.
struct Anchor {
    Object* object = nullptr;
};
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t instanceId() const { return id_; }
    // True from the moment Destroy was asked for this object (or an ancestor), until it is gone
    // at the end of the frame.
    bool isBeingDestroyed() const { return destroying_; }

protected:
    Object();

private:
    template <class T>
    friend class Ref;
    friend class World;
    friend class GameObject;

    std::shared_ptr<detail::Anchor> anchor_;
    uint64_t id_;
    bool destroying_ = false;
    bool removing_ = false;  // in the subtree being removed right now
};

// A reference to an object or component that reads as empty once the target is destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : anchor_(target ? static_cast<const Object*>(target)->anchor_ : nullptr) {}
    Ref(T& target) : Ref(&target) {}
    template <class U>
        requires std::convertible_to<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return anchor_ && anchor_->object ? static_cast<T*>(anchor_->object) : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Present and not about to be destroyed at the end of this frame.
    bool alive() const {
        const T* t = get();
        return t && !static_cast<const Object*>(t)->isBeingDestroyed();
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;
    std::shared_ptr<detail::Anchor> anchor_;
};

}  // namespace engine
