/*
 * Switches the first child by the focused vehicle's distance; without a vehicle it counts as far,
 * and without children nothing happens.
 */
#include "game/surface/SimpleLOD.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/flight/RocketManagement.h"

namespace orvanta {

void SimpleLOD::Update() {
    if (transform().childCount() == 0) return;
    const engine::GameObject* vehicle = RocketManagement::RocketFocused.get();
    const bool near =
        vehicle && engine::Vector3::Distance(vehicle->transform().position(), transform().position()) < LODDistance;
    engine::GameObject& child = transform().GetChild(0).gameObject();
    // SetActive is called only when the state changes.
    if (child.activeSelf() != near) child.SetActive(near);
}

}  // namespace orvanta
