#pragma once
// Scenery that turns with simulated time: every frame its object turns about `axis` (its own
// frame) by `speed` degrees per simulated second, so it stands still while the game is paused and
// turns faster under time warp.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

namespace orvanta {

class SpinTime : public engine::Component {
public:
    engine::Vector3 axis{0.0f, 1.0f, 0.0f};
    float speed = 1.0f;  // degrees per simulated second

    void Update() override;
};

}  // namespace orvanta
