#pragma once
// Buttons that stop and restart game time (the engine's time scale); the interface keeps moving.
#include "engine/core/Component.h"

namespace orvanta {

class PauseGame : public engine::Component {
public:
    void Pause();    // time scale 0
    void UnPause();  // time scale 1
};

}  // namespace orvanta
