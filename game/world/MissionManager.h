#pragma once
// The mission the player is on. The missions themselves come with the mission display; the world
// keeps the index across runs.
#include <cstdint>

#include "engine/core/ProcessState.h"

namespace orvanta {

class MissionManager {
public:
    // Index, counted from 0, of the current mission; the world file's `missionInt`.
    static inline int32_t missionInt = 0;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(missionInt);
};

}  // namespace orvanta
