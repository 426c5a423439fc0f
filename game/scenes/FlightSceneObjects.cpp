/*
 * Sets up the scene of flight and puts vehicles on the ground in it. AddFlightSceneObjects makes
 * the solar system, the camera under its focus, the driver's container and the read-outs, and
 * hands back plain pointers to objects the world keeps. LaunchDesign finds its planet by tag, so
 * the planets must be in the scene first; it then writes the design, builds the vehicle and
 * focuses it. LowestPoint tells how far a vehicle reaches below its root: LaunchDesign uses it to
 * move the vehicle to the pad, PutPadUnderFocusedVehicleWithoutTerrain to move the pad to the
 * vehicle.
 */
#include "game/scenes/FlightSceneObjects.h"

#include <optional>
#include <string>

#include <algorithm>
#include <filesystem>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/LaunchSites.h"
#include "game/content/SolarSystem.h"
#include "game/control/FlightCamera.h"
#include "game/control/FlightDisplay.h"
#include "game/control/RocketController.h"
#include "game/flight/Aerodynamics.h"
#include "game/flight/ColliderCulling.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/Telemetry.h"
#include "game/orbits/PlanetManager.h"
#include "game/surface/PlanetSurfaces.h"
#include "game/ui/GamePictures.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/DesignRecord.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/SpacecraftBuilder.h"

namespace orvanta {
namespace {

// The captions' and the quieter icons' colour.
const engine::Color kQuiet(0.62f, 0.70f, 0.82f, 1.0f);

// Anchors and pivot both sit at the top left corner, so x grows to the right and a lower place has
// a more negative y: (16, -16) starts 16 in from the parent's left edge and 16 below its top.
engine::GameObject& Element(engine::World& world, const std::string& name, engine::GameObject& parent, float x, float y,
                            float width, float height) {
    engine::GameObject& o = world.CreateGameObject(name, &parent.transform());
    engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(o);
    r.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    r.setPivot({0.0f, 1.0f});
    r.setAnchoredPosition({x, y});
    r.setSizeDelta({width, height});
    return o;
}

// One text row, 28 high. It is no raycast target, so the text does not catch a touch meant for
// what lies behind it.
engine::ui::Text& Label(engine::World& world, const std::string& name, engine::GameObject& parent, float x, float y,
                        float width) {
    auto& text = Element(world, name, parent, x, y, width, 28.0f).AddComponent<engine::ui::Text>();
    text.setFontSize(20);
    text.setColor(engine::Color::white());
    text.setRaycastTarget(false);
    return text;
}

// A caption named by its translation key (translated when the scene starts), in a quieter colour.
void Caption(engine::World& world, const char* key, const char* english, engine::GameObject& parent, float x, float y) {
    // The width of 114 keeps a caption clear of its value: in the panel it runs from 12 to 126,
    // and the value starts at 130.
    engine::ui::Text& caption = Label(world, key, parent, x, y, 114.0f);
    caption.setText(english);
    caption.setFontSize(17);
    caption.setColor(kQuiet);
    caption.gameObject().setTag("TranslatableText");
}

// A 24-pixel icon of the read-outs, tinted.
engine::GameObject& Icon(engine::World& world, const std::string& name, engine::GameObject& parent, float x, float y,
                         const engine::Sprite& sprite, const engine::Color& tint) {
    // The inset of 2 centres the icon in a row 28 high: 2 + 24 + 2.
    engine::GameObject& icon = Element(world, name, parent, x + 2.0f, y - 2.0f, 24.0f, 24.0f);
    auto& image = icon.AddComponent<engine::ui::Image>();
    image.setSprite(sprite);
    image.setColor(tint);
    image.setRaycastTarget(false);
    return icon;
}

}  // namespace

FlightSceneObjects AddFlightSceneObjects(engine::World& world, engine::GameObject& canvas) {
    FlightSceneObjects objects;
    // The flight driver applies gravity itself.
    if (engine::PhysicsWorld::current()) engine::Physics::setGravity(engine::Vector3::zero());
    objects.universe = BuildGameSolarSystem(world).universe;

    engine::GameObject& target = world.CreateGameObject(PlanetManager::kCameraFocusName);
    target.AddComponent<CameraTarget>();
    // The orbit camera: behind the vehicle and a little above it, looking down at it; in docking
    // control it stands at the pivot and turns in place.
    engine::GameObject& pivot = world.CreateGameObject("Pivot", &target.transform());
    pivot.transform().setLocalEulerAngles({15.0f, 0.0f, 0.0f});
    engine::GameObject& camera = world.CreateGameObject("Flight Camera", &pivot.transform());
    // With the pivot tilted by 15 degrees, 20 back along its axis comes to about 5.2 above the
    // focus and 19.3 behind it.
    camera.transform().setLocalPosition({0.0f, 0.0f, -20.0f});
    objects.camera = &camera.AddComponent<engine::Camera>();
    auto& orbit = pivot.AddComponent<TouchCamera>();
    orbit.Camera = &camera;
    // Starts the orbit's own angles at the tilt given to the pivot above; change the two together,
    // or they start out of step.
    orbit.rotInput = {15.0f, 0.0f};
    // Off at the start, so the scene opens with the orbit and not with the turning in place of
    // docking control.
    pivot.AddComponent<RotateCamera>().setEnabled(false);
    pivot.AddComponent<FlightCameraRig>();
    objects.target = &target;

    // Other code finds the components of this object by its name, as the game's wiring does for
    // the controller and the launcher, so they have to stay together on it.
    engine::GameObject& spacecrafts = world.CreateGameObject(kSpacecraftsName);
    objects.spacecrafts = &spacecrafts;
    objects.driver = &spacecrafts.AddComponent<RocketManagement>();
    objects.telemetry = &spacecrafts.AddComponent<Telemetry>();
    objects.hidden = &spacecrafts.AddComponent<HiddenSpacecraftsManager>();
    // The focused vehicle's colliders stop colliding while nothing is near.
    spacecrafts.AddComponent<RaycastChecker>();
    // The shock cone of supersonic flight, shown and shaped by the focused vehicle's body.
    Aerodynamics::AddMachCone(world);

    // The read-outs, top left, on a dark panel: speed, altitude with its unit and what it counts
    // from, the state with its icon, the apsides and the body the path meets; each named by a
    // translated caption. The rows under the altitude stack up as they are shown.
    engine::GameObject& panel = Element(world, "Telemetry", canvas, 16.0f, -16.0f, 300.0f, 206.0f);
    panel.AddComponent<engine::ui::Image>().setColor(engine::Color(0.05f, 0.08f, 0.15f, 0.72f));
    objects.readouts = &panel;
    Telemetry& t = *objects.telemetry;
    t.Panel = &panel;
    Caption(world, "flight.speed", "Speed", panel, 12.0f, -8.0f);
    t.Speed = &Label(world, "Speed", panel, 130.0f, -8.0f, 100.0f);
    Label(world, "SpeedUnit", panel, 234.0f, -8.0f, 60.0f).setText("m/s");
    Caption(world, "flight.altitude", "Altitude", panel, 12.0f, -40.0f);
    // The block starts at 130 and its icon ends at 298 (130 + 142 + 2 + 24), just inside the
    // panel's 300; a wider number or unit has no room left.
    engine::GameObject& altitude = Element(world, "AltitudeBlock", panel, 130.0f, -40.0f, 170.0f, 28.0f);
    t.Altitude = &Label(world, "Altitude", altitude, 0.0f, 0.0f, 100.0f);
    t.AltitudeUnit = &Label(world, "AltitudeUnit", altitude, 104.0f, 0.0f, 36.0f);
    t.SeaLevelIcon = &Icon(world, "SeaLevelIcon", altitude, 142.0f, -2.0f, AltitudeReferenceSprite(AltitudeReference::SeaLevel),
                           kQuiet);
    t.GroundIcon =
        &Icon(world, "GroundIcon", altitude, 142.0f, -2.0f, AltitudeReferenceSprite(AltitudeReference::Ground), kQuiet);
    // The rows hang from this element's top left corner, so its own height does not matter and
    // stays zero. It starts at the panel's top, so a row's y counts from there too.
    engine::GameObject& stats = Element(world, "OrbitStats", panel, 12.0f, 0.0f, 288.0f, 0.0f);
    engine::GameObject& state = Element(world, "StateRow", stats, 0.0f, Telemetry::kFirstStackedRow, 288.0f, 28.0f);
    t.StateReadout = &state;
    // The five state icons share one spot at the row's left, so two shown together would overlap.
    // The text starts at 36, clear of the icon's right edge at 26.
    t.SuborbitalIcon = &Icon(world, "SuborbitalIcon", state, 0.0f, 0.0f, StateIconSprite(FlightStateIcon::Suborbit),
                             engine::Color(1.0f, 0.72f, 0.3f, 1.0f));
    t.OrbitIcon = &Icon(world, "OrbitIcon", state, 0.0f, 0.0f, StateIconSprite(FlightStateIcon::Orbit),
                        engine::Color(0.45f, 0.9f, 0.55f, 1.0f));
    t.EscapeIcon = &Icon(world, "EscapeIcon", state, 0.0f, 0.0f, StateIconSprite(FlightStateIcon::Escape),
                         engine::Color(0.95f, 0.5f, 0.9f, 1.0f));
    t.LandedIcon = &Icon(world, "LandedIcon", state, 0.0f, 0.0f, StateIconSprite(FlightStateIcon::Landed),
                         engine::Color(0.8f, 0.85f, 0.95f, 1.0f));
    t.ParachuteIcon = &Icon(world, "ParachuteIcon", state, 0.0f, 0.0f, StateIconSprite(FlightStateIcon::Parachute),
                            engine::Color(1.0f, 0.95f, 0.85f, 1.0f));
    t.StateText = &Label(world, "StateText", state, 36.0f, 0.0f, 252.0f);
    // This row and the two after it are made at y 0, over the speed, and get their real places
    // when the rows stack up. The value at 118 lines up with the speed's: 12 + 118 = 130.
    engine::GameObject& periapsis = Element(world, "Periapsis", stats, 0.0f, 0.0f, 288.0f, 28.0f);
    t.PeriapsisReadout = &periapsis;
    t.PeriapsisText = &Label(world, "PeriapsisText", periapsis, 118.0f, 0.0f, 160.0f);
    Caption(world, "flight.periapsis", "Periapsis", periapsis, 0.0f, 0.0f);
    engine::GameObject& apoapsis = Element(world, "Apoapsis", stats, 0.0f, 0.0f, 288.0f, 28.0f);
    t.ApoapsisReadout = &apoapsis;
    t.ApoapsisText = &Label(world, "ApoapsisText", apoapsis, 118.0f, 0.0f, 160.0f);
    Caption(world, "flight.apoapsis", "Apoapsis", apoapsis, 0.0f, 0.0f);
    engine::GameObject& intersection = Element(world, "Intersection", stats, 0.0f, 0.0f, 288.0f, 28.0f);
    t.IntersectionReadout = &intersection;
    t.IntersectionText = &Label(world, "IntersectionText", intersection, 0.0f, 0.0f, 280.0f);
    // This row has no caption, so until its text is set it would show as an empty line.
    intersection.SetActive(false);

    // The gauges, the target panel, the effects and the sounds of the flight.
    AddFlightDisplay(world, canvas, objects.camera).ReadoutsPanel = &panel;
    // Comes after the camera and the background spacecraft, since the map view is given both.
    objects.map = AddMapView(world, canvas, objects.camera, objects.hidden);
    return objects;
}

engine::GameObject& AddLaunchPad(engine::World& world, engine::GameObject& planet, const engine::DoubleVector3& surfacePoint) {
    constexpr float kSize = 400.0f, kDepth = 10.0f;  // m
    const engine::DoubleVector3 up = surfacePoint.normalized();
    engine::GameObject& pad = world.CreateGameObject("LaunchPad", &planet.transform());
    pad.setLayer(PartGravity::kTerrainLayer);
    // Turns the box's thin axis to the local vertical, so the pad is level wherever on the planet
    // the point lies.
    pad.transform().setLocalRotation(engine::Quaternion::FromToRotation(engine::Vector3::up(), up.toVector3()));
    // A box is placed by its centre, so it is sunk by half its depth to bring the top face to the
    // point: for a point 1000 m from the centre, the box's centre lies at 995 m. The sum is done
    // in double and only its result is narrowed to float.
    pad.transform().setLocalPosition((surfacePoint - up * (kDepth / 2.0)).toVector3());
    pad.AddComponent<engine::BoxCollider>().setSize({kSize, kDepth, kSize});
    return pad;
}

// Does nothing, without a message, when there is no nearest planet, focused vehicle or body, or
// when the planet already has its surface as a child.
void PutPadUnderFocusedVehicleWithoutTerrain(engine::World& world) {
    engine::GameObject* planet = RocketManagement::NearestPlanet.get();
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    const PartGravity* body = RocketManagement::FocusedBody();
    if (!planet || !focused || !body) return;
    for (const engine::Transform* child : planet->transform().children())
        if (child->gameObject().name() == kSurfaceName) return;
    const engine::DoubleVector3 up = body->position.normalized();
    engine::Log::Info("Launch: " + planet->name() + " has no terrain; the spacecraft stands on a flat pad");
    // The vehicle stays and the pad comes to it: with the body 1000 m from the planet's centre and
    // its lowest point at -6.5 m, the pad's top lies at 993.5 m.
    AddLaunchPad(world, *planet, body->position + up * static_cast<double>(LowestPoint(*focused, up)));
}

// Takes the vertices to world space and measures them along up from the root, so the result
// depends on how the vehicle is turned but not on where it stands. Colliders other than meshes are
// passed over, and a vehicle without mesh vertices gives 0, the height of its root.
float LowestPoint(const engine::GameObject& root, const engine::DoubleVector3& up) {
    float bottom = 0.0f;
    bool any = false;
    for (const engine::Collider* collider : root.GetComponentsInChildren<engine::Collider>()) {
        const auto* mesh = dynamic_cast<const engine::MeshCollider*>(collider);
        if (!mesh) continue;
        for (const engine::Vector3& v : mesh->vertices()) {
            const float height =
                engine::Vector3::Dot(mesh->transform().TransformPoint(v) - root.transform().position(), up.toVector3());
            // The first vertex replaces the starting 0 instead of being compared with it;
            // otherwise vertices at 1.5 and 3, all above the root, would give 0 and not 1.5.
            bottom = any ? std::min(bottom, height) : height;
            any = true;
        }
    }
    return bottom;
}

// Site and planet are checked before anything is written, so those failures leave no file behind.
// Once the design copy is written it stays on disk, even when the build then fails.
engine::GameObject* LaunchDesign(engine::World& world, const SavedRocket& design, const std::string& siteName, int32_t id) {
    const std::vector<LaunchLocation> sites = GameLaunchSites();
    // Points into the local list, which must stay unchanged while the site is read. The loop does
    // not stop at a match, so of two sites with one name the last would count.
    const LaunchLocation* site = nullptr;
    for (const LaunchLocation& s : sites)
        if (s.name == siteName) site = &s;
    if (!site) {
        engine::Log::Error("Cannot launch \"" + design.name + "\": there is no launch site \"" + siteName + "\"");
        return nullptr;
    }
    engine::GameObject* planet = nullptr;
    for (engine::GameObject* p : world.FindGameObjectsWithTag(kPlanetTag))
        if (p->name() == site->planet_name) planet = p;
    if (!planet) {
        engine::Log::Error("Cannot launch at \"" + siteName + "\": the scene has no planet \"" + site->planet_name + "\"");
        return nullptr;
    }
    // The site's position counts from the planet's centre, so its direction is the vertical there;
    // the upright rotation and the lift below both use it.
    const engine::DoubleVector3 up = site->position.normalized();
    SpaceCrafts record;
    record.id = id;
    record.build_name = design.name;
    record.reference_planet = site->planet_name;
    record.state = "Landed";
    record.position = site->position;
    record.rotation = engine::Quaternion::FromToRotation(engine::Vector3::up(), up.toVector3()).eulerAngles();
    record.throttle = 8.0f;
    SpaceCrafts byId = record;  // the copy is named after the id
    byId.build_name.clear();
    const std::filesystem::path copy = SpacecraftBuilder::DesignCopyPath(byId);
    std::error_code error;
    // This overload reports through the error code and does not throw; a copy that cannot be
    // written is caught by the check below.
    std::filesystem::create_directories(copy.parent_path(), error);
    if (auto written = WriteDesign(copy, design); !written) {
        engine::Log::Error("Cannot launch \"" + design.name + "\": " + copy.string() + ": " + written.error());
        return nullptr;
    }
    engine::GameObject* root = SpacecraftBuilder::LoadFullSpacecraft(record, true);
    if (!root) return nullptr;
    // Focused only once it is built: the returns above leave the former focus as it was.
    RocketManagement::RocketFocused = root;
    RocketController::SetThrottle(record.throttle, RocketController::ThrottleOn);
    // Standing on the ground: lifted so its lowest part is 2 mm above the pad.
    PartGravity& body = *root->GetComponent<PartGravity>();
    // A lowest point at -6.5 m gives a lift of 6.502 m. The measure counts from the root, so it
    // holds before and after the move.
    body.position += up * (0.002 - static_cast<double>(LowestPoint(*root, up)));
    // Moves the whole universe by the opposite of the vehicle's position, which keeps coordinates
    // near the vehicle small enough for float. It has to follow the lift, or the universe would be
    // off by that height.
    if (engine::Transform* universe = planet->transform().parent()) universe->setPosition((-body.position).toVector3());
    // The pad's top goes to the site itself, not to the lifted vehicle, which leaves the gap of 2
    // mm.
    AddLaunchPad(world, *planet, site->position);
    return root;
}

}  // namespace orvanta
