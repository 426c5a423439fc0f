#pragma once
// The flight camera's shake. The flight display sets targetShakeAmount every frame (the engines'
// power and the air's drag) and an explosion sets shakeAmount to 10 at once; shakeAmount then
// follows the target, falling by a factor e every kSettleSeconds.
//
// The shake moves its camera by an offset of its own, applied after everything else has placed
// the camera (LateUpdate): the offset it added in the last frame is taken off first, unless the
// camera rig has set a new local position since, in which case the rig's position is the base.
// The rig therefore never sees the shake, and sees its own placement whenever it writes one.
#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/platform/Random.h"

namespace orvanta {

class CameraShake : public engine::Component {
public:
    float shakeAmount = 0.0f;        // 0 still .. 10 after an explosion
    float targetShakeAmount = 0.0f;  // 0 .. 1 from the display
    static constexpr float kSettleSeconds = 0.4f;
    static constexpr float kMetresPerUnit = 0.02f;  // m of offset per unit of shake, at most

    void LateUpdate() override;
    // The offset the shake adds to the camera's local position now.
    const engine::Vector3& offset() const { return offset_; }

private:
    engine::Vector3 offset_;
    engine::Vector3 placed_;  // the local position the shake left the camera at
    bool hasPlaced_ = false;
    engine::Random random_{7};
};

}  // namespace orvanta
