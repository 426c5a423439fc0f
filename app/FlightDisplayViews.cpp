/*
 * Builds two ready-made flight scenes for looking at the display. Each one is the launch scene
 * with a fixed example design launched from the default site, plus a DisplayStage component that
 * waits a few seconds and then changes the flight once. Depending on its explosion flag, the stage
 * either sets off an explosion near the vehicle or alters tanks, a temperature and the docking
 * target. It finds the vehicle through RocketManagement's shared focus, so the launch has to come
 * before the stage.
 */
#include "app/FlightDisplayViews.h"

#include <cmath>
#include <string>

#include "app/LaunchScene.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "game/content/LaunchSites.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/scenes/FlightSceneObjects.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {
namespace {

constexpr const char* kDesign = "Docking Chaser";
constexpr float kStageSeconds = 3.0f;  // s after the scene opens

// Puts the launched vehicle into the state the view shows, once.
class DisplayStage : public engine::Component {
public:
    // Set by BuildDisplayView right after the component is added, and read once, when the wait is
    // over.
    bool explosion = false;

    void Update() override {
        // The wait adds up frame times, so its length in frames depends on the step: at 0.02 s it
        // takes about 150 updates.
        elapsed_ += engine::Time::deltaTime();
        if (done_ || elapsed_ < kStageSeconds) return;
        // Set before the lookups below, so a missing vehicle or camera ends the stage rather than
        // being tried again every frame.
        done_ = true;
        engine::GameObject* focused = RocketManagement::RocketFocused.get();
        if (!focused) return;
        if (explosion) {
            // Beyond the vehicle, seen whole from the flight camera.
            const engine::Camera* camera = engine::Camera::main();
            const engine::Vector3 up = focused->transform().up();
            // Projecting the view direction onto the plane across the vehicle's up axis removes
            // its climb or dip, so the 60 units run level. Without a camera, ahead equals up, the
            // cross product is zero and the offset is 60 units along up.
            const engine::Vector3 ahead = camera ? engine::Vector3::ProjectOnPlane(camera->transform().forward(), up).normalized() : up;
            const engine::Vector3 away = ahead * 60.0f + engine::Vector3::Cross(up, ahead) * 12.0f;
            if (RocketManagement::controlHooks.explosion)
                RocketManagement::controlHooks.explosion(focused->transform().position() + away);
            return;
        }
        // The first liquid tank at a third, the thruster tank at three fifths.
        bool firstLiquid = true;
        for (engine::Transform* child : focused->transform().children()) {
            auto* node = child->gameObject().GetComponent<pipeManager>();
            auto* part = child->gameObject().GetComponent<Part>();
            // Only direct children that have both components and a nonzero tank type are changed.
            if (!node || !part || !node->typeOfTank) continue;
            // The flag limits this to the first "C" tank, and later ones keep their contents,
            // while every "N2H4" tank is set. With an actualVolume of 300 they get 100 and 180.
            if (node->fluidContent.chemical_formula == "C" && firstLiquid) {
                node->fluidContent.volume = part->actualVolume / 3.0f;
                firstLiquid = false;
            } else if (node->fluidContent.chemical_formula == "N2H4") {
                node->fluidContent.volume = 0.6f * part->actualVolume;
            }
        }
        // Heats the first child, whichever part it is: a maximum of 1000 gives 620.
        if (auto* part = focused->transform().GetChild(0).gameObject().GetComponent<Part>())
            part->temperature = 0.62f * part->maximumTemperature;
        // A spacecraft 4 km away, 55 degrees to the upper right of the camera's axis.
        const engine::Camera* camera = engine::Camera::main();
        const PartGravity* body = focused->GetComponent<PartGravity>();
        auto* hidden = world().FindObjectOfType<HiddenSpacecraftsManager>();
        // Leaving here skips only the target; the tank levels and the temperature are already set.
        if (!camera || !body || !hidden) return;
        const float off = 55.0f * engine::Mathf::Deg2Rad, roll = 35.0f * engine::Mathf::Deg2Rad;
        // A unit vector in camera axes: off tilts it away from the forward axis and roll turns it
        // from right towards up. It comes to about (0.67, 0.47, 0.57), so at 4000 the target is
        // some 2680 right, 1880 up and 2290 ahead.
        const engine::Vector3 local(std::sin(off) * std::cos(roll), std::sin(off) * std::sin(roll), std::cos(off));
        const engine::Vector3 at = camera->transform().position() + camera->transform().TransformDirection(local) * 4000.0f;
        SpaceCrafts record;
        record.id = 99;
        record.build_name = "Docking Target";
        record.reference_planet = RocketManagement::NearestPlanet ? RocketManagement::NearestPlanet->name() : "Earth";
        record.state = "Landed";
        // The record is kept in the same double-precision coordinates as the body's position, not
        // in scene coordinates. Only the scene offset from vehicle to target is carried over, so
        // the two frames may have different origins.
        record.position = body->position + engine::DoubleVector3(at - focused->transform().position());
        hidden->Add(record, false);
        // Id and name are copied from the record so that the controller's target matches the
        // spacecraft just added.
        RocketController::DockingToID = record.id;
        RocketController::DockingToName = record.build_name;
    }

private:
    float elapsed_ = 0.0f;
    bool done_ = false;
};

// If the design can't be read or launched, the plain launch scene stays, with no stage added.
void BuildDisplayView(engine::World& world, bool explosion) {
    BuildLaunchScene(world);
    auto design = ReadDesign(std::filesystem::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / (std::string(kDesign) + ".build"));
    if (!design) {
        engine::Log::Error(std::string("Display view: the example design \"") + kDesign + "\" cannot be read: " + design.error());
        return;
    }
    if (!LaunchDesign(world, design.value(), kDefaultLaunchSite, 1)) return;
    world.CreateGameObject("DisplayStage").AddComponent<DisplayStage>().explosion = explosion;
}

}  // namespace

// The names are the values --scene takes. RunGame checks its first scene against the registered
// names, so registration has to come before that check.
void RegisterFlightDisplayViews(engine::SceneManager& scenes) {
    scenes.Register("DisplayView", {[](engine::World& world) { BuildDisplayView(world, false); }});
    scenes.Register("ExplosionView", {[](engine::World& world) { BuildDisplayView(world, true); }});
}

}  // namespace orvanta
