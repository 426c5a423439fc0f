#pragma once
// The splash picture of the title scene, on the picture's own object: on the first visit of the
// title in a run it stays for 3 seconds of game time, then hides; on every later visit it is
// hidden at once.
#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"

namespace orvanta {

class SplashScreen : public engine::Component {
public:
    static constexpr double kShownSeconds = 3.0;
    // The title has been visited in this run.
    static inline bool gamestarted = false;

    void Start() override;

private:
    static inline const bool processStateTracked_ = engine::ProcessState::Track(gamestarted);
};

}  // namespace orvanta
