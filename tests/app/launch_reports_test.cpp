// The flight scene "Launch" with the game's scenes and a launched spacecraft: the flight's reports
// open as the scene flow's windows and lead on as they say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/SceneList.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flight/RocketManagement.h"
#include "game/locale/TranslationManager.h"
#include "game/scenes/GameWiring.h"
#include "game/ui/TemplateWindow.h"
#include "game/vehicle/Part.h"
#include "game/world/CallLaunch.h"
#include "game/world/CallScene.h"
#include "game/world/RocketGenerator.h"
#include "tests/app/LaunchedGame.h"

namespace orvanta {
namespace {

namespace fs = std::filesystem;

// Drives a launched flight through its own globals and hooks: a test sets the play time, calls the
// loss hook or destroys parts, steps the world, then judges the result by the open windows, the
// active scene and the World.info on disk. A report's button is clicked directly and the world
// stepped afterwards, before the test expects the next scene's name.
class LaunchReports : public LaunchedGame {
protected:
    // Searches the world afresh on each call and gives an empty list when there is no
    // "GameWindows" object. A window already marked for destruction is left out, so one that is
    // closing doesn't count as open. The pointers belong to the world's objects; fetch them again
    // after steps that may close a window.
    std::vector<TemplateWindow*> Windows() {
        std::vector<TemplateWindow*> open;
        if (engine::GameObject* windows = world.Find("GameWindows"))
            for (engine::Transform* child : windows->transform().children())
                if (auto* w = child->gameObject().GetComponent<TemplateWindow>(); w && !child->gameObject().isBeingDestroyed())
                    open.push_back(w);
        return open;
    }
    // Reads the file rather than the live world, so it shows what was really saved. A failed read
    // marks the test as failed and returns a default Json, since a gtest ASSERT can't be used in a
    // function that returns a value.
    engine::Json WorldInfo() const {
        auto text = engine::ReadTextFile(data / "Worlds" / "DefaultWorld" / "World.info");
        EXPECT_TRUE(text.ok());
        return text.ok() ? engine::ParseJson(text.value(), "World.info").value() : engine::Json();
    }
};

TEST_F(LaunchReports, EndingTheFlightAfterLandingFromThePauseMenuShowsTheReportAndGroundControlOpensThePlanner) {
    ASSERT_EQ(world.scenes().activeSceneName(), "Launch");
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);
    auto* driver = world.Find(kSpacecraftsName)->GetComponent<RocketManagement>();
    engine::GameObject* endFlight = driver->MissionSuccessfulButton.get();
    ASSERT_NE(endFlight, nullptr);
    EXPECT_EQ(endFlight->name(), "EndFlightButton");
    EXPECT_FALSE(endFlight->activeSelf()) << "not in the first 30 s of the flight";
    // Setting the clock spares stepping through 30 s of flight; the step after it lets the
    // button's state catch up.
    CallScene::playTime = 31.0f;
    Step();
    EXPECT_TRUE(endFlight->activeSelf()) << "resting on the home planet after 30 s";

    CallScene* callScene = world.Find("SceneController")->GetComponent<CallScene>();
    callScene->Pause();
    EXPECT_TRUE(CallScene::GamePaused);
    ASSERT_NE(callScene->Menu.get(), nullptr);
    EXPECT_TRUE(callScene->Menu->activeSelf());
    // The button must sit exactly two levels below "Menu", so regrouping the menu's objects breaks
    // this check.
    EXPECT_EQ(endFlight->transform().parent()->parent()->gameObject().name(), "Menu") << "on the pause menu";
    endFlight->GetComponent<engine::ui::Button>()->Press();
    // Checked before the next step: the press itself must unpause and hide the menu.
    EXPECT_FALSE(CallScene::GamePaused) << "the pause menu closes for the report";
    EXPECT_FALSE(callScene->Menu->activeSelf());
    Step();
    const std::vector<TemplateWindow*> open = Windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowFunction, 6);
    EXPECT_EQ(open[0]->ButtonText->text(), TranslationManager::Text("pause.groundcontrol"));
    // The flight is over: the spacecraft has left the world, the rest of it was saved.
    const engine::Json saved = WorldInfo();
    EXPECT_TRUE(saved["spacecrafts"].empty()) << saved;
    EXPECT_FALSE(saved["planets"].empty());
    EXPECT_EQ(world.scenes().activeSceneName(), "Launch") << "the report waits for the player";

    open[0]->ButtonClick();
    Step();
    EXPECT_EQ(world.scenes().activeSceneName(), "Planner");
}

TEST_F(LaunchReports, ALossOpensItsReportFourSecondsLaterWhoseButtonReturnsToTheAssemblyBuilding) {
    // Calls the hook directly instead of staging a crash; the cause "water" selects the
    // "failure.water" text checked below.
    RocketManagement::sceneHooks.lossReport("water");
    // 150 steps must fall short of 4 s and 210 must pass it, which holds for steps between about
    // 0.019 and 0.027 s. Another step length needs new counts.
    Step(150);
    EXPECT_TRUE(Windows().empty()) << "before 4 s";
    Step(60);
    const std::vector<TemplateWindow*> open = Windows();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]->windowFunction, 4);
    EXPECT_EQ(open[0]->DescriptionText->text(), TranslationManager::Text("failure.water"));
    open[0]->ButtonClick();
    // Stops at the first step that leaves "Launch"; the limit of 400 turns a scene change that
    // never comes into a failure below instead of an endless loop.
    for (int i = 0; i < 400 && world.scenes().activeSceneName() == "Launch"; ++i) Step();
    EXPECT_EQ(world.scenes().activeSceneName(), "RocketAssembly");
}

TEST_F(LaunchReports, AFocusedVehicleWithNothingLeftSendsThePlayerToThePlanner) {
    engine::GameObject* focused = RocketManagement::RocketFocused.get();
    ASSERT_NE(focused, nullptr);
    std::vector<engine::GameObject*> parts;
    // The parts are collected first, so nothing is destroyed while the list of children is being
    // walked.
    for (engine::Transform* child : focused->transform().children()) parts.push_back(&child->gameObject());
    for (engine::GameObject* part : parts) world.Destroy(*part);
    Step(3);
    EXPECT_EQ(world.scenes().activeSceneName(), "Planner");
    EXPECT_TRUE(WorldInfo()["spacecrafts"].empty());
}

}  // namespace
}  // namespace orvanta
