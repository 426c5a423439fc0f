#pragma once
// The flight controller on "Spacecrafts": the player's controls in flight and their process-wide
// state.
#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

namespace orvanta {

class RocketController : public engine::Component {
public:
    enum class ControlModes { Normal = 0, RCS = 1, Driving = 2 };

    // The current control mode; in RCS (docking control) the focused vehicle's part colliders are
    // switched off.
    static inline ControlModes ControlMode = ControlModes::Normal;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(ControlMode);
};

}  // namespace orvanta
