// The scene flow of CallScene: scene changes, the loading screen, leaving the assembly building,
// the pause menu and the confirmation windows.
#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/locale/TranslationManager.h"
#include "game/ui/TemplateWindow.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/RocketSave.h"

namespace orvanta {
namespace {

// The engine's progress stops at 0.9 until the new scene is switched in.
constexpr float kLoadProgressEnd = 0.9f;

// Called before anything is changed, so a wrong name leaves the current scene running as it was.
bool KnownScene(engine::World& world, const std::string& name) {
    if (world.scenes().Has(name)) return true;
    engine::Log::Error("CallScene: there is no scene named \"" + name + "\" in this game; the player stays in \"" +
                       world.scenes().activeSceneName() + "\"");
    return false;
}

}  // namespace

CallScene* CallScene::Find() {
    engine::World* world = engine::World::currentOrNull();
    engine::GameObject* controller = world ? world->Find("SceneController") : nullptr;
    return controller ? controller->GetComponent<CallScene>() : nullptr;
}

// These flags are static and outlive the scene, so a new scene must clear them. Left true,
// GamePaused would make the first Pause hide the menu instead of showing it.
void CallScene::Awake() {
    GamePaused = false;
    loadScene = false;
    engine::Time::setTimeScale(1.0f);
    playTime = 0.0f;
    // Provisional for a scene built behind the loading screen: the active scene is then still the
    // old one, and Start sets both values again.
    sceneName = world().scenes().activeSceneName();
    VABMode = sceneName == "RocketAssembly";
}

void CallScene::Start() {
    // An empty LoadArt has no index to draw, so the picture is then left alone.
    if (engine::ui::Image* picture = loadingPicture.get(); picture && !LoadArt.empty())
        picture->setSprite(LoadArt[static_cast<size_t>(
            engine::Random::Global().Range(0, static_cast<int>(LoadArt.size())))]);
    // The scene name is known once the scene has been switched in (a scene built out of sight
    // wakes before that).
    sceneName = world().scenes().activeSceneName();
    VABMode = sceneName == "RocketAssembly";
    engine::Log::Info("Scene \"" + sceneName + "\" opened");
    if (sceneName == "Planner" && ToRocketsPlanner == 2) {
        // Cleared at once so the request counts for one opening; unless it is made again, the next
        // visit skips this branch.
        ToRocketsPlanner = 0;
        // Panel 3 is used below, so at least four children are needed; the loop leaves only that
        // one active.
        if (engine::GameObject* center = world().Find("Center"); center && center->transform().childCount() >= 4) {
            for (int i = 0; i < center->transform().childCount(); ++i)
                center->transform().GetChild(i).gameObject().SetActive(i == 3);
            engine::Transform& launchPanel = center->transform().GetChild(3);
            if (launchPanel.childCount() >= 2) {
                launchPanel.GetChild(0).gameObject().SetActive(false);
                launchPanel.GetChild(1).gameObject().SetActive(true);
            }
        } else {
            engine::Log::Warning("CallScene: the planner has no \"Center\" with its four panels; the launch panel is not shown");
        }
        if (chooseWorkingCopy) chooseWorkingCopy();
    }
}

void CallScene::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Pause();
    playTime += engine::Time::deltaTime();
    if (loading_) {
        // Progress is divided by 0.9 so the bar is full when the build is: 0.45 gives 0.5 and 0.9
        // gives 1, while a final 1.0 (about 1.11) is held at 1.
        if (engine::ui::Image* bar = loadingBar.get())
            bar->setFillAmount(engine::Mathf::Clamp01(loading_->progress() / kLoadProgressEnd));
        if (loading_->isDone()) loading_.reset();
    }
}

void CallScene::SimpleLoad(const std::string& SceneName) {
    engine::World* world = engine::World::currentOrNull();
    if (!world || !KnownScene(*world, SceneName)) return;
    world->scenes().LoadScene(SceneName);
}

void CallScene::LoadScene(const std::string& name) {
    if (!KnownScene(world(), name)) return;
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(true);
    if (engine::ui::Image* bar = loadingBar.get()) bar->setFillAmount(0.0f);
    // Set here and cleared by Awake of the next scene's CallScene.
    loadScene = true;
    if (engine::Camera* camera = engine::Camera::main()) camera->gameObject().SetActive(false);
    loading_ = world().scenes().LoadSceneAsync(name);
}

void CallScene::goToRocketsPlanner() {
    // Overwrites a 2 left by VAB, which would otherwise send Start to the launch panel.
    ToRocketsPlanner = 0;
    SimpleLoad("Planner");
}

void CallScene::VAB(bool analyse) {
    engine::GameObject* construction = world().Find(kConstructionName);
    if (VABMode) {
        engine::GameObject* fileSystem = world().Find("FileSystem");
        RocketSave* save = fileSystem ? fileSystem->GetComponent<RocketSave>() : nullptr;
        const bool saved = save && save->SaveFile(true);
        // A missing FileSystem or RocketSave counts as a failed save too. Only a CallScene on
        // "Menu" goes on regardless; CallLaunch::VAB reaches the one on "SceneController", which
        // stays put.
        if (!saved && gameObject().name() != "Menu") return;
    }
    if (analyse && construction) {
        // Only direct children of the construction are looked at, and those without a Part are
        // passed over. The first loose part decides, so at most one warning opens per call.
        for (engine::Transform* child : construction->transform().children()) {
            const Part* part = child->gameObject().GetComponent<Part>();
            if (!part || part->isPartOfMainRocket) continue;
            engine::GameObject* windows = world().Find("GameWindows");
            if (!windows || !UnmadeConnectionsWindow) {
                engine::Log::Error("CallScene: a loose part is in the construction, but the loose-parts warning "
                                   "cannot be shown (no \"GameWindows\" or no warning template); the player stays");
                return;
            }
            engine::GameObject& window = UnmadeConnectionsWindow.Instantiate(&windows->transform());
            if (auto* w = window.GetComponent<TemplateWindow>()) {
                if (engine::ui::Text* t = w->TitleText.get()) t->setText(TranslationManager::Text("window.unconnectedparts"));
                if (engine::ui::Text* t = w->DescriptionText.get())
                    t->setText(TranslationManager::Text("window.unconnectedparts.description"));
                if (engine::ui::Text* t = w->ButtonText.get()) t->setText(TranslationManager::Text("window.launchanyway"));
            }
            // Nothing is loaded yet. In a window from MakeUnmadeConnectionsTemplate the main
            // button calls VAB(false), which saves again and skips this search.
            return;
        }
    }
    // Set before loading, because Start of the planner's CallScene reads it to choose the launch
    // panel and the working copy.
    ToRocketsPlanner = 2;
    LoadScene("Planner");
}

// Only the screen is hidden; loadScene and loading_ keep their values.
void CallScene::BecomeSafeToLoad() {
    if (engine::GameObject* screen = loadingScreen.get()) screen->SetActive(false);
}

// Without the field the old name stays; an empty field, however, empties CurrentRocket.
void CallScene::SetCurrentRocketNameFromInput() {
    engine::GameObject* field = world().Find("RocketNameInput");
    const engine::ui::InputField* input = field ? field->GetComponent<engine::ui::InputField>() : nullptr;
    if (input) CurrentRocket = input->text();
}

void CallScene::Pause() {
    engine::GameObject* menu = Menu.get();
    if (!menu) return;  // a scene without a pause menu: nothing would show that the game stood still
    TemplateWindow::PlayClickSound();
    // The menu follows the flag's old value, so this comes before the flip: with GamePaused false
    // the menu is shown, then the flag becomes true. Swapped, the first press would hide it.
    menu->SetActive(!GamePaused);
    GamePaused = !GamePaused;
}

// The 2, 3 and 5 passed by this function and the two below end up in windowFunction and decide
// what the buttons do; being non-zero, they also give the "window.confirm" label. Null comes back
// if the window could not be opened.
TemplateWindow* CallScene::GenerateDeleteCurrentCraftWindow() {
    return GenerateWindow("window.confirm", "Red", "window.deleteconstruction", "window.thiswilldeleteconstruction", 2);
}

TemplateWindow* CallScene::GenerateDeleteSelectedCraftWindow() {
    return GenerateWindow("window.confirm", "Red", "window.deletebuild", "window.thiswilldeletebuild", 3);
}

TemplateWindow* CallScene::GenerateConfirmLoadQuickSaveWindow() {
    return GenerateWindow("window.confirm", "Red", "pause.loadquicksave", "window.confirmloadquicksave", 5);
}

}  // namespace orvanta
