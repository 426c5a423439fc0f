#include "game/vehicle/Part.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/vehicle/Utility.h"

namespace orvanta {

void Part::Awake() {
    actualMass = Mass;
    if (Depth == 0.0f) Depth = Width;
}

void Part::CheckOccupationState() {
    occupiedUpwards = false;
    occupiedDownwards = false;
    const engine::Transform* container = transform().parent();
    if (!container) return;
    for (const int32_t neighbourId : id_connected) {
        const engine::GameObject* neighbour = Utility::idFindInsideSC(neighbourId, *container);
        if (!neighbour) continue;
        const engine::Vector3 p = transform().InverseTransformPoint(neighbour->transform().position());
        if (std::fabs(p.x) + std::fabs(p.z) >= 0.1f) continue;
        if (p.y > Height - 0.05f) {
            occupiedUpwards = true;
        } else if (p.y < 0.05f - Height) {
            occupiedDownwards = true;
        }
    }
}

}  // namespace orvanta
