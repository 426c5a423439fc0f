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
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/platform/Log.h"
#include "engine/render/RenderSettings.h"
#include "game/flight/Aerodynamics.h"
#include "game/content/PartsCatalogue.h"
#include "game/content/SolarSystem.h"
#include "game/control/RocketController.h"
#include "game/scenes/MenuKit.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/scenes/FlightControls.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/scenes/MapViewObjects.h"
#include "game/scenes/SceneServices.h"
#include "game/surface/AtmosphereScattering.h"
#include "game/surface/PlanetSurfaces.h"
#include "game/surface/SunVisibility.h"
#include "game/surface/SunVisibilityFlare.h"
#include "game/ui/InterfaceColors.h"
#include "game/vehicle/Part.h"
#include "game/world/CallScene.h"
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

// Layers of the lit scene (SunVisibility): the terrain and the planets' models.
constexpr int kTerrainLayer = 12;

// Puts a flat pad under the focused spacecraft when its planet has no terrain to stand on, once the
// world manager has built it, and keeps the ambient light of the sky while it flies in the air
// (above it no sky lights the shadowed sides).
class GroundUnderFocusedVehicle : public engine::Component {
public:
    void Start() override { PutPadUnderFocusedVehicleWithoutTerrain(world()); }

    void LateUpdate() override {
        const PartGravity* body = RocketManagement::FocusedBody();
        const CelestialBody* planet = RocketManagement::NearestBody();
        const bool inAir = body && planet && planet->HasAtmosphere && body->Altitude < planet->AtmosphereHeight;
        engine::RenderSettings::ambientLight = inAir ? Color(0.32f, 0.35f, 0.42f, 1.0f) : Color(0.02f, 0.022f, 0.03f, 1.0f);
    }
};

// The air around the home planet and the sea patch below the vehicle, seen by `camera`.
void AddSky(engine::World& world, GameObject& camera) {
    GameObject* earth = world.Find(SunVisibility::kHomePlanetName);
    const CelestialBody* body = earth ? earth->GetComponent<CelestialBody>() : nullptr;
    if (!body) return;
    AddAirAndSea(world, *earth, *body).mainCamera = &camera;
}

// The pause menu "Menu" (hidden until the back key or Pause shows it): resume, and "End flight",
// the flight driver's button for ending a flight, which the driver shows only while the focused
// vehicle rests on the home planet after the first 30 s; ending the flight opens its report.
void AddPauseMenu(engine::World& world, GameObject& canvas, CallScene& callScene, RocketManagement& driver) {
    using menu::kButton;
    GameObject& pauseMenu = menu::Box(world, "Menu", canvas.transform(), {0.5f, 0.5f}, {}, {0.0f, 0.0f}).gameObject();
    engine::ui::RectTransform& cover = engine::ui::EnsureRectTransform(pauseMenu);
    cover.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    cover.setSizeDelta({0.0f, 0.0f});
    pauseMenu.AddComponent<engine::ui::Image>().setColor(Color(0.0f, 0.0f, 0.02f, 0.55f));
    GameObject& panel = menu::Panel(world, "PausePanel", pauseMenu.transform(), {0.5f, 0.5f}, {}, {420.0f, 300.0f},
                                    menu::kGlass);
    menu::KeyLabel(world, "pause.title", panel.transform(), {0.5f, 1.0f}, {0.0f, -18.0f}, {380.0f, 56.0f}, "Paused", 34,
                   menu::kInk, true);
    engine::Ref<CallScene> callSceneRef = &callScene;
    engine::Ref<RocketManagement> driverRef = &driver;
    menu::KeyButton(world, "ResumeButton", panel.transform(), {0.5f, 0.5f}, {0.0f, 10.0f}, {320.0f, 56.0f}, kButton,
                    "pause.resume", "Resume", [callSceneRef] {
                        if (CallScene* c = callSceneRef.get()) c->Pause();
                    });
    GameObject& endFlight = menu::KeyButton(
        world, "EndFlightButton", panel.transform(), {0.5f, 0.5f}, {0.0f, -66.0f}, {320.0f, 56.0f}, menu::kAccent,
        "flight.endflight", "End flight", [callSceneRef, driverRef] {
            if (CallScene* c = callSceneRef.get(); c && CallScene::GamePaused) c->Pause();
            if (RocketManagement* d = driverRef.get()) d->EndMissionSuccessfully();
        });
    endFlight.SetActive(false);
    driver.MissionSuccessfulButton = &endFlight;
    pauseMenu.SetActive(false);
    callScene.Menu = &pauseMenu;
}

}  // namespace

void BuildLaunchScene(engine::World& world) {
    GameObject& canvas = menu::MenuCanvas(world);
    CallScene& callScene = BuildSceneServices(world, canvas);
    menu::UseFlightReportTemplates(callScene);

    // The universe with the solar system, the flight driver with the telemetry and the background
    // spacecraft on "Spacecrafts", the camera focus "Target" and the read-outs; then the ground.
    const FlightSceneObjects flight = AddFlightSceneObjects(world, canvas);
    AddMapViewKey(world);
    AttachAllTerrain(*flight.universe);
    // The planets' models are lit in the vehicle's shadow too.
    for (GameObject* planet : world.FindGameObjectsWithTag(CelestialBody::kTag))
        if (planet->transform().childCount() > 0) planet->transform().GetChild(0).gameObject().setLayer(kTerrainLayer);

    GameObject& cameraObject = flight.camera->gameObject();
    cameraObject.setTag("MainCamera");
    engine::Camera& camera = *flight.camera;
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 1e7f;
    camera.backgroundColor = Color(0.0f, 0.0f, 0.01f, 1.0f);
    cameraObject.AddComponent<FlareLayer>();

    GameObject& sunObject = world.CreateGameObject(SunVisibility::kSunLightName);
    sunObject.AddComponent<engine::Light>(engine::LightType::Directional).intensity = 1.1f;
    sunObject.AddComponent<SunVisibility>();
    AddSky(world, cameraObject);

    GameObject& spacecrafts = *flight.spacecrafts;
    std::shared_ptr<PartsList> catalogue = MakePartsCatalogue(false);

    auto& generator = spacecrafts.AddComponent<RocketGenerator>();
    generator.partsList = catalogue;
    generator.pl = &SolarSystemCatalogue();
    SpacecraftThumb& thumbs = MakeSpacecraftThumbCamera(world);

    // The flight controls: the controller on "Spacecrafts" with its interface, and tapping parts.
    RocketController& controller = AddFlightControls(world, canvas, spacecrafts, catalogue);
    AddPartTapping(world, controller);

    engine::ui::Button& quicksave = CornerButton(world, canvas, "QuicksaveButton", "pause.quicksave", 0);
    engine::ui::Button& loadQuicksave = CornerButton(world, canvas, "LoadQuicksaveButton", "pause.loadquicksave", 1);
    engine::ui::Button& launchAgain = CornerButton(world, canvas, "LaunchAgainButton", "pause.launchagain", 2);

    GameObject& managerObject = world.CreateGameObject("WorldManager");
    auto& manager = managerObject.AddComponent<WorldManager>();
    manager.partsList = catalogue;
    manager.reentryMaterial = Aerodynamics::MakeReentryMaterial();
    manager.SpacecraftManager = &spacecrafts;
    manager.ThumbCamera = &thumbs.gameObject();
    manager.LoadQuickSaveButton = &loadQuicksave.gameObject();
    manager.launchAgainButton1 = &launchAgain.gameObject();
    // Hidden until the world says there is a last launch to repeat.
    launchAgain.gameObject().SetActive(false);
    // After the world manager has built the focused spacecraft.
    world.CreateGameObject("Ground").AddComponent<GroundUnderFocusedVehicle>();
    AddPauseMenu(world, canvas, callScene, *flight.driver);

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
