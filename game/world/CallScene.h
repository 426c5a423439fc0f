#pragma once
// The scene-flow component on every scene's "SceneController": the moves between scenes (at once,
// or behind the loading screen), the pause menu, the confirmation windows and flight reports
// (CallSceneFlow.cpp, FlightReports.cpp), the process-wide flags of the scene flow, and the two ways the game tells the player something, callable from anywhere:
//   - a fade text: one short line over the middle of the screen, under the object "FadeTexts",
//     that fades in and out by itself; a new one replaces the old at once;
//   - a window: a titled box under the object "GameWindows" with a heading, a description and a
//     main button, closed by the player; windows stack, the newest last.
// Every text is a translation key looked up with TranslationManager::Text, so a key without a
// text (a part's name, for instance) shows as it is.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Template.h"
#include "engine/render/Sprite.h"

namespace engine {
class AsyncOperation;
class GameObject;
}  // namespace engine
namespace engine::ui {
class Image;
}

namespace orvanta {

class TemplateWindow;

class CallScene : public engine::Component {
public:
    // --- process-wide; they survive scene changes -----------------------------------------
    // The pause menu is open: simulation time stands still and the camera and editor ignore input.
    static inline bool GamePaused = false;
    // The current scene is "RocketAssembly": part behaviours stay inert in the assembly building.
    static inline bool VABMode = false;
    // A scene is loading behind the loading screen: the assembly editor skips its frame work.
    static inline bool loadScene = false;
    // The name of the current design (empty until one is named).
    static inline std::string CurrentRocket;
    // Seconds since the current scene opened (the sum of the frame times).
    static inline float playTime = 0.0f;
    // How the focused vehicle was lost last: "soil", "spacecraft", "water", "overheat" or "void".
    static inline std::string FailureCause = "soil";
    // The name of the current scene.
    static inline std::string sceneName;
    // How the planner opens next: 0 its start panel, 2 its launch panel with the working copy chosen.
    static inline int ToRocketsPlanner = 0;

    // What the flight reports ask of the layers above (filled by WireGameLayers): the number of
    // the current mission from 1 (missionInt + 1), evaluating the focused vehicle's mission
    // (MissionManager::UpdateMissionStatus: the new index, -1 not fulfilled, -2 none left), and
    // whether the launch step has a design to launch again.
    static inline std::function<int()> currentMissionNumber;
    static inline std::function<int()> evaluateMission;
    static inline std::function<bool()> canLaunchAgain;
    // Choosing the working copy for launch when the planner opens on its launch panel.
    static inline std::function<void()> chooseWorkingCopy;

    // --- scene data -------------------------------------------------------------------------
    // A fade text: a text element whose first child is an image (the check mark).
    engine::Template TextTemplate;
    // The generic window: carries a TemplateWindow with its texts and buttons.
    engine::Template WindowTemplate;
    // The picture of the check mark shown by GenerateFadeTextCheckMark.
    engine::Sprite CheckmarkSprite;
    // The pause menu, shown and hidden by Pause (none: the back key does nothing here).
    engine::Ref<engine::GameObject> Menu;
    // The flight report and the loose-parts warning (windows with a TemplateWindow).
    engine::Template MissionReviewWindow;
    engine::Template UnmadeConnectionsWindow;
    // The pictures of the ways a vehicle is lost.
    engine::Sprite Boom, Splash, Overheat, Void;
    // The loading screen, its picture, chosen from LoadArt at every scene start, and the fill of
    // its progress bar.
    engine::Ref<engine::GameObject> loadingScreen;
    engine::Ref<engine::ui::Image> loadingPicture;
    engine::Ref<engine::ui::Image> loadingBar;
    std::vector<engine::Sprite> LoadArt;

    // --- scene flow -------------------------------------------------------------------------
    // Opens the named scene at the end of this frame, without the loading screen.
    static void SimpleLoad(const std::string& SceneName);
    // Shows the loading screen, hides the main camera and builds the scene out of sight, the
    // progress bar following the build. An unknown scene is reported and nothing changes.
    void LoadScene(const std::string& name);
    // The planner on its start panel.
    static void goToRocketsPlanner();
    // Leaves the assembly building for the planner's launch panel: saves the working copy first
    // (an empty construction stays, unless this CallScene is on the pause menu "Menu"), and with
    // analyse stops at the first loose part with the loose-parts warning.
    void VAB(bool analyse);
    void BecomeSafeToLoad();
    // CurrentRocket = the text of the field "RocketNameInput".
    void SetCurrentRocketNameFromInput();
    // The click sound; shows the pause menu if the game was not paused, hides it if it was.
    void Pause();

    // --- windows ----------------------------------------------------------------------------
    static TemplateWindow* GenerateDeleteCurrentCraftWindow();
    static TemplateWindow* GenerateDeleteSelectedCraftWindow();
    static TemplateWindow* GenerateConfirmLoadQuickSaveWindow();
    // Sets FailureCause and opens the loss report 4 seconds of game time later.
    static void GenerateMissionFailedWindow(const std::string& cause);
    // Evaluates the mission and opens the end-of-flight report at once.
    static TemplateWindow* GenerateMissionSuccessfulWindow();
    // The loss report for FailureCause, at once (what the delayed call opens).
    static TemplateWindow* OpenLossReport();

    // Scene start: flags reset in Awake (before any other Start), the loading picture and the
    // planner's launch panel in Start; the back key and the play time every frame.
    void Awake() override;
    void Start() override;
    void Update() override;

    // --- messages ---------------------------------------------------------------------------
    // Each needs "SceneController" with a CallScene, the object the message goes under and the
    // template; without one of them nothing is shown, the reason is logged and null returned.

    // Shows the translation of textid as the one fade text; returns the new text object.
    static engine::GameObject* GenerateFadeText(std::string_view textid);
    // The same, with the check mark shown in green beside the text.
    static engine::GameObject* GenerateFadeTextCheckMark(std::string_view textid);
    // The translations of both keys joined by one space.
    static engine::GameObject* GenerateFadeText2(std::string_view textid1, std::string_view textid2);
    // The translations of the three keys joined by single spaces.
    static engine::GameObject* GenerateFadeText3(std::string_view textid1, std::string_view textid2,
                                                 std::string_view textid3);

    // Opens a window on top of the others: the title is the translation of windowname in the
    // colour windownamecolor names ("Red", "Blue"; anything else white), then the heading and the
    // description by key. `function` decides what the buttons do (TemplateWindow::windowFunction);
    // the main button reads "window.close" for 0 and "window.confirm" otherwise.
    static TemplateWindow* GenerateWindow(std::string_view windowname, std::string_view windownamecolor,
                                          std::string_view titleid, std::string_view descriptionid,
                                          int function);

private:
    static engine::GameObject* ShowFadeText(std::string text, bool checkMark);
    // The scene's CallScene, or null.
    static CallScene* Find();

    std::shared_ptr<engine::AsyncOperation> loading_;

    static inline const bool processStateTracked_ = engine::ProcessState::Track(
        GamePaused, VABMode, loadScene, CurrentRocket, playTime, FailureCause, sceneName, ToRocketsPlanner);
};

// Gives a scene's CallScene the game's fade-text and window templates and check mark
// (game/ui/MessageTemplates.h).
void UseMessageTemplates(CallScene& callScene);

}  // namespace orvanta
