#pragma once
// The flight display: the fuel gauges of the focused vehicle (liquid fuel, solid fuel, thruster
// propellant), its heat gauge, the target panel with its on-screen marker and direction arrow, and
// the camera shake that follows the engines and the air. It sits on the flight interface with the
// flight's effects and sounds (AddFlightDisplay); the speed, altitude and orbit read-outs are the
// telemetry's.
//
// Gauges: a fuel gauge describes only the tanks in use, those of its propellant that are not full,
// and shows while they hold more than a thousandth of their capacity. The frame a group runs dry
// the warning beeps once. The heat gauge shows from 30 % of the hottest part's temperature limit
// up, red above 80 %, with that part's name.
//
// Re-entry light: an orange light shining against the flight, from nothing at 700 m/s to full
// at 1400 m/s in the thick air. Underwater: a blue veil over the view while the camera is below
// the home planet's sea.
//
// Target: a spacecraft (its distance shown, its marker on screen) or a planet (its name only).
// When the target is more than about 37 degrees off the camera's axis an arrow at the screen's
// middle points towards it, pushed out up to 400 pixels the further off it is.
//
// Delta-v left: under the gauges, the focused vehicle's remaining delta-v from its stage plan
// (PlanVehicleStages, the stage panel's own figures), worked out again four times a second rather
// than every frame; hidden in the map view and on a vehicle without an engine.
//
// Burn indicator: while a manoeuvre node exists (ManeuverPlan), a panel at the right shows the time
// to the node ("Burn in 0:12:34", counting down; after it "Burn since 0:00:12"), the delta-v left
// to burn (to a tenth of a m/s below 100 m/s, so the end of a burn can be judged), and the burn
// time that takes at full throttle from the stage plan's thrust and mass (worked out four times a
// second, "not enough Δv" when the stages hold less). In the rocket view a cyan marker stands on
// the screen where the burn points, with an arrow at the screen's middle when that is off the
// camera's axis, as for a target; the Maneuver pointing mode holds the vehicle along it.
#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class Camera;
class GameObject;
class Light;
class Transform;
class World;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace orvanta {

class CameraShake;
class FlightEffects;
class PartGravity;
class RocketSoundEffectManager;

class FlightDisplay : public engine::Component {
public:
    struct FuelIndicator {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Image> fill;
        engine::Ref<engine::ui::Text> percent;
    };
    struct HeatIndicator {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Image> fill;
        engine::Ref<engine::ui::Text> partName;  // the hottest part
    };
    struct TargetPanel {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Text> name;
        engine::Ref<engine::GameObject> distance;  // the read-out, spacecraft targets only
        engine::Ref<engine::ui::Text> distanceText;
        engine::Ref<engine::GameObject> marker;    // on the target, anchored at the screen's lower left
        engine::Ref<engine::GameObject> arrow;     // anchored at the screen's middle
    };

    // The three propellant groups, in gauge order.
    enum Fuel { Liquid = 0, Solid = 1, RCS = 2 };
    static constexpr std::array<const char*, 3> kFormulas = {"C", "N", "N2H4"};

    FuelIndicator LiquidFuelInd, SolidFuelInd, RCSFuelInd;
    HeatIndicator HeatInd;
    struct DeltaVIndicator {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Text> text;  // "Δv left 3120 m/s", as the stage panel writes it
    };
    DeltaVIndicator DeltaVInd;
    struct BurnIndicator {
        engine::Ref<engine::GameObject> root;
        engine::Ref<engine::ui::Text> time;      // "Burn in 0:12:34" / "Burn since 0:00:12"
        engine::Ref<engine::ui::Text> left;      // "Burn left 932 m/s"
        engine::Ref<engine::ui::Text> duration;  // "Burn time 0:01:41"
        engine::Ref<engine::GameObject> marker;  // where the burn points, anchored at the screen's lower left
        engine::Ref<engine::GameObject> arrow;   // towards it, anchored at the screen's middle
    };
    BurnIndicator BurnInd;
    TargetPanel DockingUI;
    engine::Ref<RocketSoundEffectManager> rsem;
    engine::Ref<CameraShake> CameraShakeComponent;
    engine::Ref<engine::Camera> camera;  // the flight camera; the main camera when none
    engine::Ref<engine::Light> ReentryLight;
    engine::Ref<engine::GameObject> UnderwaterOverlay;  // the interface's first child
    // The gauges hang under this panel (the telemetry's read-outs, top left), however tall it is.
    engine::Ref<engine::GameObject> ReadoutsPanel;

    // The spacecraft target relative to the nearest planet's object, for the map camera.
    static inline engine::Vector3 targetBodyLocalPos;

    static constexpr float kShownFraction = 0.001f;
    static constexpr float kLowFuel = 0.2f;         // the liquid gauge turns red below
    static constexpr float kHeatShown = 0.3f;
    static constexpr float kHeatCritical = 0.8f;
    static constexpr float kArrowMaxCos = 0.8f;     // the arrow shows at this cosine off the axis or less
    static constexpr float kArrowReach = 400.0f;    // px
    // The re-entry light at its brightest, in the engine's light units (the sun shines at 1.1).
    static constexpr float kReentryLightMax = 1.2f;
    static constexpr const char* kHomePlanet = "Earth";  // the sea the underwater veil is for
    static constexpr float kDeltaVPeriod = 0.25f;  // s between two plans of the delta-v left

    // Sum of contents and capacities of the tanks in use (not full), by propellant group.
    struct FuelGroups {
        std::array<float, 3> volume{}, capacity{};  // m^3
        // Contents over capacities: not a number for an empty group.
        float fraction(Fuel group) const;
    };
    static FuelGroups MeasureFuel(const engine::GameObject& vehicle);

    // The hottest part: its temperature over its limit, and its name.
    struct Heat {
        float ratio = 0.0f;
        std::string partName;
    };
    static Heat Hottest(const engine::GameObject& vehicle);

    // Where the arrow goes, for a target direction in the camera's axes (x right, y up, z forward).
    struct ArrowPlacement {
        bool shown = false;
        float angle = 0.0f;    // degrees about the screen's normal, 0 pointing right
        engine::Vector2 offset;  // px from the screen's middle
    };
    static ArrowPlacement Arrow(const engine::Vector3& direction);

    // The camera shake the vehicle asks for: its engines' power and its drag, 0 to 1.
    static float ShakeTarget(const engine::GameObject* vehicle);

    // The re-entry light's intensity at a speed relative to the planet (m/s) and depth in the air.
    static float ReentryLightIntensity(float speed, float at);

    // The vehicle's remaining delta-v (m/s) by its stage plan; a negative value when it has no engine.
    static double DeltaVLeft(const engine::GameObject& vehicle);

    // "532m" below a kilometre, "12Km" from there.
    static std::string DistanceText(float metres);
    // h:mm:ss of a span's size, rounded to the second ("0:00:00" to "123:59:59").
    static std::string ClockText(double seconds);
    // "932 m/s" from 100 m/s up, "12.3 m/s" below.
    static std::string SpeedText(double metresPerSecond);

    void Update() override;
    void LateUpdate() override;

private:
    void ShowFuel(FuelIndicator& indicator, float fraction, float capacity, bool liquid);
    void ShowHeat(const engine::GameObject& vehicle);
    void ShowDeltaV(const engine::GameObject* vehicle);
    void ShowBurn(const engine::GameObject* vehicle);
    void ShowBurnDirection(const engine::GameObject* vehicle, const engine::Vector3& direction);
    void ShowReentryLight(const PartGravity* focused);
    void ShowUnderwater();
    // The shown gauges one under the other, without gaps for the hidden ones.
    void StackGauges();
    void ShowTarget(const PartGravity& focused);
    // The target's scene position, or zero when it cannot be found.
    engine::Vector3 TargetPosition(const PartGravity& focused) const;
    engine::Camera* ViewCamera() const;
    float CanvasScale() const;

    float deltaVDue_ = 0.0f;  // s until the delta-v left is planned again
    float burnDue_ = 0.0f;    // s until the burn time is worked out again
    std::string burnTimeText_;

    static inline const bool processStateTracked_ = engine::ProcessState::Track(targetBodyLocalPos);
};

// Builds the flight display on the interface canvas (its gauges, target panel and textures), the
// flight's effects and sounds beside it, and the shake on the flight camera.
FlightDisplay& AddFlightDisplay(engine::World& world, engine::GameObject& canvas, engine::Camera* camera);

}  // namespace orvanta
