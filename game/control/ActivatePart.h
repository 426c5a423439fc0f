#pragma once
// Tapping a part in flight: a part of another vehicle makes that vehicle the target (or clears
// it when it already was), a free docking port of the own vehicle enters docking control, a
// cockpit or camera enters driving control, and any other part with states advances its state
// (an engine lights, a parachute opens). Only at the normal rate of time, in normal control and
// the rocket view, and only for a press and release on the same part that did not begin over
// the interface, with at most one finger down. While such a press is held on the part it is
// highlighted: the object's first child takes the touched collider's mesh and place. A part whose
// state a tap advances plays the activation sound of `ActivationSound`.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "game/vehicle/Part.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine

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
    engine::Ref<engine::AudioSource> ActivationSound;

    void LateUpdate() override;
    void ActivateSelectedPart(engine::GameObject& part);

private:
    struct Touched {
        engine::GameObject* part = nullptr;
        engine::Transform* collider = nullptr;
    };
    // The part under a screen point and the collider the ray met, or nothing.
    Touched PartUnder(const engine::Vector2& screen) const;
    // The highlight (the first child) over the collider, its mesh copied when it last showed
    // another kind of part.
    void Highlight(const engine::Transform& collider, const engine::GameObject& part);
};

}  // namespace orvanta
