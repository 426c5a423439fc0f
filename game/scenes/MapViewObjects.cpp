#include "game/scenes/MapViewObjects.h"

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/content/SolarSystem.h"
#include "game/control/RocketController.h"
#include "game/flight/SpinTime.h"
#include "game/map/KeplerOrvantaRenderer.h"
#include "game/map/ManeuverMap.h"
#include "game/map/MapCamera.h"
#include "game/map/MapGenerator.h"
#include "game/orbits/CelestialBody.h"
#include "game/scenes/MenuKit.h"
#include "game/ui/GamePictures.h"
#include "game/world/HiddenSpacecraftsManager.h"

namespace orvanta {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// The map's palette (Okabe and Ito's colours, told apart with every common colour-vision
// deficiency); the trajectories are also wider than the planets' orbits, and the apsis markers
// carry their names, so nothing is told by colour alone.
const Color kTrajectory{0.34f, 0.71f, 0.91f, 1.0f};   // sky blue: the vehicle's trajectory
const Color kPatched{0.90f, 0.62f, 0.0f, 1.0f};       // orange: after the change of sphere of influence
const Color kTarget{0.80f, 0.47f, 0.65f, 1.0f};       // reddish purple: the target's orbit and markers
const Color kPeriapsis{0.84f, 0.37f, 0.0f, 1.0f};     // vermilion
const Color kApoapsis{0.0f, 0.62f, 0.45f, 1.0f};      // bluish green
const Color kVehicle{0.94f, 0.89f, 0.26f, 1.0f};      // yellow: the vehicle's icon
const Color kPlanned{0.94f, 0.89f, 0.26f, 1.0f};      // yellow: the planned trajectory after a node
const Color kPlannedPatched{0.96f, 0.96f, 0.96f, 1.0f};  // white: the planned one after its change
const Color kNodeMarker{0.94f, 0.89f, 0.26f, 1.0f};   // yellow: the node's marker

engine::LineRenderer& Line(engine::World& world, const std::string& name, GameObject& parent, const Color& color,
                           float endAlpha) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    o.setLayer(kMapLayer);
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    Color end = color;
    end.a = endAlpha;
    line.setColors(color, end);
    return line;
}

GameObject& Solid(engine::World& world, const std::string& name, GameObject& parent, std::shared_ptr<engine::Mesh> mesh,
                  const Color& color) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    o.setLayer(kMapLayer);
    o.AddComponent<engine::MeshFilter>(std::move(mesh));
    o.AddComponent<engine::MeshRenderer>(engine::Material::Create("Unlit", color));
    return o;
}

// A screen-space apsis marker: a dot with the apsis's name beside it.
GameObject& ApsisIndicator(engine::World& world, const std::string& name, GameObject& parent, const char* key,
                           const std::string& fallback, const Color& color, float plateWidth = 110.0f) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    auto& rect = engine::ui::EnsureRectTransform(o);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({10.0f, 10.0f});
    auto& image = o.AddComponent<engine::ui::Image>();
    image.setColor(color);
    image.setRaycastTarget(false);
    // The name on a dark plate beside the dot, readable over a planet too.
    GameObject& plate = menu::Panel(world, "Plate", o.transform(), {1.0f, 0.5f}, {8.0f, 0.0f}, {plateWidth, 24.0f},
                                    Color(0.0f, 0.0f, 0.0f, 0.6f));
    plate.GetComponent<engine::ui::RectTransform>()->setPivot({0.0f, 0.5f});
    if (auto* panelImage = plate.GetComponent<engine::ui::Image>()) panelImage->setRaycastTarget(false);
    engine::ui::Text& label = menu::KeyLabel(world, key, plate.transform(), {0.0f, 0.5f}, {6.0f, 0.0f},
                                             {plateWidth - 6.0f, 24.0f}, fallback, 15, color);
    label.rectTransform().setPivot({0.0f, 0.5f});
    label.setAlignment(engine::ui::TextAnchor::MiddleLeft);
    label.setRaycastTarget(false);
    return o;
}

// A switch at the right edge, above the flight controls' yaw and roll buttons, with its label to the left.
engine::ui::Toggle& Switch(engine::World& world, const std::string& name, GameObject& parent, const char* key,
                           const std::string& fallback, float y) {
    engine::ui::Toggle& toggle = menu::MakeToggle(world, name, parent.transform(), {1.0f, 0.0f}, {-24.0f, y});
    engine::ui::Text& label = menu::KeyLabel(world, key, toggle.transform(), {0.0f, 0.5f}, {-12.0f, 0.0f},
                                             {300.0f, 32.0f}, fallback, 18, Color::white());
    label.rectTransform().setPivot({1.0f, 0.5f});
    label.setAlignment(engine::ui::TextAnchor::MiddleRight);
    return toggle;
}

// A node mark on the interface: an icon that takes the pointer, carrying a NodeGrip.
GameObject& NodeMark(engine::World& world, const std::string& name, GameObject& parent, NodeIcon icon,
                     const Color& color, float pixels, ManeuverMap& map, int handle) {
    GameObject& o = world.CreateGameObject(name, &parent.transform());
    auto& rect = engine::ui::EnsureRectTransform(o);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({pixels, pixels});
    auto& image = o.AddComponent<engine::ui::Image>();
    image.setSprite(NodeIconSprite(icon));
    image.setColor(color);
    auto& grip = o.AddComponent<NodeGrip>();
    grip.map = &map;
    grip.handle = handle;
    o.SetActive(false);
    return o;
}

// The node panel, low in the middle of the screen between the throttle and the turn buttons: its
// title and the delete button, then the burn (in total and per axis) on the left and the time to
// the node, the planned apsides and the body met on the right.
void NodePanel(engine::World& world, GameObject& interface, ManeuverMap& map) {
    GameObject& panel = menu::Panel(world, "ManeuverPanel", interface.transform(), {0.0f, 0.0f}, {306.0f, 16.0f},
                                    {536.0f, 150.0f}, Color(0.05f, 0.08f, 0.15f, 0.8f));
    menu::KeyLabel(world, "map.node.title", panel.transform(), {0.0f, 1.0f}, {12.0f, -6.0f}, {300.0f, 28.0f},
                   "Manoeuvre node", 19, kNodeMarker, true)
        .setAlignment(engine::ui::TextAnchor::MiddleLeft);
    engine::Ref<ManeuverMap> ref = &map;
    menu::KeyButton(world, "DeleteNodeButton", panel.transform(), {1.0f, 1.0f}, {-8.0f, -6.0f}, {170.0f, 30.0f},
                    Color(0.62f, 0.16f, 0.12f, 0.95f), "map.node.delete", "Delete node",
                    [ref] {
                        if (ManeuverMap* m = ref.get()) m->Delete();
                    },
                    16);
    const struct {
        const char* name;
        engine::Ref<engine::ui::Text> ManeuverMap::* text;
        Color color;
    } rows[] = {
        {"NodeTotal", &ManeuverMap::totalText, Color::white()},
        {"NodePrograde", &ManeuverMap::progradeText, HandleColor(NodeHandle::Prograde)},
        {"NodeNormal", &ManeuverMap::normalText, HandleColor(NodeHandle::Normal)},
        {"NodeRadial", &ManeuverMap::radialText, HandleColor(NodeHandle::RadialOut)},
        {"NodeTime", &ManeuverMap::timeText, Color::white()},
        {"NodeApoapsis", &ManeuverMap::apoapsisText, kApoapsis},
        {"NodePeriapsis", &ManeuverMap::periapsisText, kPeriapsis},
        {"NodeEncounter", &ManeuverMap::encounterText, kPatched},
    };
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        GameObject& o = world.CreateGameObject(rows[i].name, &panel.transform());
        auto& rect = engine::ui::EnsureRectTransform(o);
        rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        rect.setPivot({0.0f, 1.0f});
        rect.setAnchoredPosition({i < 4 ? 12.0f : 272.0f, -42.0f - 26.0f * static_cast<float>(i % 4)});
        rect.setSizeDelta({256.0f, 26.0f});
        auto& text = o.AddComponent<engine::ui::Text>();
        text.setFontSize(17);
        text.setColor(rows[i].color);
        text.setAlignment(engine::ui::TextAnchor::MiddleLeft);
        text.setRaycastTarget(false);
        map.*rows[i].text = &text;
    }
    panel.SetActive(false);
    map.panel = &panel;
}

// Manoeuvre planning on the map: the planned trajectory's two lines, the node's marker and
// handles (their stems on the map, their icons on the interface), the planned apsides' markers
// and the node panel.
ManeuverMap& AddManeuverObjects(engine::World& world, GameObject& rendererObject, GameObject& interface,
                                KeplerOrvantaRenderer& renderer, engine::Camera& camera, MapCamera& rig) {
    GameObject& object = world.CreateGameObject("ManeuverMap", &rendererObject.transform());
    ManeuverMap& map = object.AddComponent<ManeuverMap>();
    map.trajectory = &renderer;
    map.MapCamera = &camera;
    map.cameraRig = &rig;
    map.mapScale = kMapScaleFactor;
    map.Planned[0] = &Line(world, "PlannedTrajectory", object, kPlanned, 0.35f);
    map.Planned[1] = &Line(world, "PlannedPatchedTrajectory", object, kPlannedPatched, 0.3f);
    for (std::size_t i = 0; i < kNodeHandles.size(); ++i) {
        engine::LineRenderer& stem = Line(world, std::string(HandleName(kNodeHandles[i])) + "Stem", object,
                                          HandleColor(kNodeHandles[i]), 0.9f);
        stem.gameObject().SetActive(false);
        map.stems[i] = &stem;
    }
    for (auto& line : map.Planned) line->gameObject().SetActive(false);
    map.PlannedPeriapsisIndicator = &ApsisIndicator(world, "PlannedPeriapsisIndicator", interface,
                                                    "map.node.plannedperiapsis", "Planned periapsis", kPeriapsis, 160.0f);
    map.PlannedApoapsisIndicator = &ApsisIndicator(world, "PlannedApoapsisIndicator", interface,
                                                   "map.node.plannedapoapsis", "Planned apoapsis", kApoapsis, 160.0f);
    map.PlannedPeriapsisIndicator->SetActive(false);
    map.PlannedApoapsisIndicator->SetActive(false);
    GameObject& marks = world.CreateGameObject("ManeuverNode", &interface.transform());
    auto& marksRect = engine::ui::EnsureRectTransform(marks);
    marksRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    marksRect.setSizeDelta({0.0f, 0.0f});
    map.marker = &NodeMark(world, "ManeuverNodeMarker", marks, NodeIcon::Node, kNodeMarker, 30.0f, map, -1);
    const NodeIcon icons[] = {NodeIcon::Prograde, NodeIcon::Retrograde, NodeIcon::Normal,
                              NodeIcon::AntiNormal, NodeIcon::RadialOut, NodeIcon::RadialIn};
    for (std::size_t i = 0; i < kNodeHandles.size(); ++i)
        map.handles[i] = &NodeMark(world, HandleName(kNodeHandles[i]), marks, icons[i], HandleColor(kNodeHandles[i]),
                                   40.0f, map, static_cast<int>(i));
    NodePanel(world, interface, map);
    return map;
}

class MapViewKey : public engine::Component {
public:
    void Update() override {
        if (!engine::Input::GetKeyDown(engine::KeyCode::M)) return;
        // The view switch of the flight controls, when the scene has them: it also trades the
        // flight camera for the map's.
        if (RocketController* controller = world().FindObjectOfType<RocketController>()) controller->ChangeViewMode();
        else ShowMapView(world(), RocketController::ViewMode != RocketController::ViewModes::Map);
    }
};

}  // namespace

MapViewObjects AddMapView(engine::World& world, engine::GameObject& canvas, engine::Camera* flightCamera,
                          HiddenSpacecraftsManager* hidden) {
    MapViewObjects objects;
    GameObject* mapPlanets = world.Find(kMapPlanetsName);
    if (!mapPlanets) mapPlanets = &world.CreateGameObject(kMapPlanetsName);
    objects.mapPlanets = mapPlanets;
    // The markers' spheres are shaded as globes in their bodies' colours (the map has no sunlight).
    // Each turns once a day of its body, with simulated time (fast under time warp).
    for (engine::Transform* marker : mapPlanets->transform().children()) {
        marker->gameObject().setLayer(kMapLayer);
        const std::string& name = marker->gameObject().name();
        const std::string body = name.ends_with(CelestialBody::kMapSuffix)
                                     ? name.substr(0, name.size() - std::string_view(CelestialBody::kMapSuffix).size())
                                     : name;
        const double day = BodyDayLength(body);
        for (engine::Transform* icon : marker->children()) {
            icon->gameObject().setLayer(kMapLayer);
            if (auto* renderer = icon->gameObject().GetComponent<engine::MeshRenderer>())
                renderer->setSharedMaterial(engine::Material::Create("MapBody", renderer->material().color()));
            if (day != 0.0) icon->gameObject().AddComponent<SpinTime>().speed = static_cast<float>(360.0 / day);
        }
    }
    if (flightCamera) flightCamera->cullingMask &= ~(1u << kMapLayer);

    // The camera rig: a pivot that follows the vehicle, the camera behind it.
    GameObject& pivot = world.CreateGameObject("MapCameraPivot", &mapPlanets->transform());
    GameObject& cameraObject = world.CreateGameObject("MapCamera", &pivot.transform());
    cameraObject.transform().setLocalPosition({0.0f, 0.0f, -30.0f});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 55.0f;
    camera.nearClipPlane = 0.01f;
    camera.farClipPlane = 1e8f;
    camera.depth = 10.0f;
    camera.backgroundColor = Color(0.01f, 0.012f, 0.03f, 1.0f);
    camera.cullingMask = 1u << kMapLayer;
    MapCamera& rig = pivot.AddComponent<MapCamera>();
    rig.Camera = &cameraObject;
    objects.camera = &camera;
    objects.rig = &rig;

    GameObject& interface = world.CreateGameObject(kOrbitalUIName, &canvas.transform());
    auto& interfaceRect = engine::ui::EnsureRectTransform(interface);
    interfaceRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    interfaceRect.setSizeDelta({0.0f, 0.0f});
    objects.interface = &interface;
    // Labels and buttons are placed in screen points from the lower-left corner: their holders
    // cover the whole screen.
    auto fullScreen = [&](const char* name) -> GameObject& {
        GameObject& o = world.CreateGameObject(name, &interface.transform());
        auto& rect = engine::ui::EnsureRectTransform(o);
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.setSizeDelta({0.0f, 0.0f});
        return o;
    };
    GameObject& labels = fullScreen("Planets_Indicator");
    GameObject& buttons = fullScreen("Spacecrafts_Indicator");
    GameObject& periapsis = ApsisIndicator(world, "PeriapsisIndicator", interface, "flight.periapsis", "Periapsis", kPeriapsis);
    GameObject& apoapsis = ApsisIndicator(world, "ApoapsisIndicator", interface, "flight.apoapsis", "Apoapsis", kApoapsis);
    engine::ui::Toggle& others = Switch(world, "OtherSpacecraftToggle", interface, "map.otherspacecraft",
                                        "Other spacecraft", 248.0f);
    others.setIsOn(true);
    engine::ui::Toggle& follow = Switch(world, "FocusOnTargetToggle", interface, "map.focusontarget",
                                        "Follow the target", 192.0f);
    follow.SetIsOnWithoutNotify(false);  // the camera follows the vehicle until asked

    MapGenerator& generator = mapPlanets->AddComponent<MapGenerator>();
    generator.scaleFactor = kMapScaleFactor;
    generator.segments = 128;  // smooth at every zoom
    generator.MapCamera = &camera;
    generator.labelsParent = &labels;
    objects.generator = &generator;

    GameObject& rendererObject = world.CreateGameObject("KeplerOrvantaRenderer", &mapPlanets->transform());
    KeplerOrvantaRenderer& renderer = rendererObject.AddComponent<KeplerOrvantaRenderer>();
    renderer.Renderer[0] = &Line(world, "Trajectory", rendererObject, kTrajectory, 0.35f);
    renderer.Renderer[1] = &Line(world, "PatchedTrajectory", rendererObject, kPatched, 0.35f);
    renderer.Renderer[2] = &Line(world, "Unused", rendererObject, kTrajectory, 1.0f);
    GameObject& display = world.CreateGameObject("TargetDisplay", &rendererObject.transform());
    const auto markerMesh = engine::MeshBuilders::Sphere(1.0f, 16, 8);
    Solid(world, "TargetPeriapsis", display, markerMesh, kPeriapsis).SetActive(false);
    Solid(world, "TargetApoapsis", display, markerMesh, kApoapsis).SetActive(false);
    renderer.Renderer[3] = &Line(world, "TargetOrbit", rendererObject, kTarget, 0.2f);
    GameObject& icons = world.CreateGameObject("SpacecraftIcon", &rendererObject.transform());
    // A cone along the vehicle's axis: its nose shows where the vehicle points.
    GameObject& icon = Solid(world, "Vehicle", icons, engine::MeshBuilders::Cone(0.35f, 0.0f, 1.0f, 12), kVehicle);
    (void)icon;
    renderer.MapCamera = &camera;
    renderer.cameraRig = &rig;
    renderer.mapScale = kMapScaleFactor;
    renderer.PeriapsisIndicator = &periapsis;
    renderer.ApoapsisIndicator = &apoapsis;
    renderer.hsm = hidden;
    renderer.mg = &generator;
    renderer.osc = &others;
    renderer.scind = &icons;
    renderer.scindUI = &buttons;
    renderer.targetDisplay = &display;
    engine::Ref<KeplerOrvantaRenderer> rendererRef = &renderer;
    follow.onValueChanged.AddListener([rendererRef](bool on) {
        if (KeplerOrvantaRenderer* r = rendererRef.get()) r->SetFocus(on);
    });
    objects.renderer = &renderer;
    objects.maneuver = &AddManeuverObjects(world, rendererObject, interface, renderer, camera, rig);

    const bool shown = RocketController::ViewMode == RocketController::ViewModes::Map;
    mapPlanets->SetActive(shown);
    interface.SetActive(shown);
    return objects;
}

void AddMapViewKey(engine::World& world) { world.CreateGameObject("MapViewKey").AddComponent<MapViewKey>(); }

void ShowMapView(engine::World& world, bool shown) {
    RocketController::ViewMode = shown ? RocketController::ViewModes::Map : RocketController::ViewModes::Rocket;
    for (const std::unique_ptr<GameObject>& o : world.objects())
        if (o && !o->isBeingDestroyed() && (o->name() == kMapPlanetsName || o->name() == kOrbitalUIName))
            o->SetActive(shown);
}

}  // namespace orvanta
