/*
 * Turns the focused vehicle's state into flight HUD elements: fuel, heat and delta-v gauges, a
 * planned-burn panel, a target read-out, a re-entry light and an underwater veil. AddFlightDisplay
 * builds the objects hidden and stores references to them in the component; from then on Update
 * refreshes everything but the target, which LateUpdate handles. The static helpers measure the
 * vehicle or format text, and the Show methods write the results to the interface. Stacking the
 * gauges comes last in Update, because it reads which of them the earlier calls left active.
 */
#include "game/control/FlightDisplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <memory>
#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/control/CameraShake.h"
#include "game/control/FlightEffects.h"
#include "game/control/RocketController.h"
#include "game/flight/EngineParts.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/RocketSoundEffectManager.h"
#include "game/flight/StagePlan.h"
#include "game/locale/TranslationManager.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/HiddenSpacecraftsManager.h"

namespace orvanta {
namespace {

// Red marks low liquid fuel and critical heat, orange the heat gauge below critical. The panel
// colour is translucent, so the scene stays visible behind the bars and read-outs.
const engine::Color kRed(0.9098f, 0.0666f, 0.1372f, 1.0f);
const engine::Color kOrange(1.0f, 0.327f, 0.0f, 1.0f);
const engine::Color kPanel(0.05f, 0.07f, 0.1f, 0.6f);
const engine::Color kBurn(0.15f, 0.8f, 0.9f, 0.95f);

// Takes null, so callers can pass an unset reference straight in, and calls the engine only when
// the state really changes, which lets the Show methods run it every frame.
void SetActive(engine::GameObject* object, bool active) {
    if (object && object->activeSelf() != active) object->SetActive(active);
}

}  // namespace

// The not-a-number result is relied on: it fails every ordered comparison, so ShowFuel's tests for
// showing the gauge and for beeping both come out false without a separate check.
float FlightDisplay::FuelGroups::fraction(Fuel group) const {
    const size_t i = static_cast<size_t>(group);
    return capacity[i] > 0.0f ? volume[i] / capacity[i] : std::numeric_limits<float>::quiet_NaN();
}

// Sums volumes before dividing, so large tanks weigh more than small ones. Full tanks are left
// out: with two 10 m^3 tanks of one propellant, one full and one holding 4, the group reads 4 / 10
// = 40 %, not 70 %.
FlightDisplay::FuelGroups FlightDisplay::MeasureFuel(const engine::GameObject& vehicle) {
    FuelGroups groups;
    for (const engine::Transform* child : vehicle.transform().children()) {
        const pipeManager* node = child->gameObject().GetComponent<pipeManager>();
        const Part* part = child->gameObject().GetComponent<Part>();
        // Written as a negated less-than so that a volume that is not a number is skipped too,
        // instead of spoiling the sums.
        if (!node || !part || !node->typeOfTank || !(node->fluidContent.volume < part->actualVolume)) continue;
        // The match is on the exact formula string, and the index found is also the Fuel value, so
        // kFormulas and the enum must keep the same order. A fluid with another formula counts in
        // no group.
        for (size_t g = 0; g < kFormulas.size(); ++g)
            if (node->fluidContent.chemical_formula == kFormulas[g]) {
                groups.volume[g] += node->fluidContent.volume;
                groups.capacity[g] += part->actualVolume;
            }
    }
    return groups;
}

// Compares parts by temperature over their own limit, not by temperature: a part at 450 of 500
// (0.9) beats one at 900 of 1800 (0.5). On a tie the first part found stays.
FlightDisplay::Heat FlightDisplay::Hottest(const engine::GameObject& vehicle) {
    Heat heat;
    for (const engine::Transform* child : vehicle.transform().children()) {
        const Part* part = child->gameObject().GetComponent<Part>();
        // A part without a positive limit has no meaningful ratio, and skipping it also keeps the
        // division below from a zero divisor.
        if (!part || !(part->maximumTemperature > 0.0f)) continue;
        const float ratio = part->temperature / part->maximumTemperature;
        // The ratio starts at 0 and must be exceeded, so a vehicle with no part above zero returns
        // 0 and an empty name. The object's own name stands in when the part has no display name.
        if (ratio > heat.ratio) heat = {ratio, part->displayName.empty() ? part->gameObject().name() : part->displayName};
    }
    return heat;
}

// Works on a direction already in the camera's axes, so the normalized z is the cosine of the
// angle off the view axis: 1 straight ahead, 0 at the side, -1 behind.
FlightDisplay::ArrowPlacement FlightDisplay::Arrow(const engine::Vector3& d) {
    ArrowPlacement a;
    const float z = d.normalized().z;
    a.shown = z <= kArrowMaxCos;
    // atan2 takes x first here, which measures clockwise from up; taking it from 90 turns that
    // into counter-clockwise from right. A target to the right gives 90 - 90 = 0, one straight
    // above gives 90 - 0 = 90.
    a.angle = 90.0f - std::atan2(d.x, d.y) * engine::Mathf::Rad2Deg;
    // The push grows with 1 - z: 400 * 0.2 = 80 px where the arrow first shows, and the full 400
    // px from the side (z = 0) round to behind, where the clamp holds it.
    a.offset = engine::Vector2(d.x, d.y).normalized() * (kArrowReach * engine::Mathf::Clamp01(1.0f - z));
    return a;
}

// Adds the power of rocket and propeller engines to the drag scaled by 1e5, then clamps the sum:
// power 0.3 with a drag of 20000 gives 0.3 + 0.2 = 0.5. No vehicle asks for no shake.
float FlightDisplay::ShakeTarget(const engine::GameObject* vehicle) {
    if (!vehicle) return 0.0f;
    float power = 0.0f;
    for (const engine::Transform* child : vehicle->transform().children()) {
        if (const RocketEngine* e = child->gameObject().GetComponent<RocketEngine>()) power += e->totalPower;
        if (const PropellerEngine* e = child->gameObject().GetComponent<PropellerEngine>()) power += e->totalPower;
    }
    const PartGravity* body = vehicle->GetComponent<PartGravity>();
    const float drag = body ? body->Drag.magnitude() : 0.0f;
    return engine::Mathf::Clamp01(power + drag / 1e5f);
}

// The air factor is full from at = 0.2 up. There 1050 m/s gives 1050 / 700 - 1 = 0.5, so an
// intensity of 0.6. At at = 0.1 the speed counts half, and the light starts only above 1400 m/s.
float FlightDisplay::ReentryLightIntensity(float speed, float at) {
    return kReentryLightMax * engine::Mathf::Clamp01(speed * engine::Mathf::Clamp01(5.0f * at) / 700.0f - 1.0f);
}

// Without a focused body the velocity is taken as zero, which switches the light off and leaves
// its rotation alone.
void FlightDisplay::ShowReentryLight(const PartGravity* focused) {
    engine::Light* light = ReentryLight.get();
    if (!light) return;
    const engine::Vector3 v = focused ? focused->totalVelocity.toVector3() : engine::Vector3::zero();
    const float speed = v.magnitude();
    light->intensity = focused ? ReentryLightIntensity(speed, focused->AT) : 0.0f;
    // The light is enabled exactly while its intensity is above zero, and the setter is called
    // only when that changes.
    if (light->enabled() != (light->intensity > 0.0f)) light->setEnabled(light->intensity > 0.0f);
    // Shining against the flight: it lights the faces the air strikes.
    if (speed > 0.00001f) light->transform().setRotation(engine::Quaternion::LookRotation(-v / speed));
}

// Compares the camera's distance from the home planet's centre with the ocean radius. It is the
// camera that counts, not the vehicle, so the veil can appear while the vehicle is still above the
// water. Outside the rocket view, or without a camera, the veil is hidden.
void FlightDisplay::ShowUnderwater() {
    engine::GameObject* veil = UnderwaterOverlay.get();
    if (!veil) return;
    bool under = false;
    const engine::Camera* view = ViewCamera();
    if (RocketController::ViewMode == RocketController::ViewModes::Rocket && view) {
        for (const engine::GameObject* planet : world().FindGameObjectsWithTag(CelestialBody::kTag)) {
            const CelestialBody* body = planet->GetComponent<CelestialBody>();
            if (!body || planet->name() != kHomePlanet) continue;
            // Both positions are widened before the subtraction, so the difference and its length
            // are worked out in double precision.
            const engine::DoubleVector3 offset =
                engine::DoubleVector3(view->transform().position()) - engine::DoubleVector3(planet->transform().position());
            under = offset.magnitude() < body->OceanRadius;
        }
    }
    SetActive(veil, under);
}

// The sign is dropped, so the caller has to say whether the time lies ahead or behind, as ShowBurn
// does with its wording. Hours are not wrapped into days.
std::string FlightDisplay::ClockText(double seconds) {
    // Rounding to whole seconds comes before the split, so 59.7 reads "0:01:00" and never
    // "0:00:60". 3725.6 becomes 3726 and reads "1:02:06".
    const long long total = std::llround(std::fabs(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", total / 3600, total / 60 % 60, total % 60);
    return text;
}

std::string FlightDisplay::SpeedText(double metresPerSecond) {
    char text[32];
    // The limit is 99.95 and not 100 because one decimal would round anything from there up to
    // "100.0": 99.94 reads "99.9 m/s", 99.96 reads "100 m/s".
    if (metresPerSecond >= 99.95) {
        std::snprintf(text, sizeof text, "%lld m/s", std::llround(metresPerSecond));
    } else {
        std::snprintf(text, sizeof text, "%.1f m/s", metresPerSecond);
    }
    return text;
}

// The unit is chosen from the unrounded distance and the number is then rounded to a whole one, so
// 12400 reads "12Km".
std::string FlightDisplay::DistanceText(float metres) {
    if (metres < 1000.0f) return std::to_string(engine::Mathf::RoundToInt(metres)) + "m";
    return std::to_string(engine::Mathf::RoundToInt(metres / 1000.0f)) + "Km";
}

// Uses the bar's own fill amount as the memory of the last frame. The warning needs tanks in use,
// a fraction now below the shown limit and a bar that was still at or above it. Without a fill
// image the previous value counts as 0, so that gauge never beeps.
void FlightDisplay::ShowFuel(FuelIndicator& indicator, float fraction, float capacity, bool liquid) {
    engine::ui::Image* fill = indicator.fill.get();
    SetActive(indicator.root.get(), fraction > kShownFraction);
    // Must be read before the fill amount is set further down, or the drop below the limit could
    // not be seen.
    const float previous = fill ? fill->fillAmount() : 0.0f;
    if (capacity > 0.0f && fraction < kShownFraction && previous >= kShownFraction) {
        if (RocketSoundEffectManager* sounds = rsem.get()) RocketSoundEffectManager::PlayAt(sounds->BeepWarn.get(), 0.6f);
    } else if (engine::ui::Text* text = indicator.percent.get(); text && !std::isnan(fraction)) {
        text->setText(std::to_string(engine::Mathf::RoundToInt(fraction * 100.0f)) + "%");
    }
    if (!fill) return;
    // A group that is not there (no tank in use) reads as empty, so it cannot beep later.
    fill->setFillAmount(std::isnan(fraction) ? 0.0f : fraction);
    // Only the liquid gauge changes colour; the others keep the white they were built with. At
    // exactly 20 % it is still white.
    if (liquid) fill->setColor(fraction >= kLowFuel ? engine::Color::white() : kRed);
}

// Below the shown limit the gauge is hidden and its bar, colour and name keep their old values, as
// nobody sees them. A part at 450 of 500 fills the bar to 0.9 and turns it red; one at 250 of 500
// shows orange at half.
void FlightDisplay::ShowHeat(const engine::GameObject& vehicle) {
    const Heat heat = Hottest(vehicle);
    SetActive(HeatInd.root.get(), heat.ratio >= kHeatShown);
    if (heat.ratio < kHeatShown) return;
    if (engine::ui::Image* fill = HeatInd.fill.get()) {
        fill->setFillAmount(heat.ratio);
        fill->setColor(heat.ratio > kHeatCritical ? kRed : kOrange);
    }
    if (engine::ui::Text* name = HeatInd.partName.get()) name->setText(heat.partName);
}

// The calls before the check for a focused vehicle take null and switch their own elements off;
// the gauges after it need a vehicle. A new element has to go on the side that fits how it treats
// null.
void FlightDisplay::Update() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    if (CameraShake* shake = CameraShakeComponent.get())
        shake->targetShakeAmount =
            RocketController::ViewMode == RocketController::ViewModes::Rocket ? ShakeTarget(focused) : 0.0f;
    ShowReentryLight(focused ? focused->GetComponent<PartGravity>() : nullptr);
    ShowUnderwater();
    ShowDeltaV(focused);
    ShowBurn(focused);
    // The delta-v and burn indicators are not in this list because ShowDeltaV and ShowBurn have
    // already hidden theirs.
    if (!focused) {
        for (FuelIndicator* i : {&LiquidFuelInd, &SolidFuelInd, &RCSFuelInd}) SetActive(i->root.get(), false);
        SetActive(HeatInd.root.get(), false);
        return;
    }
    const FuelGroups fuel = MeasureFuel(*focused);
    ShowFuel(LiquidFuelInd, fuel.fraction(Liquid), fuel.capacity[Liquid], true);
    ShowFuel(SolidFuelInd, fuel.fraction(Solid), fuel.capacity[Solid], false);
    ShowFuel(RCSFuelInd, fuel.fraction(RCS), fuel.capacity[RCS], false);
    ShowHeat(*focused);
    // Has to follow all the calls that show or hide a gauge, ShowDeltaV included, since the rows
    // are given out by what is active now.
    StackGauges();
}

// Looks for a rocket engine first and returns -1 without one, which ShowDeltaV reads as a sign to
// hide the line. Propeller engines do not count. A vehicle with an engine but nothing left to burn
// can still show 0.
double FlightDisplay::DeltaVLeft(const engine::GameObject& vehicle) {
    bool engined = false;
    for (const engine::Transform* child : vehicle.transform().children())
        engined = engined || child->gameObject().GetComponent<RocketEngine>() != nullptr;
    if (!engined) return -1.0;
    // The weight does not enter the delta-v: any gravity will do.
    return PlanVehicleStages(vehicle.transform(), kStandardGravity).totalDeltaV;
}

// A countdown spares the stage plan most frames; between two plans the text and its visibility
// stay as they were. It starts at 0, so the first call plans at once.
void FlightDisplay::ShowDeltaV(const engine::GameObject* vehicle) {
    engine::GameObject* root = DeltaVInd.root.get();
    if (!vehicle || RocketController::ViewMode == RocketController::ViewModes::Map) {
        SetActive(root, false);
        deltaVDue_ = 0.0f;  // shown again at once when back
        return;
    }
    deltaVDue_ -= engine::Time::deltaTime();
    if (deltaVDue_ > 0.0f) return;
    // Set to the full period, not added to what is left, so one long frame of 1 s leads to one new
    // plan and not to four in a row.
    deltaVDue_ = kDeltaVPeriod;
    const double dv = DeltaVLeft(*vehicle);
    SetActive(root, dv >= 0.0);
    if (engine::ui::Text* text = DeltaVInd.text.get(); text && dv >= 0.0)
        text->setText(TranslationManager::TranslateText("display.deltavleft", "\u0394v left") + " " + std::to_string(std::lround(dv)) + " m/s");
}

// Time to the node and delta-v left are written every frame, but the burn time needs a stage plan
// and is refreshed on its own countdown. With no vehicle the remaining burn is empty as well, so
// past the early return the vehicle pointer can be used without another check.
void FlightDisplay::ShowBurn(const engine::GameObject* vehicle) {
    const std::optional<engine::DoubleVector3> left = vehicle ? ManeuverPlan::Remaining() : std::nullopt;
    // The map view has the node's own panel (and its switches where the indicator stands).
    SetActive(BurnInd.root.get(), left.has_value() && RocketController::ViewMode == RocketController::ViewModes::Rocket);
    if (!left) {
        // The next node gets its burn time at once, instead of showing the previous node's text
        // until the countdown ends.
        burnDue_ = 0.0f;
        ShowBurnDirection(nullptr, engine::Vector3::zero());
        return;
    }
    // The node is read without a check of its own: this line relies on Remaining giving a value
    // only while a node is set.
    const double seconds = ManeuverPlan::node->secondsToNode;
    const double dv = left->magnitude();
    if (engine::ui::Text* text = BurnInd.time.get())
        text->setText(TranslationManager::TranslateText(seconds >= 0.0 ? "display.node.in" : "display.node.since",
                                                        seconds >= 0.0 ? "Burn in" : "Burn since") +
                      " " + ClockText(seconds));
    if (engine::ui::Text* text = BurnInd.left.get())
        text->setText(TranslationManager::TranslateText("display.node.left", "Burn left") + " " + SpeedText(dv));
    burnDue_ -= engine::Time::deltaTime();
    if (burnDue_ <= 0.0f) {
        burnDue_ = kDeltaVPeriod;
        // The same stage plan as the delta-v gauge, asked here how long the remaining burn takes.
        // When the stages cannot supply it all, the estimate says so and the note is added behind
        // the time.
        const BurnTimeEstimate burn = PlanBurnTime(PlanVehicleStages(vehicle->transform(), kStandardGravity), dv);
        burnTimeText_ = TranslationManager::TranslateText("display.node.time", "Burn time") + " " + ClockText(burn.seconds);
        if (!burn.enough) burnTimeText_ += " (" + TranslationManager::TranslateText("display.node.short", "not enough \u0394v") + ")";
    }
    // Written from the stored text every frame, so the label stays filled between two estimates.
    if (engine::ui::Text* text = BurnInd.duration.get()) text->setText(burnTimeText_);
    ShowBurnDirection(vehicle, left->toVector3());
}

// Also serves to hide the marker and the arrow: ShowBurn passes null when there is no burn. A
// remaining burn of almost zero length counts as hidden too, because its direction would be noise.
void FlightDisplay::ShowBurnDirection(const engine::GameObject* vehicle, const engine::Vector3& direction) {
    engine::Camera* view = ViewCamera();
    const bool shown = vehicle && view && RocketController::ViewMode == RocketController::ViewModes::Rocket &&
                       direction.magnitude() > 1e-6f;
    if (!shown) {
        SetActive(BurnInd.marker.get(), false);
        SetActive(BurnInd.arrow.get(), false);
        return;
    }
    // A point far along the burn from the vehicle: on the screen, the direction itself.
    const engine::Vector3 from = vehicle->transform().position();
    const engine::Vector3 toward = from + direction.normalized() * 1.0e4f;
    // Screen points are in pixels but anchored positions are in canvas units: at a scale of 1.5,
    // pixel 960 becomes 640.
    const float scale = CanvasScale();
    const engine::Vector3 screen = view->WorldToScreenPoint(toward);
    // A point behind the camera still projects to some place on the screen, so the sign of z
    // decides whether the marker may show.
    SetActive(BurnInd.marker.get(), screen.z >= 0.0f);
    if (engine::GameObject* marker = BurnInd.marker.get())
        if (auto* r = marker->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition({screen.x / scale, screen.y / scale});
    // Transformed as a direction, without the camera's position, because the burn points the same
    // way wherever the camera stands. Between the arrow's limit and the side of the view, marker
    // and arrow can both be active.
    const ArrowPlacement arrow = Arrow(view->transform().InverseTransformDirection(direction));
    SetActive(BurnInd.arrow.get(), arrow.shown);
    if (engine::GameObject* a = BurnInd.arrow.get()) {
        a->transform().setLocalEulerAngles({0.0f, 0.0f, arrow.angle});
        if (auto* r = a->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition(arrow.offset / scale);
    }
}

// Places the gauges in two steps: first their common container under the read-outs' panel, then
// each shown gauge inside the container.
void FlightDisplay::StackGauges() {
    constexpr float kRow = 32.0f;       // px from one shown gauge to the next
    constexpr float kPartName = 18.0f;  // px more under the heat gauge, for its part's name
    constexpr float kUnderPanel = 12.0f;  // px between the read-outs' panel and the first gauge
    const engine::GameObject* panel = ReadoutsPanel.get();
    const auto* panelRect = panel ? panel->GetComponent<engine::ui::RectTransform>() : nullptr;
    engine::GameObject* liquid = LiquidFuelInd.root.get();
    auto* gauges = liquid && liquid->transform().parent()
                       ? liquid->transform().parent()->gameObject().GetComponent<engine::ui::RectTransform>()
                       : nullptr;
    // Subtracting the panel's height from its y gives its lower edge, provided that its pivot is
    // at the top and its anchor matches the container's. A panel at -16 with a height of 200 puts
    // the gauges at -16 - 200 - 12 = -228. Without a panel the container stays where it was built.
    if (panelRect && gauges)
        gauges->setAnchoredPosition({gauges->anchoredPosition().x,
                                     panelRect->anchoredPosition().y - panelRect->sizeDelta().y - kUnderPanel});
    float y = 0.0f;
    // The order of this list is the order on the screen. With liquid fuel, heat and delta-v shown,
    // y runs 0, -32, -82: the row after the heat gauge starts 50 px lower to clear the part's
    // name.
    for (engine::GameObject* g : {LiquidFuelInd.root.get(), SolidFuelInd.root.get(), RCSFuelInd.root.get(), HeatInd.root.get(),
                                  DeltaVInd.root.get()}) {
        if (!g || !g->activeSelf()) continue;
        if (auto* r = g->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition({0.0f, y});
        y -= kRow + (g == HeatInd.root.get() ? kPartName : 0.0f);
    }
}

// The marker and the arrow are siblings of the target panel, not its children, so hiding the panel
// would leave them on the screen; all three are switched off one by one.
void FlightDisplay::LateUpdate() {
    const engine::GameObject* focused = RocketManagement::RocketFocused.get();
    const PartGravity* body = focused ? focused->GetComponent<PartGravity>() : nullptr;
    if (!body) {
        SetActive(DockingUI.root.get(), false);
        SetActive(DockingUI.marker.get(), false);
        SetActive(DockingUI.arrow.get(), false);
        return;
    }
    ShowTarget(*body);
}

// Can still return null when there is neither a flight camera nor a main one, so callers test the
// result.
engine::Camera* FlightDisplay::ViewCamera() const {
    engine::Camera* c = camera.get();
    return c ? c : engine::Camera::main();
}

// Callers divide by this, so a missing canvas or a scale that is not positive gives 1.
float FlightDisplay::CanvasScale() const {
    const engine::ui::Canvas* canvas = gameObject().GetComponentInParent<engine::ui::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    return scale > 0.0f ? scale : 1.0f;
}

// A planet is looked up by name. A spacecraft is looked up by id, first among the vehicles in the
// scene and then among the hidden records, which have no object to ask for a position.
engine::Vector3 FlightDisplay::TargetPosition(const PartGravity& focused) const {
    const int32_t id = RocketController::DockingToID;
    if (id == RocketController::kPlanetTarget) {
        for (const engine::GameObject* planet : world().FindGameObjectsWithTag(kPlanetTag))
            if (planet->name() == RocketController::DockingToName) return planet->transform().position();
        return engine::Vector3::zero();
    }
    for (const PartGravity* vehicle : world().FindObjectsOfType<PartGravity>())
        if (vehicle != &focused && vehicle->id == id) return vehicle->transform().position();
    // A record's position is put into the scene through its offset from the focused vehicle. The
    // subtraction comes before the conversion to a scene vector, so large coordinates cancel
    // first: 7002000 against 7000000 with the vehicle at scene 10 gives 2010.
    if (const HiddenSpacecraftsManager* hidden = world().FindObjectOfType<HiddenSpacecraftsManager>())
        for (const SpaceCrafts& record : hidden->AllSpacecrafts)
            if (record.id == id) return focused.transform().position() + (record.position - focused.position).toVector3();
    return engine::Vector3::zero();
}

void FlightDisplay::ShowTarget(const PartGravity& focused) {
    const int32_t id = RocketController::DockingToID;
    // Taking control of the vehicle that was the target would leave it targeting itself, so the
    // target is dropped first.
    if (id >= 0 && id == focused.id) RocketManagement::controlHooks.UnsetTarget(false);
    // Read again from the controller and not from the copy above, since the hook may just have
    // changed the target.
    const bool spacecraft = RocketController::DockingToID >= 0;
    const bool planet = RocketController::DockingToID == RocketController::kPlanetTarget;
    SetActive(DockingUI.root.get(), spacecraft || planet);
    SetActive(DockingUI.distance.get(), spacecraft);
    if (!spacecraft && !planet) {
        SetActive(DockingUI.marker.get(), false);
        SetActive(DockingUI.arrow.get(), false);
        return;
    }
    const engine::Vector3 target = TargetPosition(focused);
    // Zero is TargetPosition's sign for not found, for example when the target no longer exists.
    // The target is then cleared, so the search is not repeated on the next frame.
    if (target == engine::Vector3::zero()) {
        RocketManagement::controlHooks.UnsetTarget(false);
        SetActive(DockingUI.root.get(), false);
        SetActive(DockingUI.marker.get(), false);
        SetActive(DockingUI.arrow.get(), false);
        return;
    }
    if (engine::ui::Text* name = DockingUI.name.get()) name->setText(RocketController::DockingToName);
    if (spacecraft) {
        // Stored before the view check below, so it is kept up to date in the map view too, where
        // the map camera needs it. Without a nearest planet the last value stays.
        if (const engine::GameObject* nearest = RocketManagement::NearestPlanet.get())
            targetBodyLocalPos = target - nearest->transform().position();
        if (engine::ui::Text* text = DockingUI.distanceText.get())
            text->setText(DistanceText(engine::Vector3::Distance(focused.transform().position(), target)));
    }
    engine::Camera* view = ViewCamera();
    if (RocketController::ViewMode != RocketController::ViewModes::Rocket || !view) {
        // The map shows its own markers.
        SetActive(DockingUI.marker.get(), false);
        SetActive(DockingUI.arrow.get(), false);
        return;
    }
    const float scale = CanvasScale();
    const engine::Vector3 screen = view->WorldToScreenPoint(target);
    // A planet gets no marker, only the arrow while it is off the axis.
    SetActive(DockingUI.marker.get(), spacecraft && screen.z >= 0.0f);
    if (engine::GameObject* marker = DockingUI.marker.get())
        if (auto* r = marker->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition({screen.x / scale, screen.y / scale});
    // Unlike the burn's direction, the target is a place, so the line to it is taken from the
    // camera's position.
    const ArrowPlacement arrow = Arrow(view->transform().InverseTransformDirection(target - view->transform().position()));
    SetActive(DockingUI.arrow.get(), arrow.shown);
    if (engine::GameObject* a = DockingUI.arrow.get()) {
        a->transform().setLocalEulerAngles({0.0f, 0.0f, arrow.angle});
        if (auto* r = a->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition(arrow.offset / scale);
    }
}

// --- building ------------------------------------------------------------------------------------

namespace {

// A soft-edged picture drawn by a coverage function over the unit square.
template <class Coverage>
std::shared_ptr<engine::Texture2D> Picture(int size, Coverage coverage) {
    auto t = std::make_shared<engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float sum = 0.0f;  // 4 x 4 samples per pixel smooth the edges
            // Samples sit at the centres of a 4 x 4 grid inside the pixel: the offsets are 0.125,
            // 0.375, 0.625 and 0.875.
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx)
                    sum += coverage((static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f) / static_cast<float>(size),
                                    (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f) / static_cast<float>(size))
                               ? 1.0f
                               : 0.0f;
            // Coverage goes into alpha alone: a pixel with 8 of 16 samples inside gets 0.5. The
            // colour stays white so that the image's own colour can tint it.
            t->SetPixel(x, y, engine::Color(1.0f, 1.0f, 1.0f, sum / 16.0f));
        }
    t->Apply();
    return t;
}

// An arrowhead pointing right (+x).
const engine::Sprite& ArrowSprite() {
    // Built on the first call and shared from then on. The half-height tapers from 0.42 at x =
    // 0.15 to 0 at the tip, x = 0.9; the second condition cuts a notch into the back, 0.2 deep to
    // each side and closing at x = 0.4. It must point right, since Arrow counts its angle from
    // there.
    static const engine::Sprite sprite = engine::Sprite::FromTexture(Picture(64, [](float x, float y) {
        const float dy = std::fabs(y - 0.5f);
        return x > 0.15f && x < 0.9f && dy < 0.42f * (0.9f - x) / 0.75f && !(x < 0.4f && dy < 0.2f * (0.4f - x) / 0.25f);
    }));
    return sprite;
}

// A ring with a dot: where the planned burn points.
const engine::Sprite& BurnMarkerSprite() {
    static const engine::Sprite sprite = engine::Sprite::FromTexture(Picture(64, [](float x, float y) {
        // Squared distances save the square root, so the limits are squares as well: the ring runs
        // from a radius of about 0.36 to 0.45, and the dot's radius is about 0.08.
        const float r2 = (x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f);
        return (r2 < 0.2f && r2 > 0.13f) || r2 < 0.006f;
    }));
    return sprite;
}

// Four corner brackets around the target.
const engine::Sprite& MarkerSprite() {
    static const engine::Sprite sprite = engine::Sprite::FromTexture(Picture(64, [](float x, float y) {
        // Distances to the nearest edge fold the four corners into one, so a single pair of tests
        // draws all the brackets. On 64 pixels the arms are about 5 thick and 20 long.
        const float ex = std::min(x, 1.0f - x), ey = std::min(y, 1.0f - y);
        const bool edge = (ex < 0.08f && ey < 0.32f) || (ey < 0.08f && ex < 0.32f);
        const bool dot = (x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f) < 0.004f;
        return edge || dot;
    }));
    return sprite;
}

// Both anchors are the same point, so the size given is the box's real size and does not depend on
// the parent's.
engine::GameObject& Box(engine::World& world, const std::string& name, engine::Transform& parent, engine::Vector2 anchor,
                        engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject& o = world.CreateGameObject(name, &parent);
    engine::ui::RectTransform& r = engine::ui::EnsureRectTransform(o);
    r.SetAnchors(anchor, anchor);
    r.setPivot(pivot);
    r.setAnchoredPosition(position);
    r.setSizeDelta(size);
    return o;
}

engine::ui::Image& Fill(engine::GameObject& o, const engine::Color& color) {
    auto& image = o.AddComponent<engine::ui::Image>();
    image.setColor(color);
    // The display only informs, so its images and texts do not take part in pointer hits and
    // cannot block the controls beneath them.
    image.setRaycastTarget(false);
    return image;
}

engine::ui::Text& Words(engine::GameObject& o, const std::string& text, int size, engine::ui::TextAnchor anchor) {
    auto& t = o.AddComponent<engine::ui::Text>();
    t.setText(text);
    t.setFontSize(size);
    t.setColor(engine::Color::white());
    t.setAlignment(anchor);
    t.setRaycastTarget(false);
    return t;
}

// A gauge at the right edge: its label (translated by its name), a bar and a percentage.
FlightDisplay::FuelIndicator Gauge(engine::World& world, engine::Transform& panel, const std::string& name,
                                   const std::string& key, const std::string& fallback, float y) {
    // The bar gets what label and percentage leave: 300 - 110 - 58 = 132 px wide and 18 high. The
    // fill inside it is 128 x 14, a border of 2 px all round.
    constexpr float kWidth = 300.0f, kHeight = 26.0f, kLabel = 110.0f, kPercent = 58.0f;
    engine::GameObject& root = Box(world, name, panel, {1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, y}, {kWidth, kHeight});
    engine::GameObject& bar = Box(world, "Bar", root.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {kLabel, 0.0f},
                                  {kWidth - kLabel - kPercent, kHeight - 8.0f});
    Fill(bar, kPanel);
    engine::GameObject& fillObject = Box(world, "Fill", bar.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {2.0f, 0.0f},
                                         {kWidth - kLabel - kPercent - 4.0f, kHeight - 12.0f});
    engine::ui::Image& fill = Fill(fillObject, engine::Color::white());
    fill.setType(engine::ui::Image::Type::Filled);
    fill.setFillMethod(engine::ui::Image::FillMethod::Horizontal);
    fill.setFillOrigin(engine::ui::Image::Left);
    // Starting empty matters for ShowFuel: the previous value is 0 on the first frame, so a new
    // gauge cannot beep.
    fill.setFillAmount(0.0f);
    engine::GameObject& percent = Box(world, "Percent", root.transform(), {1.0f, 0.5f}, {1.0f, 0.5f}, {0.0f, 0.0f},
                                      {kPercent - 4.0f, kHeight});
    engine::ui::Text& percentText = Words(percent, "", 18, engine::ui::TextAnchor::MiddleRight);
    // The object is named after the translation key and tagged for translation below, so renaming
    // it would lose the translation; the fallback is only the starting text.
    engine::GameObject& label = Box(world, key, root.transform(), {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f},
                                    {kLabel - 8.0f, kHeight});
    Words(label, fallback, 18, engine::ui::TextAnchor::MiddleRight);
    label.setTag("TranslatableText");
    root.SetActive(false);
    return {&root, &fill, &percentText};
}

}  // namespace

// Call once per interface. The camera may be null: no shake is attached then, and ViewCamera falls
// back to the main camera. ReadoutsPanel is not set here, and the gauges keep their built position
// until it is.
FlightDisplay& AddFlightDisplay(engine::World& world, engine::GameObject& canvas, engine::Camera* camera) {
    engine::GameObject& display = world.CreateGameObject("FlightDisplay", &canvas.transform());
    engine::ui::RectTransform& full = engine::ui::EnsureRectTransform(display);
    // Stretched over the whole canvas with no extra size, so the corners and the middle of this
    // object are those of the screen. The markers and arrows are positioned on that assumption.
    full.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    full.setSizeDelta({0.0f, 0.0f});
    auto& sounds = display.AddComponent<RocketSoundEffectManager>();
    // Heard through the same mixer group as the interface's clicks (the effects volume).
    if (const engine::AudioSource* click = canvas.GetComponent<engine::AudioSource>())
        sounds.SetOutput(click->outputAudioMixerGroup);
    auto& effects = display.AddComponent<FlightEffects>();
    auto& d = display.AddComponent<FlightDisplay>();
    d.rsem = &sounds;
    effects.rsem = &sounds;
    d.camera = camera;
    if (camera) {
        CameraShake* shake = camera->gameObject().GetComponent<CameraShake>();
        // An existing shake is reused, so the display and the effects drive one component and the
        // camera never gets a second one from here.
        if (!shake) shake = &camera->gameObject().AddComponent<CameraShake>();
        d.CameraShakeComponent = shake;
        effects.CameraShakeComponent = shake;
    }

    // The veil under every other control, the interface's first child.
    engine::GameObject& veil = Box(world, "UnderwaterOverlay", canvas.transform(), {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                   {0.0f, 0.0f});
    engine::ui::RectTransform& veilRect = *veil.GetComponent<engine::ui::RectTransform>();
    // Box anchors to a single point; this spreads the veil to all four corners, where its zero
    // size means exactly as large as the canvas.
    veilRect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    Fill(veil, engine::Color(0.04f, 0.22f, 0.34f, 0.55f));
    veil.transform().SetAsFirstSibling();
    veil.SetActive(false);
    d.UnderwaterOverlay = &veil;
    // The glow of the air's heat on the vehicle: warm orange, off until the speed calls for it.
    engine::GameObject& glow = world.CreateGameObject("ReentryLight");
    engine::Light& light = glow.AddComponent<engine::Light>(engine::LightType::Directional);
    light.color = engine::Color(1.0f, 0.45f, 0.15f, 1.0f);
    light.intensity = 0.0f;
    light.setEnabled(false);
    d.ReentryLight = &light;

    engine::Transform& root = display.transform();
    // Under the telemetry's read-outs at the upper left.
    engine::GameObject& gauges = Box(world, "Gauges", root, {0.0f, 1.0f}, {0.0f, 1.0f}, {16.0f, -228.0f}, {300.0f, 150.0f});
    // The steps of 32 px match the row height in StackGauges, which closes the gaps left by hidden
    // gauges as soon as a vehicle is focused.
    d.LiquidFuelInd = Gauge(world, gauges.transform(), "LiquidFuelInd", "display.liquidfuel", "Liquid fuel", 0.0f);
    d.SolidFuelInd = Gauge(world, gauges.transform(), "SolidFuelInd", "display.solidfuel", "Solid fuel", -32.0f);
    d.RCSFuelInd = Gauge(world, gauges.transform(), "RCSFuelInd", "display.rcsfuel", "RCS fuel", -64.0f);
    // Built like a fuel gauge and then taken apart: its percentage text becomes the part's name.
    const FlightDisplay::FuelIndicator heat = Gauge(world, gauges.transform(), "HeatInd", "display.heat", "Heat", -96.0f);
    d.HeatInd.root = heat.root;
    d.HeatInd.fill = heat.fill;
    d.HeatInd.partName = heat.percent;
    if (engine::ui::Text* name = heat.percent.get()) {
        // The heat gauge names its part under the bar instead of a percentage.
        auto* r = name->gameObject().GetComponent<engine::ui::RectTransform>();
        // Anchored to the gauge's lower left corner with the pivot at its own top, the name hangs
        // below the bar. The 110 px indent equals the label's width, so name and bar start at the
        // same x. StackGauges leaves extra room for it.
        r->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        r->setPivot({0.0f, 1.0f});
        r->setAnchoredPosition({110.0f, 0.0f});
        r->setSizeDelta({190.0f, 22.0f});
        name->setFontSize(15);
        name->setAlignment(engine::ui::TextAnchor::MiddleLeft);
    }
    // The delta-v left, a line of text under the shown gauges.
    engine::GameObject& deltaV =
        Box(world, "DeltaVInd", gauges.transform(), {1.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, -128.0f}, {300.0f, 26.0f});
    d.DeltaVInd.root = &deltaV;
    d.DeltaVInd.text = &Words(deltaV, "", 18, engine::ui::TextAnchor::MiddleLeft);
    deltaV.SetActive(false);

    // The burn indicator at the right, under the flight's mode buttons and the time warp.
    engine::GameObject& burn = Box(world, "BurnInd", root, {1.0f, 1.0f}, {1.0f, 1.0f}, {-24.0f, -396.0f}, {320.0f, 92.0f});
    Fill(burn, kPanel);
    d.BurnInd.root = &burn;
    // The three lines are 28 px high and follow at -4, -32 and -60, so the last ends at -88,
    // inside the panel's 92.
    const auto line = [&](const char* name, float y) {
        return &Words(Box(world, name, burn.transform(), {0.0f, 1.0f}, {0.0f, 1.0f}, {10.0f, y}, {300.0f, 28.0f}), "", 18,
                      engine::ui::TextAnchor::MiddleLeft);
    };
    d.BurnInd.time = line("BurnTimeToNode", -4.0f);
    d.BurnInd.left = line("BurnLeft", -32.0f);
    d.BurnInd.duration = line("BurnDuration", -60.0f);
    burn.SetActive(false);
    // The anchor at the lower left makes the anchored position equal to screen pixels over the
    // canvas scale, and the centred pivot puts the ring's middle on the point. ShowBurnDirection
    // depends on both.
    engine::GameObject& burnMarker = Box(world, "BurnMarker", root, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {48.0f, 48.0f});
    Fill(burnMarker, kBurn).setSprite(BurnMarkerSprite());
    burnMarker.SetActive(false);
    d.BurnInd.marker = &burnMarker;
    // Anchored at the middle, because Arrow's offsets are counted from there.
    engine::GameObject& burnArrow = Box(world, "BurnArrow", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    Fill(burnArrow, kBurn).setSprite(ArrowSprite());
    burnArrow.SetActive(false);
    d.BurnInd.arrow = &burnArrow;

    // The target's read-out hangs under the flight controls' target panel (top centre, which
    // already names the target and offers to take control of it): only the distance to a
    // spacecraft shows, on its own plate; the name is kept, unshown, for the arrow's logic.
    engine::GameObject& panel = Box(world, "TargetReadout", root, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -182.0f}, {180.0f, 34.0f});
    d.DockingUI.root = &panel;
    engine::GameObject& name = Box(world, "TargetName", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {180.0f, 34.0f});
    d.DockingUI.name = &Words(name, "", 20, engine::ui::TextAnchor::MiddleCenter);
    // Stays inactive for good; ShowTarget still writes the target's name into it.
    name.SetActive(false);
    engine::GameObject& distance =
        Box(world, "Distance", panel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {180.0f, 34.0f});
    Fill(distance, kPanel);
    d.DockingUI.distance = &distance;
    d.DockingUI.distanceText = &Words(distance, "", 18, engine::ui::TextAnchor::MiddleCenter);
    panel.SetActive(false);

    // Parented to the display and not to the target panel, so it can move over the whole screen;
    // it therefore has to be hidden separately from the panel.
    engine::GameObject& marker = Box(world, "TargetMarker", root, {0.0f, 0.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f});
    Fill(marker, engine::Color(0.55f, 1.0f, 0.6f, 0.95f)).setSprite(MarkerSprite());
    marker.SetActive(false);
    d.DockingUI.marker = &marker;
    engine::GameObject& arrow = Box(world, "TargetArrow", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {64.0f, 64.0f});
    Fill(arrow, engine::Color(0.55f, 1.0f, 0.6f, 0.95f)).setSprite(ArrowSprite());
    arrow.SetActive(false);
    d.DockingUI.arrow = &arrow;
    return d;
}

}  // namespace orvanta
