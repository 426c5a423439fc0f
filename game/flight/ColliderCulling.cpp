#include "game/flight/ColliderCulling.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/vehicle/Part.h"

namespace orvanta {

void RaycastChecker::Awake() {
    terrainLayer = (1u << PartGravity::kGroundLayer) | (1u << PartGravity::kTerrainLayer);
    rocketLayer = 1u << kPartLayer;
    // The culled colliders touch nothing; ray casts still see them.
    for (int layer = 0; layer < 32; ++layer) engine::Physics::IgnoreLayerCollision(kFocusedPartLayer, layer, true);
}

void RaycastChecker::Update() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    culled_ = focused && !focused->isBeingDestroyed() && !CheckProximity(*focused);
    UpdateColliderLayer(culled_);
}

void RaycastChecker::UpdateColliderLayer(bool focusedCulled) {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    for (engine::Transform* vehicle : transform().children()) {
        if (!vehicle->gameObject().GetComponent<PartGravity>()) continue;
        const int layer = focusedCulled && &vehicle->gameObject() == focused ? kFocusedPartLayer : kPartLayer;
        for (engine::Transform* part : vehicle->children()) {
            if (part->childCount() == 0 || !part->gameObject().GetComponent<Part>()) continue;
            engine::GameObject& first = part->GetChild(0).gameObject();
            if (first.layer() != layer) first.setLayer(layer);
        }
    }
}

bool RaycastChecker::CheckProximity(const engine::GameObject& focused) {
    const engine::Vector3 origin = focused.transform().position();
    for (int32_t i = 0; i < static_cast<int32_t>(directions.size()); ++i) {
        currentDirectionIndex = i;
        if (engine::Physics::Raycast(origin, directions[static_cast<size_t>(i)], rayDistance, terrainLayer)) return true;
    }
    // A ray that starts inside the ground (a vehicle resting on it, its root at the contact) finds
    // nothing, so the sphere looks for the ground as well as for other vehicles' parts. The
    // focused vehicle's own parts are not company.
    for (const engine::Ref<engine::Collider>& ref :
         engine::Physics::OverlapSphere(origin, detectionRadius, rocketLayer | terrainLayer)) {
        const engine::Collider* collider = ref.get();
        if (!collider) continue;
        const engine::Transform* t = &collider->transform();
        while (t->parent() && t->parent() != &focused.transform()) t = t->parent();
        if (!t->parent()) return true;
    }
    return false;
}

}  // namespace orvanta
