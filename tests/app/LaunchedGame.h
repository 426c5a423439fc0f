#pragma once
// A fresh data root with the Sky Hopper launched from Kourou through the planner's launch, and the
// game's scenes with "Launch" open on it, its flight driver running (2.2 s after the scene opened).
#include <gtest/gtest.h>

#include <filesystem>

#include "app/SceneList.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "game/scenes/GameWiring.h"
#include "game/world/CallLaunch.h"
#include "game/world/RocketGenerator.h"
#include "tests/support/TempDir.h"

namespace orvanta {

class LaunchedGame : public ::testing::Test {
protected:
    LaunchedGame() {
        namespace fs = std::filesystem;
        WireGameLayers();
        engine::Paths::SetDataRoot(data);
        fs::create_directories(data / "Rockets" / "Saves");
        fs::copy_file(fs::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / "Sky Hopper.build",
                      data / "Rockets" / "Saves" / "Sky Hopper.build");
        RegisterScenes(world.scenes());
        world.scenes().LoadScene("Planner");
        Step();
        RocketGenerator::rocketName = "Sky Hopper";
        RocketGenerator::rocketIsPersistent = false;
        RocketGenerator::launchLocationName = "Kourou";
        EXPECT_TRUE(CallLaunch::launchStep.generate().ok());
        world.scenes().LoadScene("Launch");
        // The scene opens, and the flight driver starts 2 s later.
        Step(110);
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) world.Step(0.02);
    }

    engine::test::TempDir dir;
    std::filesystem::path data = dir / "Orvanta";
    engine::World world;
    engine::PhysicsWorld physics{world};
};

}  // namespace orvanta
