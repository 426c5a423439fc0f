/*
 * Turns pointer input into two effects: a handle that rotates its own object with the mouse, and a
 * highlight that colours the touched face of a mesh. Both cast a ray from the main camera through
 * the pointer. The handle remembers its grab between frames in turning and axis, while the
 * highlight recolours private copies of material and mesh made in Awake.
 */
#include "game/assembly/EditorGizmos.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/math/Quaternion.h"
#include "engine/render/MeshRenderer.h"

namespace orvanta {

using engine::Vector3;

void RuntimeTransformGizmo::Update() {
    const engine::Camera* camera = engine::Camera::main();
    if (engine::Input::GetMouseButtonDown(0) && camera) {
        engine::RaycastHit hit;
        const auto* own = gameObject().GetComponent<engine::Collider>();
        if (own && engine::Physics::Raycast(camera->ScreenPointToRay(engine::Input::mousePosition()), hit,
                                            engine::Physics::kMaxQueryDistance, engine::Physics::kAllLayers) &&
            hit.collider.get() == own) {
            // The local axis nearest in direction to the grabbed point, seen from the centre.
            const Vector3 towards = hit.point - transform().position();
            // The axes are read once, at the grab, in world space; turning about one of them
            // leaves that axis itself unmoved, so it holds for the whole drag. On a tie the
            // earlier one stays: right, then up, then forward.
            const Vector3 axes[3] = {transform().right(), transform().up(), transform().forward()};
            float best = 1e9f;
            for (const Vector3& a : axes) {
                const float angle = Vector3::Angle(towards, a);
                if (angle < best) best = angle, axis = a;
            }
            turning = true;
        }
    }
    if (engine::Input::GetMouseButtonUp(0)) turning = false;
    // From the frame after the press: the pointer's jump to where it pressed is no turn.
    if (turning && !engine::Input::GetMouseButtonDown(0))
        transform().Rotate(axis, engine::Input::GetAxisRaw("Mouse X") * kDegreesPerUnit, engine::Space::World);
}

void RayDraw::Awake() {
    auto* renderer = gameObject().GetComponent<engine::MeshRenderer>();
    auto* filter = gameObject().GetComponent<engine::MeshFilter>();
    if (renderer && renderer->sharedMaterial()) {
        // Copies replace the shared assets, so the colours and _On set later change this object
        // alone and not others drawn with the same asset.
        material_ = std::make_shared<engine::Material>(*renderer->sharedMaterial());
        renderer->setSharedMaterial(material_);
    }
    if (filter && filter->sharedMesh()) {
        mesh_ = std::make_shared<engine::Mesh>(*filter->sharedMesh());
        filter->setSharedMesh(mesh_);
    }
    Clear();
}

void RayDraw::Clear() {
    if (mesh_) mesh_->setColors(std::vector<engine::Color>(static_cast<size_t>(mesh_->vertexCount()), engine::Color(0, 0, 0, 0)));
    if (material_) material_->SetFloat("_On", 0.0f);
    lit_ = false;
}

void RayDraw::Update() {
    const bool held = engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0;
    if (!held) {
        // lit_ keeps the colours from being rewritten on every idle frame.
        if (lit_) Clear();
        return;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera || !mesh_) return;
    const engine::Vector2 pointer =
        engine::Input::touchCount() > 0 ? engine::Input::GetTouch(0).position : engine::Input::mousePosition();
    engine::RaycastHit hit;
    // A miss, or a hit rejected below, leaves the last highlight standing until release.
    if (!engine::Physics::Raycast(camera->ScreenPointToRay(pointer), hit, engine::Physics::kMaxQueryDistance,
                                  engine::Physics::kAllLayers))
        return;
    const engine::Transform* hitParent = hit.transform() ? hit.transform()->parent() : nullptr;
    const engine::Transform* ownParent = transform().parent();
    if (!hitParent || !ownParent || hitParent->gameObject().name() != ownParent->gameObject().name()) return;
    // Mesh normals are in the object's own space, so the hit normal is turned back into it. The
    // squared limit 1e-10 means a difference under 1e-5: vertices facing the same way light up,
    // those of parallel faces included.
    const Vector3 normal = engine::Quaternion::Inverse(transform().rotation()) * hit.normal;
    std::vector<engine::Color> colours(static_cast<size_t>(mesh_->vertexCount()), engine::Color(0, 0, 0, 0));
    const std::vector<Vector3>& normals = mesh_->normals();
    for (size_t i = 0; i < colours.size() && i < normals.size(); ++i)
        if ((normals[i] - normal).sqrMagnitude() < 1e-10f) colours[i] = kLit;
    mesh_->setColors(std::move(colours));
    if (material_) material_->SetFloat("_On", 1.0f);
    lit_ = true;
}

}  // namespace orvanta
