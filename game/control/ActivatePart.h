#pragma once
// Tapping a part in flight: a part of another vehicle makes that vehicle the target (or clears
// it when it already was), a free docking port of the own vehicle enters docking control, a
// cockpit or camera enters driving control, and any other part with states advances its state
// (an engine lights, a parachute opens). Only at the normal rate of time, in normal control and
// the rocket view, and only for a press and release on the same part that did not begin over
// the interface, with at most one finger down.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/vehicle/Part.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class RocketController;

class ActivatePart : public engine::Component {
public:
    static constexpr float kReach = 100.0f;  // m of the ray from the camera
    uint32_t AllowedLayer = kPartQueryMask;
    engine::Ref<RocketController> rc;
    engine::Vector2 initialTouchPos;
    bool isClickValid = false;
    engine::Ref<engine::GameObject> SelectedPart;

    void LateUpdate() override;
    void ActivateSelectedPart(engine::GameObject& part);

private:
    // The part object under a screen point, or null.
    engine::GameObject* PartUnder(const engine::Vector2& screen) const;
};

}  // namespace orvanta
