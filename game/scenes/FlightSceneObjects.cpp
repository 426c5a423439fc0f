#include "game/scenes/FlightSceneObjects.h"

#include <string>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/SolarSystem.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/Telemetry.h"
#include "game/orbits/PlanetManager.h"
#include "game/vehicle/Part.h"
#include "game/world/HiddenSpacecraftsManager.h"

namespace orvanta {
namespace {

// Keeps the camera focus on the focused vehicle, after the frame's updates moved it.
class FollowFocusedVehicle : public engine::Component {
public:
    void LateUpdate() override {
        if (const engine::GameObject* focused = RocketManagement::RocketFocused.get())
            transform().setPosition(focused->transform().position());
    }
};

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

engine::ui::Text& Label(engine::World& world, const std::string& name, engine::GameObject& parent, float x, float y,
                        float width) {
    auto& text = Element(world, name, parent, x, y, width, 28.0f).AddComponent<engine::ui::Text>();
    text.setFontSize(20);
    text.setRaycastTarget(false);
    return text;
}

}  // namespace

FlightSceneObjects AddFlightSceneObjects(engine::World& world, engine::GameObject& canvas) {
    FlightSceneObjects objects;
    objects.universe = BuildGameSolarSystem(world).universe;

    engine::GameObject& target = world.CreateGameObject(PlanetManager::kCameraFocusName);
    target.AddComponent<FollowFocusedVehicle>();
    engine::GameObject& pivot = world.CreateGameObject("Pivot", &target.transform());
    engine::GameObject& arm = world.CreateGameObject("Arm", &pivot.transform());
    engine::GameObject& camera = world.CreateGameObject("Flight Camera", &arm.transform());
    camera.transform().setLocalPosition({0.0f, 0.0f, -10.0f});
    objects.camera = &camera.AddComponent<engine::Camera>();
    objects.target = &target;

    engine::GameObject& spacecrafts = world.CreateGameObject(kSpacecraftsName);
    objects.spacecrafts = &spacecrafts;
    objects.driver = &spacecrafts.AddComponent<RocketManagement>();
    objects.telemetry = &spacecrafts.AddComponent<Telemetry>();
    objects.hidden = &spacecrafts.AddComponent<HiddenSpacecraftsManager>();

    // The read-outs, top left: speed, altitude with its unit and icons, the apsides and the state.
    engine::GameObject& panel = Element(world, "Telemetry", canvas, 16.0f, -16.0f, 260.0f, 200.0f);
    objects.readouts = &panel;
    Telemetry& t = *objects.telemetry;
    t.Speed = &Label(world, "Speed", panel, 0.0f, 0.0f, 200.0f);
    engine::GameObject& altitude = Element(world, "AltitudeBlock", panel, 0.0f, -32.0f, 260.0f, 28.0f);
    t.Altitude = &Label(world, "Altitude", altitude, 0.0f, 0.0f, 140.0f);
    t.AltitudeUnit = &Label(world, "AltitudeUnit", altitude, 144.0f, 0.0f, 40.0f);
    t.SeaLevelIcon = &Element(world, "SeaLevelIcon", altitude, 188.0f, 0.0f, 28.0f, 28.0f);
    t.GroundIcon = &Element(world, "GroundIcon", altitude, 220.0f, 0.0f, 28.0f, 28.0f);
    engine::GameObject& stats = Element(world, "OrbitStats", panel, 0.0f, -64.0f, 260.0f, 120.0f);
    engine::GameObject& periapsis = Element(world, "Periapsis", stats, 0.0f, 0.0f, 260.0f, 28.0f);
    t.PeriapsisReadout = &periapsis;
    t.PeriapsisText = &Label(world, "PeriapsisText", periapsis, 0.0f, 0.0f, 200.0f);
    engine::GameObject& icons = Element(world, "StateIcon", stats, 0.0f, -32.0f, 28.0f, 28.0f);
    t.SuborbitalIcon = &Element(world, "SuborbitalIcon", icons, 0.0f, 0.0f, 28.0f, 28.0f);
    t.OrbitIcon = &Element(world, "OrbitIcon", icons, 0.0f, 0.0f, 28.0f, 28.0f);
    t.EscapeIcon = &Element(world, "EscapeIcon", icons, 0.0f, 0.0f, 28.0f, 28.0f);
    t.LandedIcon = &Element(world, "LandedIcon", icons, 0.0f, 0.0f, 28.0f, 28.0f);
    t.ParachuteIcon = &Element(world, "ParachuteIcon", icons, 0.0f, 0.0f, 28.0f, 28.0f);
    engine::GameObject& apoapsis = Element(world, "Apoapsis", stats, 0.0f, -64.0f, 260.0f, 28.0f);
    t.ApoapsisReadout = &apoapsis;
    t.ApoapsisText = &Label(world, "ApoapsisText", apoapsis, 0.0f, 0.0f, 200.0f);
    return objects;
}

}  // namespace orvanta
