// The game's process-wide fields go back to their start-up values on a fresh start of the process
// state, so a test (or a later run in the same process) never sees what an earlier one left.
#include <gtest/gtest.h>

#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/control/RocketController.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/RocketManagement.h"
#include "game/locale/SettingsManager.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/UITouched.h"
#include "game/world/CallScene.h"
#include "game/world/GameFolders.h"
#include "game/world/MissionManager.h"
#include "game/world/RocketGenerator.h"
#include "game/world/SpacecraftThumb.h"
#include "game/world/ThumbTaker.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

// Gives the game's static fields values that differ from their start-up ones, calls
// ProcessState::ResetAll once, and compares each with its start-up value. The two halves mirror
// each other: a field changed above but not checked below, or checked without being changed, would
// prove nothing. A new process-wide field therefore needs a line in both.
TEST(ProcessState, EveryProcessWideFieldOfTheGameStartsAgain) {
    engine::World world;
    engine::GameObject& vehicle = world.CreateGameObject("Vehicle");
    CallScene::GamePaused = CallScene::VABMode = CallScene::loadScene = true;
    CallScene::CurrentRocket = "Hopper";
    CallScene::playTime = 12.5f;
    CallScene::FailureCause = "water";
    UITouched::UIT = UITouched::LastUIT = UITouched::UITD = true;
    WorldManager::worldName = "Quicksave";
    RocketGenerator::launchLocationName = "Baikonur";
    RocketGenerator::rocketName = "Hopper";
    RocketGenerator::rocketIsPersistent = true;
    MissionManager::missionInt = 4;
    GameFolders::firstTimeInGame = true;
    RocketController::ControlMode = RocketController::ControlModes::RCS;
    RocketManagement::SimulationTime = 50.0f;
    // Both pointers refer to a live object of the world, so finding them null later is the work of
    // the reset and not of a destroyed object.
    RocketManagement::RocketFocused = &vehicle;
    RocketManagement::NearestPlanet = &vehicle;
    // Fills the node and sets vehicleId to 7, so the empty node and the -1 below are both real
    // changes.
    ManeuverPlan::Restore(ManeuverNode{60.0, 100.0, 0.0, 0.0}, {1.0, 2.0, 3.0}, 7);
    SettingsManager::language = "german";
    TranslationManager::appStrings = TranslationManager::Table{{"menu.play", "Spielen"}};
    MakeDesignThumbCamera(world);
    MakeSpacecraftThumbCamera(world);
    engine::Input::setCursorLockState(engine::CursorLockMode::Locked);
    // Making the cameras has to set both instance pointers. Without this check the null tests at
    // the end could pass without a reset.
    ASSERT_TRUE(ThumbTaker::instance && SpacecraftThumb::instance);

    engine::ProcessState::ResetAll();

    EXPECT_FALSE(CallScene::GamePaused || CallScene::VABMode || CallScene::loadScene);
    EXPECT_EQ(CallScene::CurrentRocket, "");
    EXPECT_EQ(CallScene::playTime, 0.0f);
    // The start-up cause is a real one, not an empty string, which is why another cause is set
    // above.
    EXPECT_EQ(CallScene::FailureCause, "soil");
    EXPECT_FALSE(UITouched::UIT || UITouched::LastUIT || UITouched::UITD);
    EXPECT_EQ(WorldManager::worldName, "DefaultWorld");
    EXPECT_EQ(RocketGenerator::launchLocationName, "Alcantara");
    // The optional goes back to holding no value, which is different from holding an empty name.
    EXPECT_FALSE(RocketGenerator::rocketName.has_value());
    EXPECT_FALSE(RocketGenerator::rocketIsPersistent);
    EXPECT_EQ(MissionManager::missionInt, 0);
    EXPECT_FALSE(GameFolders::firstTimeInGame);
    EXPECT_EQ(RocketController::ControlMode, RocketController::ControlModes::Normal);
    EXPECT_EQ(RocketManagement::SimulationTime, 0.0f);
    EXPECT_FALSE(RocketManagement::RocketFocused);
    EXPECT_FALSE(RocketManagement::NearestPlanet);
    EXPECT_FALSE(ManeuverPlan::node.has_value());
    EXPECT_EQ(ManeuverPlan::vehicleId, -1);
    EXPECT_EQ(SettingsManager::language, "english");
    EXPECT_FALSE(TranslationManager::appStrings.has_value());
    EXPECT_FALSE(ThumbTaker::instance);
    EXPECT_FALSE(SpacecraftThumb::instance);
    EXPECT_EQ(engine::Input::cursorLockState(), engine::CursorLockMode::None);
    // The reset drops the static pointers to the vehicle, but the object still belongs to its
    // world.
    EXPECT_TRUE(world.Find("Vehicle")) << "the scene itself is not touched";
}

}  // namespace
}  // namespace orvanta
