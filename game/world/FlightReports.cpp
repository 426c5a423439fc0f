// The flight reports of CallScene: the report after a loss (window function 4) and the one
// after the player ends a flight (window function 6).
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Log.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/TemplateWindow.h"
#include "game/world/CallScene.h"

namespace orvanta {
namespace {

// The menus and reports show the mission panel for missions 1 to 7 only.
constexpr int kShownMissions = 8;
// Seconds of game time between a loss and its report.
constexpr double kLossReportDelay = 4.0;

// An empty or expired reference is skipped, so a report template may lack a label.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.get()) t->setText(value);
}

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// The report window with what both kinds share; null (logged) when the scene cannot show one.
TemplateWindow* OpenReport(int function, int missionNumber) {
    // The scene objects are looked up and checked before anything is created, so a failed lookup
    // leaves nothing to undo.
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* controller = world ? world->Find("SceneController") : nullptr;
    CallScene* callScene = controller ? controller->GetComponent<CallScene>() : nullptr;
    engine::GameObject* windows = world ? world->Find("GameWindows") : nullptr;
    if (!callScene || !windows || !callScene->MissionReviewWindow) {
        engine::Log::Error("CallScene: the flight report is not shown: the scene has no \"SceneController\" with a "
                           "CallScene, no \"GameWindows\" or no report template");
        return nullptr;
    }
    engine::GameObject& copy = callScene->MissionReviewWindow.Instantiate(&windows->transform());
    auto* window = copy.GetComponent<TemplateWindow>();
    if (!window) {
        // The copy already hangs under "GameWindows" here, so it is destroyed again; otherwise an
        // unfilled window would stay in the scene.
        engine::Log::Error("CallScene: the report template \"" + copy.name() + "\" has no TemplateWindow");
        world->Destroy(copy);
        return nullptr;
    }
    window->windowFunction = function;
    SetText(window->TitleText, TranslationManager::TranslateText("mission.report", "Report"));
    SetText(window->HeadingText, TranslationManager::TranslateText("mission.successful", "End of flight"));
    // With no canLaunchAgain hook set the button is hidden; the test before the call also keeps an
    // empty hook from being called.
    Show(window->LaunchAgainButton, CallScene::canLaunchAgain && CallScene::canLaunchAgain());
    SetText(window->LaunchAgainText, TranslationManager::TranslateText("pause.launchagain", "Launch again"));
    // The error_code form of is_directory reports failure as false instead of throwing, so a
    // folder that cannot be examined only hides the button.
    std::error_code error;
    Show(window->LoadQuicksaveButton,
         std::filesystem::is_directory(engine::Paths::DataRoot() / "Worlds" / "Quicksave", error));
    SetText(window->LoadQuicksaveText, TranslationManager::TranslateText("pause.loadquicksave", "Load quicksave"));
    // Mission 7 gives 7 < 8 and fills the panel from the key "mission7.name"; for mission 8 the
    // panel is hidden and its labels are not filled.
    const bool missionShown = missionNumber < kShownMissions;
    Show(window->MissionPanel, missionShown);
    if (missionShown) {
        const std::string nameKey = "mission" + std::to_string(missionNumber) + ".name";
        SetText(window->MissionNameText, TranslationManager::TranslateText(nameKey, "Mission"));
        SetText(window->MissionNumberText, std::to_string(missionNumber));
    }
    return window;
}

// Without the hook the flight counts as mission 1, so the panel is still filled.
int CurrentMissionNumber() { return CallScene::currentMissionNumber ? CallScene::currentMissionNumber() : 1; }

}  // namespace

// Stores the cause and schedules the report instead of opening it at once. The cause has to
// outlive this call, because the delayed OpenLossReport takes no argument and reads FailureCause
// when it runs.
void CallScene::GenerateMissionFailedWindow(const std::string& cause) {
    FailureCause = cause;
    CallScene* callScene = Find();
    if (!callScene) {
        engine::Log::Error("CallScene: the loss report for \"" + cause + "\" is not shown: the scene has no "
                           "\"SceneController\" with a CallScene");
        return;
    }
    callScene->Invoke([] { OpenLossReport(); }, kLossReportDelay);
}

TemplateWindow* CallScene::OpenLossReport() {
    TemplateWindow* window = OpenReport(4, CurrentMissionNumber());
    if (!window) return nullptr;
    engine::Log::Info("Flight report: the vehicle was lost (" + FailureCause + ")");
    // The cause is both the ending of the translation key and the fallback text: "water" looks up
    // "failure.water" and passes the bare word as the fallback.
    SetText(window->DescriptionText, TranslationManager::TranslateText("failure." + FailureCause, FailureCause));
    SetText(window->ButtonText, TranslationManager::TranslateText("pause.returntobuild", "Return to build"));
    Show(window->FailureMark, true);
    Show(window->SuccessMark, false);
    CallScene* callScene = Find();
    // A null picture means a cause without an image of its own; the template's picture then stays,
    // as it does when the chosen sprite has no texture.
    const engine::Sprite* picture = nullptr;
    if (FailureCause == "soil" || FailureCause == "spacecraft") picture = &callScene->Boom;
    else if (FailureCause == "water") picture = &callScene->Splash;
    else if (FailureCause == "overheat") picture = &callScene->Overheat;
    else if (FailureCause == "void") picture = &callScene->Void;
    if (engine::ui::Image* image = window->Picture.get(); image && picture && picture->texture) image->setSprite(*picture);
    return window;
}

TemplateWindow* CallScene::GenerateMissionSuccessfulWindow() {
    // The number of the mission flown, taken before the evaluation may move it on.
    const int missionNumber = CurrentMissionNumber();
    // An unset hook gives -2, the same value as a flight without a mission; -1 is a failed mission
    // and any other value a completed one.
    const int result = evaluateMission ? evaluateMission() : -2;
    TemplateWindow* window = OpenReport(6, missionNumber);
    if (!window) return nullptr;
    const char* key = result == -1 ? "window.failedmission" : result == -2 ? "window.nomission" : "window.completedmission";
    engine::Log::Info("Flight report: end of flight, mission " + std::to_string(missionNumber) + ": " + key);
    SetText(window->DescriptionText, TranslationManager::TranslateText(key, "Success"));
    SetText(window->ButtonText, TranslationManager::TranslateText("pause.groundcontrol", "Ground control"));
    // Only -1 counts as failure for the marks, so a flight without a mission (-2) also shows the
    // success mark.
    Show(window->SuccessMark, result != -1);
    Show(window->FailureMark, result == -1);
    return window;
}

}  // namespace orvanta
