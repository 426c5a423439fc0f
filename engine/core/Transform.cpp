/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters write the local
 * values and call MarkDirty, which flags the subtree; a later read goes through UpdateWorld, which
 * refreshes the ancestors first and then caches the matrix and rotation. World-space setters
 * convert into the parent's space and end in the local setters. Since cleaning runs from the
 * ancestors down and dirtying reaches the descendants, a dirty transform has no clean descendants,
 * and code that writes the fields directly has to restore that.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Assert.h"

namespace engine {
namespace {
// A parent scaled to zero on an axis gives a local scale of 0 there instead of infinity or NaN.
float SafeDivide(float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; }
}  // namespace

void Transform::MarkDirty() {
    // Counted before the early return, so a second change to an already dirty transform still
    // shows in sceneChanges.
    ++sceneChanges_;
    if (dirty_) {
        // Descendants are already dirty whenever this one is, except right after re-parenting,
        // which marks the moved subtree explicitly.
        return;
    }
    dirty_ = true;
    for (Transform* child : children_) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!dirty_) return;
    const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    if (parent_) {
        // Reading the parent's matrix cleans the parent first, recursively up to the root. The
        // parent stands on the left, so a point goes through the local transform before the
        // parent's.
        localToWorld_ = parent_->localToWorldMatrix() * local;
        worldRotation_ = (parent_->rotation() * localRotation_).normalized();
    } else {
        localToWorld_ = local;
        worldRotation_ = localRotation_;
    }
    dirty_ = false;
}

const Matrix4x4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    MarkDirty();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    MarkDirty();
}

void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    localPosition_ = p;
    localRotation_ = q.normalized();
    MarkDirty();
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

void Transform::setPosition(const Vector3& p) {
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (parent_) {
        SetLocalPositionAndRotation(parent_->InverseTransformPoint(p), Quaternion::Inverse(parent_->rotation()) * q);
    } else {
        SetLocalPositionAndRotation(p, q);
    }
}

Vector3 Transform::lossyScale() const {
    if (!parent_) return localScale_;
    const Vector3 p = parent_->lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    // A root with unit scale needs no matrix inverse: undo the translation, then the rotation. At
    // position (5, 0, 0) without rotation, world point (7, 0, 0) becomes (2, 0, 0).
    if (!parent_ && localScale_ == Vector3::one()) return Quaternion::Inverse(localRotation_) * (p - localPosition_);
    return localToWorldMatrix().inverse().MultiplyPoint3x4(p);
}

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
    return localToWorldMatrix().inverse().MultiplyVector(v);
}

void Transform::Translate(const Vector3& offset, Space space) {
    setPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
    const Quaternion q = Quaternion::Euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float angleDegrees, Space space) {
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * Quaternion::AngleAxis(angleDegrees, axis));
    } else {
        setRotation(Quaternion::AngleAxis(angleDegrees, axis) * rotation());
    }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angleDegrees) {
    const Quaternion q = Quaternion::AngleAxis(angleDegrees, axis);
    // Offset and orientation turn by the same rotation: from (3, 0, 0), 180 degrees about the y
    // axis through (1, 0, 0) lead to (-1, 0, 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(const Vector3& worldPoint, const Vector3& worldUp) {
    const Vector3 direction = worldPoint - position();
    if (direction.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::GetChild(int index) const {
    ENGINE_ASSERT(index >= 0 && index < childCount(), "child index out of range");
    return *children_[static_cast<size_t>(index)];
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with the name is taken for good: if a later part of the path is missing
        // under it, a sibling of the same name is not tried.
        for (const Transform* child : at->children_)
            if (child->gameObject().name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return at == this ? nullptr : const_cast<Transform*>(at);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return gameObject().world().RootIndex(gameObject());
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    // Removed first, so the index counts among the remaining siblings: in A, B, C, moving A to 1
    // gives B, A, C. SetAsLastSibling passes 3 there, which is clamped to 2.
    std::erase(siblings, this);
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

void Transform::Unlink() {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    ENGINE_ASSERT(!newParent || &newParent->gameObject().world() == &gameObject().world(),
                  "a parent must belong to the same world");
    ENGINE_ASSERT(!newParent || !newParent->IsChildOf(*this), "an object cannot become a child of its own descendant");
    // A cycle would make root() and the recursion through parents run forever. IsChildOf counts
    // the object itself, so parenting to itself is refused too.
    if (newParent && newParent->IsChildOf(*this)) return;

    // Read while the old parent is still linked, as all three depend on it.
    const Vector3 worldPos = position();
    const Quaternion worldRot = rotation();
    const Vector3 worldScale = lossyScale();

    Unlink();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);

    if (worldPositionStays) {
        if (parent_) {
            const Vector3 ps = parent_->lossyScale();
            localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y), SafeDivide(worldScale.z, ps.z)};
            localRotation_ = (Quaternion::Inverse(parent_->rotation()) * worldRot).normalized();
            localPosition_ = parent_->InverseTransformPoint(worldPos);
        } else {
            localScale_ = worldScale;
            localRotation_ = worldRot;
            localPosition_ = worldPos;
        }
    }
    // The fields were written without the setters. With the flag cleared, MarkDirty cannot return
    // early, so the subtree is invalidated before OnParentChanged runs callbacks that may read
    // world values.
    dirty_ = false;
    MarkDirty();
    gameObject().world().OnParentChanged(gameObject());
}

// Each SetParent takes the child out of children_, which is what ends the loop.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr, true);
}

}  // namespace engine
