#pragma once
// Collider culling on the vehicles' container: while nothing is near the focused vehicle (no
// ground within a ray's reach along the six world axes, no part of another vehicle within the
// detection radius) its part colliders stop colliding. They move to the focused-parts layer,
// which collides with nothing but still answers ray casts, so the heating's flow probes and the
// player's taps on parts keep finding them. Every other vehicle, and the focused one as soon as
// something comes near, keeps its colliders on the parts' layer.
#include <array>
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class RaycastChecker : public engine::Component {
public:
    float rayDistance = 100.0f;       // m, the ground probes' reach
    uint32_t terrainLayer = 0;        // the ground's layers (set at Awake)
    uint32_t rocketLayer = 0;         // the parts' layer (set at Awake)
    int32_t currentDirectionIndex = 0;  // the probe that found the ground, or the last one cast
    float detectionRadius = 100.0f;   // m around the focused vehicle
    std::array<engine::Vector3, 6> directions{engine::Vector3::up(),    engine::Vector3::down(),
                                              engine::Vector3::left(),  engine::Vector3::right(),
                                              engine::Vector3::forward(), engine::Vector3::back()};

    void Awake() override;
    void Update() override;
    // The first children of every vehicle's parts on their layer: the focused vehicle's on the
    // focused-parts layer while it is culled.
    void UpdateColliderLayer(bool focusedCulled);
    // Whether the ground or another vehicle's part is near the focused vehicle.
    bool CheckProximity(const engine::GameObject& focused);
    void EnableColliders() { UpdateColliderLayer(false); }
    void DisableColliders() { UpdateColliderLayer(true); }
    // Whether the focused vehicle's colliders are off now.
    bool FocusedCulled() const { return culled_; }

private:
    bool culled_ = false;
};

}  // namespace orvanta
