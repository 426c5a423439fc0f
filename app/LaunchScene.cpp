#include "app/LaunchScene.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/scenes/MenuKit.h"
#include "game/scenes/SceneServices.h"
#include "game/ui/InterfaceColors.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/RocketGenerator.h"
#include "game/world/SpacecraftThumb.h"
#include "game/world/WorldManager.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;

// A button in the upper-right corner, `row` buttons down, labelled by the translation of `key`.
engine::ui::Button& CornerButton(engine::World& world, GameObject& canvas, const std::string& name, const char* key,
                                 int row) {
    GameObject& object = world.CreateGameObject(name, &canvas.transform());
    engine::ui::RectTransform& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect.setPivot({1.0f, 1.0f});
    rect.setAnchoredPosition({-24.0f, -24.0f - 64.0f * static_cast<float>(row)});
    rect.setSizeDelta({260.0f, 52.0f});
    object.AddComponent<engine::ui::Image>().setColor(Color(0.05f, 0.08f, 0.15f, 0.78f));
    auto& button = object.AddComponent<engine::ui::Button>();

    GameObject& labelObject = world.CreateGameObject(key, &object.transform());
    engine::ui::RectTransform& labelRect = engine::ui::EnsureRectTransform(labelObject);
    labelRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    labelRect.setSizeDelta({0.0f, 0.0f});
    auto& label = labelObject.AddComponent<engine::ui::Text>();
    label.setText(key);
    label.setFontSize(22);
    label.setColor(Color::white());
    label.setAlignment(engine::ui::TextAnchor::MiddleCenter);
    labelObject.setTag("TranslatableText");
    return button;
}

}  // namespace

void BuildLaunchScene(engine::World& world) {
    GameObject& canvas = menu::MenuCanvas(world);
    BuildSceneServices(world, canvas);

    GameObject& cameraObject = world.CreateGameObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPosition({0.0f, 6.0f, -28.0f});
    cameraObject.transform().LookAt({0.0f, 5.0f, 0.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 45.0f;
    camera.farClipPlane = 1e7f;
    camera.backgroundColor = Color(0.02f, 0.03f, 0.06f, 1.0f);
    GameObject& sunObject = world.CreateGameObject("Sun");
    sunObject.transform().setEulerAngles({35.0f, -40.0f, 0.0f});
    sunObject.AddComponent<engine::Light>(engine::LightType::Directional);

    BuildGameSolarSystem(world);
    std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);

    GameObject& spacecrafts = world.CreateGameObject(kSpacecraftsName);
    auto& generator = spacecrafts.AddComponent<RocketGenerator>();
    generator.partsList = catalogue;
    generator.pl = &SolarSystemCatalogue();
    spacecrafts.AddComponent<HiddenSpacecraftsManager>();
    SpacecraftThumb& thumbs = MakeSpacecraftThumbCamera(world);

    engine::ui::Button& quicksave = CornerButton(world, canvas, "QuicksaveButton", "pause.quicksave", 0);
    engine::ui::Button& loadQuicksave = CornerButton(world, canvas, "LoadQuicksaveButton", "pause.loadquicksave", 1);
    engine::ui::Button& launchAgain = CornerButton(world, canvas, "LaunchAgainButton", "pause.launchagain", 2);

    GameObject& managerObject = world.CreateGameObject("WorldManager");
    auto& manager = managerObject.AddComponent<WorldManager>();
    manager.partsList = catalogue;
    manager.reentryMaterial = engine::Material::Create("Transparent", Color::clear());
    manager.SpacecraftManager = &spacecrafts;
    manager.ThumbCamera = &thumbs.gameObject();
    manager.LoadQuickSaveButton = &loadQuicksave.gameObject();
    manager.launchAgainButton1 = &launchAgain.gameObject();
    // Hidden until the world says there is a last launch to repeat.
    launchAgain.gameObject().SetActive(false);

    engine::Ref<WorldManager> managerRef = &manager;
    engine::Ref<RocketGenerator> generatorRef = &generator;
    quicksave.onClick.AddListener([managerRef] {
        if (WorldManager* m = managerRef.get()) m->MakeQuicksave();
    });
    loadQuicksave.onClick.AddListener([managerRef] {
        if (WorldManager* m = managerRef.get()) m->LoadQuicksave();
        CallScene::SimpleLoad("Launch");
    });
    launchAgain.onClick.AddListener([managerRef, generatorRef] {
        // The flight so far is saved first, so the vehicle flown now stays in the world.
        if (WorldManager* m = managerRef.get()) m->DefaultSaveWorld();
        RocketGenerator* g = generatorRef.get();
        if (!g) return;
        if (!g->Generate()) {
            CallScene::GenerateFadeText("fadetext.launchfailed");
            return;
        }
        CallScene::SimpleLoad("Launch");
    });
}

}  // namespace orvanta
