#pragma once
// Scene-wide lighting values.
#include "engine/core/ProcessState.h"
#include "engine/math/Color.h"

namespace engine {

struct RenderSettings {
    // Light that reaches every lit surface from all around (a little more from above).
    static inline Color ambientLight{0.32f, 0.35f, 0.42f, 1.0f};

private:
    static inline const bool processStateTracked_ = ProcessState::Track(ambientLight);
};

}  // namespace engine
