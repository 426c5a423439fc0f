// The scene flow: the back key and the pause menu, leaving the assembly building by both routes,
// the flight reports and what their buttons do.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/TemplateWindow.h"
#include "game/vehicle/Part.h"
#include "game/world/CallLaunch.h"
#include "game/world/MissionManager.h"
#include "game/world/RocketGenerator.h"
#include "game/world/RocketSave.h"
#include "tests/game/world/FlowScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta {
namespace {

using test::FlowScene;
namespace fs = std::filesystem;

// Drives CallScene through pausing, scene changes, the ways out of the assembly building and the
// windows that end a flight. Much of the state sits in static members such as GamePaused, VABMode,
// loadScene and ToRocketsPlanner, so a test sets the ones it relies on before acting and reads
// them afterwards. Key presses and scene loads take effect during a Step, while a report opened
// directly can be read at once through the pointer it returns. Loops that open several reports
// close each one and step before the next.
class SceneFlowTest : public FlowScene {};

TEST_F(SceneFlowTest, HoldingTheBackKeyTogglesThePauseMenuOnceAndAgainOnTheNextPress) {
    // The key goes down in the next frame and stays down until a release is sent, so the later
    // steps run with it held.
    input.next = [](engine::InputState& s) { s.PressKey(engine::KeyCode::Escape); };
    Step();
    EXPECT_TRUE(CallScene::GamePaused);
    EXPECT_TRUE(pauseMenu->activeSelf());
    Step(30);  // still held
    EXPECT_TRUE(CallScene::GamePaused);
    EXPECT_TRUE(pauseMenu->activeSelf());
    // A release has to come in between; without it the second press would not count as a new one.
    input.next = [](engine::InputState& s) { s.ReleaseKey(engine::KeyCode::Escape); };
    Step();
    input.next = [](engine::InputState& s) { s.PressKey(engine::KeyCode::Escape); };
    Step();
    EXPECT_FALSE(CallScene::GamePaused);
    EXPECT_FALSE(pauseMenu->activeSelf());
}

TEST_F(SceneFlowTest, APlayTimeOfFrameTimesAndAFreshStartForEveryScene) {
    Step(10, 0.05);
    // Ten frames of 0.05 s make 0.5 s; the further 0.02 s is one frame of the default length.
    EXPECT_NEAR(CallScene::playTime, 0.5f + 0.02f, 1e-4f);
    // Leaves the old scene paused with time stopped, so that the values checked below must come
    // from the new scene's controller.
    CallScene::GamePaused = true;
    engine::Time::setTimeScale(0.0f);
    world.scenes().LoadScene("Planner");
    Step();
    // The new scene gets its own controller, and the Step after it lets that component start,
    // which clears the pause and puts the time scale back to 1.
    world.CreateGameObject("SceneController").AddComponent<CallScene>();
    Step();
    EXPECT_FALSE(CallScene::GamePaused);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_EQ(CallScene::sceneName, "Planner");
    EXPECT_FALSE(CallScene::VABMode);
}

// The assembly building's two ways out, with an empty construction.
class LeavingTheAssemblyBuilding : public FlowScene {
protected:
    LeavingTheAssemblyBuilding() {
        construction = &world.CreateGameObject(kConstructionName);
        world.CreateGameObject("FileSystem").AddComponent<RocketSave>();
        CallScene::VABMode = true;
    }
    engine::GameObject* construction = nullptr;
};

TEST_F(LeavingTheAssemblyBuilding, ThroughTheSceneControllerAnEmptyConstructionStays) {
    // With nothing built the call gives only a fading message: no scene is loaded, so the active
    // name stays empty, and ToRocketsPlanner stays 0.
    callScene->VAB(true);
    Step(3);
    EXPECT_EQ(world.scenes().activeSceneName(), "");
    EXPECT_EQ(CallScene::ToRocketsPlanner, 0);
    // The child count is tested first, so a missing message ends in the assertion below and not in
    // a GetChild call on an empty parent.
    engine::GameObject* fade = world.Find("FadeTexts")->transform().childCount() > 0
                                   ? &world.Find("FadeTexts")->transform().GetChild(0).gameObject()
                                   : nullptr;
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->GetComponent<engine::ui::Text>()->text(), TranslationManager::Text("fadetext.buildsomething"));
}

TEST_F(LeavingTheAssemblyBuilding, ThroughThePauseMenuAnEmptyConstructionLeavesForTheLaunchPanel) {
    // A second CallScene on another object plays the pause menu's part; the scene controller's own
    // stays in the world beside it.
    CallScene& onMenu = world.CreateGameObject("Menu").AddComponent<CallScene>();
    Step();
    // Set after the Step, so the mode holds whatever the new component's start did to the static
    // field.
    CallScene::VABMode = true;
    onMenu.VAB(false);
    // The same empty construction that kept the scene controller in place does not stop this
    // route.
    EXPECT_EQ(CallScene::ToRocketsPlanner, 2);
    EXPECT_TRUE(CallScene::loadScene);
    // The load takes some frames. The loop stops as soon as the planner is active and gives up
    // after ten, leaving the check below to fail.
    for (int i = 0; i < 10 && world.scenes().activeSceneName() != "Planner"; ++i) Step();
    EXPECT_EQ(world.scenes().activeSceneName(), "Planner");
}

TEST_F(LeavingTheAssemblyBuilding, ALoosePartStopsAtTheWarningWhoseButtonLaunchesAnyway) {
    CallScene& onMenu = world.CreateGameObject("Menu").AddComponent<CallScene>();
    // The warning window is made from this template, so it must be set before VAB is called.
    onMenu.UnmadeConnectionsWindow = MakeUnmadeConnectionsTemplate();
    Step();
    CallScene::VABMode = true;
    engine::GameObject& loose = world.CreateGameObject("Fuel Tank", &construction->transform());
    // The part hangs under the construction but does not belong to the main rocket, which is what
    // makes it loose.
    loose.AddComponent<Part>().isPartOfMainRocket = false;
    onMenu.VAB(true);
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0]->GetComponent<TemplateWindow>()->TitleText->text(), TranslationManager::Text("window.unconnectedparts"));
    // The warning only asks; nothing has been left yet.
    EXPECT_EQ(CallScene::ToRocketsPlanner, 0);
    // "Launch anyway" leaves without looking again (through the scene controller, which saves
    // the construction first: it is not empty, only loose).
    Windows()[0]->transform().Find("Panel/MainButton")->gameObject().GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(CallScene::ToRocketsPlanner, 2);
    // The file shows that the construction was saved on the way out.
    EXPECT_TRUE(fs::exists(data("Rockets/Persistent/Persistent.build")));
}

TEST_F(SceneFlowTest, AnUnknownSceneIsRefusedWithoutShowingTheLoadingScreen) {
    engine::GameObject& screen = world.CreateGameObject("LoadingScreen", &ui.transform());
    // Hidden beforehand, so finding it hidden afterwards means the refused call never showed it.
    screen.SetActive(false);
    callScene->loadingScreen = &screen;
    engine::test::LogCapture log;
    callScene->LoadScene("Nowhere");
    EXPECT_FALSE(screen.activeSelf());
    // Were the flag or the screen set before the name is checked, the game would wait for a scene
    // that never comes.
    EXPECT_FALSE(CallScene::loadScene);
    EXPECT_TRUE(log.contains("there is no scene named \"Nowhere\""));
}

// --- flight reports -----------------------------------------------------------------------

TEST_F(SceneFlowTest, ALossReportOpensFourSecondsLaterWithThePictureAndTextOfItsCause) {
    struct Case {
        const char* cause;
        const engine::Sprite* picture;
    };
    // "soil" and "spacecraft" share a picture, so only the text tells those two reports apart.
    const Case cases[] = {{"overheat", &callScene->Overheat}, {"soil", &callScene->Boom},
                          {"spacecraft", &callScene->Boom},   {"water", &callScene->Splash},
                          {"void", &callScene->Void}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        CallScene::GenerateMissionFailedWindow(c.cause);
        // The default frame is 0.02 s, so 195 steps stop just short of the four seconds and the
        // ten after them reach 4.1 s.
        Step(195);  // 3.9 s
        EXPECT_TRUE(Windows().empty());
        Step(10);
        ASSERT_EQ(Windows().size(), 1u);
        TemplateWindow* report = Windows()[0]->GetComponent<TemplateWindow>();
        EXPECT_EQ(report->windowFunction, 4);
        EXPECT_EQ(report->DescriptionText->text(), TranslationManager::Text(std::string("failure.") + c.cause));
        // Compares the texture objects themselves, so an equal-looking copy would not pass.
        EXPECT_EQ(report->Picture->sprite().texture, c.picture->texture);
        EXPECT_TRUE(report->FailureMark->activeSelf());
        EXPECT_FALSE(report->SuccessMark->activeSelf());
        EXPECT_EQ(report->ButtonText->text(), TranslationManager::Text("pause.returntobuild"));
        // The report must be gone before the next cause, whose first check expects no window at
        // all.
        report->Deactivate();
        Step();
    }
}

TEST_F(SceneFlowTest, TheMissionPanelOfAReportShowsMissionsOneToSevenOnly) {
    // The first and last missions, the first index past the end, and one far beyond it. Index 6
    // gives number 7 and shows the panel; index 7 gives 8 and hides it.
    for (int index : {0, 6, 7, 12}) {
        SCOPED_TRACE(index);
        MissionManager::missionInt = index;
        TemplateWindow* report = CallScene::OpenLossReport();
        ASSERT_NE(report, nullptr);
        const int n = index + 1;
        EXPECT_EQ(report->MissionPanel->activeSelf(), n < 8);
        if (n < 8) {
            EXPECT_EQ(report->MissionNumberText->text(), std::to_string(n));
            EXPECT_EQ(report->MissionNameText->text(), TranslationManager::Text("mission" + std::to_string(n) + ".name"));
        }
        report->Deactivate();
        Step();
    }
}

TEST_F(SceneFlowTest, TheLaunchAgainButtonShowsOnlyWhenThereIsADesignToLaunch) {
    // No value here means there is no design to launch again.
    RocketGenerator::rocketName.reset();
    TemplateWindow* report = CallScene::GenerateMissionSuccessfulWindow();
    EXPECT_FALSE(report->LaunchAgainButton->activeSelf());
    report->Deactivate();
    RocketGenerator::rocketName = "Sky Hopper";
    report = CallScene::OpenLossReport();
    EXPECT_TRUE(report->LaunchAgainButton->activeSelf());
    EXPECT_EQ(report->LaunchAgainText->text(), TranslationManager::Text("pause.launchagain"));
}

TEST_F(SceneFlowTest, TheEndOfFlightReportTellsTheOutcomeOfTheMission) {
    struct Case {
        int missionInt;
        const char* key;
        bool success;
        int missionAfter;
    };
    // No vehicle is focused here, so the flight collected nothing: mission 1 asks for a tag.
    const Case cases[] = {{0, "window.failedmission", false, 0}, {7, "window.nomission", true, 7}};
    // At index 0 the missing tag fails the mission and the index stays 0. At index 7 no mission is
    // left, which still counts as a success and also leaves the index alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        MissionManager::missionInt = c.missionInt;
        TemplateWindow* report = CallScene::GenerateMissionSuccessfulWindow();
        ASSERT_NE(report, nullptr);
        // The number tells the windows apart: 6 is this report, 4 the loss report and 5 the
        // quicksave question.
        EXPECT_EQ(report->windowFunction, 6);
        EXPECT_EQ(report->DescriptionText->text(), TranslationManager::Text(c.key));
        EXPECT_EQ(report->SuccessMark->activeSelf(), c.success);
        EXPECT_EQ(report->FailureMark->activeSelf(), !c.success);
        EXPECT_EQ(MissionManager::missionInt, c.missionAfter);
        EXPECT_EQ(report->ButtonText->text(), TranslationManager::Text("pause.groundcontrol"));
        report->Deactivate();
        Step();
    }
}

TEST_F(SceneFlowTest, TheLoadQuicksaveButtonShowsWhileTheQuicksaveFolderExistsAndAsksFirst) {
    TemplateWindow* report = CallScene::OpenLossReport();
    EXPECT_FALSE(report->LoadQuicksaveButton->activeSelf());
    report->Deactivate();
    // An empty folder is enough. The button is decided when a report opens, hence the second
    // report.
    fs::create_directories(data("Worlds/Quicksave"));
    report = CallScene::OpenLossReport();
    EXPECT_TRUE(report->LoadQuicksaveButton->activeSelf());
    report->ButtonClick3();
    // The open report and the question on top of it; the first report was deactivated and is not
    // counted.
    ASSERT_EQ(Windows().size(), 2u);
    EXPECT_EQ(Windows()[1]->GetComponent<TemplateWindow>()->windowFunction, 5);
}

TEST_F(SceneFlowTest, ConfirmingTheQuicksaveCopiesItOverTheWorldAndOpensTheFlight) {
    test::WriteFile(data("Worlds/Quicksave/World.info"), "{\"missionInt\": 3}");
    test::WriteFile(data("Worlds/DefaultWorld/World.info"), "{\"missionInt\": 5}");
    // This file exists only in the current world, so it shows whether the copy clears the target
    // folder.
    test::WriteFile(data("Worlds/DefaultWorld/SpaceCrafts/9.build"), "{}");
    CallScene::GenerateConfirmLoadQuickSaveWindow()->ButtonClick();
    Step();
    EXPECT_EQ(world.scenes().activeSceneName(), "Launch");
    std::ifstream in(data("Worlds/DefaultWorld/World.info"));
    // The quicksave's 3 has replaced the 5, while the extra spacecraft file checked next survives:
    // the copy overwrites files of the same name and deletes nothing.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"missionInt\": 3}");
    EXPECT_TRUE(fs::exists(data("Worlds/DefaultWorld/SpaceCrafts/9.build")));
}

TEST_F(SceneFlowTest, GroundControlClosesTheReportAndOpensThePlannerOnItsStartPanel) {
    // Starts at 2, the value used when leaving the assembly building, so the 0 below shows that
    // the button resets it.
    CallScene::ToRocketsPlanner = 2;
    TemplateWindow* report = CallScene::GenerateMissionSuccessfulWindow();
    report->ButtonClick();
    Step();
    EXPECT_EQ(world.scenes().activeSceneName(), "Planner");
    EXPECT_EQ(CallScene::ToRocketsPlanner, 0);
}

}  // namespace
}  // namespace orvanta
