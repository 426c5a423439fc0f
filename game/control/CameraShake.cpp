#include "game/control/CameraShake.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace orvanta {

void CameraShake::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    if (dt > 0.0f) shakeAmount = targetShakeAmount + (shakeAmount - targetShakeAmount) * std::exp(-dt / kSettleSeconds);
    engine::Transform& t = transform();
    const engine::Vector3 current = t.localPosition();
    // Untouched since the last frame: the base is where the shake found it.
    const engine::Vector3 base = hasPlaced_ && current == placed_ ? current - offset_ : current;
    offset_ = dt > 0.0f ? random_.insideUnitSphere() * (shakeAmount * kMetresPerUnit) : offset_;
    placed_ = base + offset_;
    hasPlaced_ = true;
    t.setLocalPosition(placed_);
}

}  // namespace orvanta
