#pragma once
// The sea near the player: `WaterHandler`, on the sea patch (an object with a mesh renderer whose
// parent's parent is the home planet's body object). While the focused vehicle flies low near the
// home planet, the patch lies flat on the sea level straight below it, and its material gets the
// planet's position, the sun light's direction and the local vertical.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace orvanta {

class WaterHandler : public engine::Component {
public:
    static constexpr const char* kHomePlanetName = "Earth";
    static constexpr float kMaxAltitude = 10000.0f;  // m: above it, no sea patch is drawn

    void Update() override { UpdateWater(); }
    void LateUpdate() override { UpdateWater(); }

    // Shows or hides the patch and, when shown, lays it on the sea below the focused vehicle.
    void UpdateWater();

private:
    engine::Ref<engine::GameObject> sunLight_;
};

}  // namespace orvanta
