#pragma once
// A template ("prefab"): a builder function that makes a fresh object tree. The template itself
// is one such tree, built once per world and kept inactive, so its values can be read without
// making a copy.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"

namespace engine {

class Template {
public:
    // Builds the tree under parent (null for the root) and returns its top object.
    using Builder = std::function<GameObject&(World&, Transform* parent)>;

    Template() = default;
    Template(std::string name, Builder builder);

    const std::string& name() const { return name_; }
    explicit operator bool() const { return static_cast<bool>(builder_); }

    // A fresh, active copy under parent (kept in the parent's space).
    GameObject& Instantiate(Transform* parent = nullptr) const;
    GameObject& Instantiate(const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr) const;
    // The kept template tree: inactive, never updated, for reading values.
    GameObject& instance() const;

private:
    std::string name_;
    Builder builder_;
    mutable Ref<GameObject> instance_;
};

}  // namespace engine
