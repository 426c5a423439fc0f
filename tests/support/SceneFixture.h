#pragma once
// One-line scene set-up for tests: a fresh world with frames of a fixed length.
//   engine::test::SceneFixture f;
//   auto& probe = f.world.CreateGameObject("Probe");
//   f.Step(50);
#include "engine/core/World.h"

namespace engine::test {

class SceneFixture {
public:
    // Runs frames of frameSeconds each (the fixed step by default: one physics step a frame).
    void Step(int frames = 1, double frameSeconds = 0.02) {
        for (int i = 0; i < frames; ++i) world.Step(frameSeconds);
    }
    // Runs frames until the game clock has advanced by seconds.
    void RunFor(double seconds, double frameSeconds = 0.02) {
        Step(static_cast<int>(seconds / frameSeconds + 0.5), frameSeconds);
    }

    World world;
};

}  // namespace engine::test
