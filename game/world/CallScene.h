#pragma once
// The scene-flow component on every scene's "SceneController", and the process-wide flags of the
// scene flow.
#include "engine/core/Component.h"

namespace orvanta {

class CallScene : public engine::Component {
public:
    // The current scene is "RocketAssembly": part behaviours stay inert in the assembly building.
    static inline bool VABMode = false;
};

}  // namespace orvanta
