/*
 * Turns the focused vehicle's motion into one Reading per physics step and puts it on the flight
 * display. FixedUpdate drives the chain: Measure rounds the raw values and passes them to
 * Classify, which picks the state and its icon; the docking speed and the intersected body are
 * filled in afterwards, and Show writes the result to the widgets. Measure and Classify are static
 * and touch no widget, so they work without a scene. StackRows has to come after the rows are
 * switched on or off, because it lays them out by their active flag.
 */
#include "game/flight/Telemetry.h"

#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flight/ControlState.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta {

namespace {

// Apsis height in km with one decimal, from the distance from the centre (single precision).
float ApsisKm(double apsis, double radius) {
    // Dividing by 100 before rounding and by 10 after it keeps one decimal of a kilometre: 100060
    // m above the radius gives 1000.6, then 1001, then 100.1 km. An apsis below the surface comes
    // out negative and is returned as 0, which Valid rejects.
    const float km = engine::Mathf::Round((static_cast<float>(apsis) - static_cast<float>(radius)) / 100.0f) / 10.0f;
    return km > 0.0f ? km : 0.0f;
}

std::string Lowercase(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// An apsis counts only when it lies above the surface, is finite (an open path has no finite
// apoapsis) and the vehicle moves at 3 m/s or more.
bool Valid(float km, float speed) { return km != 0.0f && std::isfinite(km) && !(speed < 3.0f); }

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.get()) o->SetActive(active);
}

}  // namespace

std::string Telemetry::Format(float value) {
    // The longest finite float needs 39 digits, a sign, ".0" and the terminator, 43 characters, so
    // 48 are enough.
    char text[48];
    const float rounded = engine::Mathf::Round(value * 10.0f) / 10.0f;
    // The test is on the rounded value, so 12.04 prints as "12" and 12.06 as "12.1".
    if (rounded == std::floor(rounded) && std::fabs(rounded) < 1e15f) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(rounded));
    } else {
        std::snprintf(text, sizeof text, "%.1f", static_cast<double>(rounded));
    }
    return text;
}

Telemetry::Reading Telemetry::Classify(const Inputs& in) {
    Reading r;
    r.speed = in.speed;
    r.apoapsisKm = in.apoapsisKm;
    r.periapsisKm = in.periapsisKm;
    const bool apoValid = Valid(in.apoapsisKm, in.speed);
    const bool periValid = Valid(in.periapsisKm, in.speed);
    // True when the parachute is not slowing the vehicle: an effect above 1 makes this false and
    // selects the parachute branch.
    const bool chute = in.parachuteEffect <= 1.0f;
    // The order of the branches matters: an open parachute overrides the apsis tests, and landing
    // is tested before them. A landed vehicle sliding at 2.5 m/s is too fast for "Landed" and too
    // slow for a valid apsis, so it ends in the last branch with the icon row hidden.
    if (!chute) {
        r.state = "Suborbit";
        r.icon = StateIcon::Parachute;
    } else if (in.hasLanded && in.speed < 2.0f) {
        r.state = "Landed";
        r.icon = StateIcon::Landed;
    } else if (apoValid && !periValid) {
        r.state = "Suborbit";
        r.icon = StateIcon::Suborbital;
    } else if (apoValid && periValid) {
        r.state = "Orbit";
        r.icon = StateIcon::Orbit;
    } else if (!in.hasLanded && ((periValid && !apoValid) || in.altitude > 1000.0f || in.speed > 1000.0f)) {
        r.state = "Escape";
        r.icon = StateIcon::Escape;
    } else {
        r.state = "Suborbit";
        r.icon = StateIcon::Hidden;
    }
    const bool landed = r.state == "Landed";
    r.apoapsisShown = chute && apoValid && !landed;
    r.periapsisShown = chute && periValid && !landed;
    return r;
}

Telemetry::Reading Telemetry::Measure(const PartGravity& vehicle, const CelestialBody& body) {
    Inputs in;
    in.parachuteEffect = vehicle.parachuteEffect;
    in.hasLanded = vehicle.hasLanded;
    // Rounded before Classify sees it, so the thresholds apply to the displayed figure: 2.96 m/s
    // becomes 3.0 and passes Valid.
    in.speed = engine::Mathf::Round(static_cast<float>(vehicle.totalVelocity.magnitude()) * 10.0f) / 10.0f;
    in.altitude = vehicle.Altitude;
    in.apoapsisKm = ApsisKm(vehicle.OE.Apoapsis, body.Radius);
    in.periapsisKm = ApsisKm(vehicle.OE.Periapsis, body.Radius);
    Reading r = Classify(in);
    r.shownSpeed = r.speed;
    float h = vehicle.Height;
    // An infinite Height stands for no ground below, so the altitude above sea level is shown
    // instead.
    r.aboveSeaLevel = std::isinf(h);
    if (r.aboveSeaLevel) h = vehicle.Altitude;
    if (h >= 1000.0f) {
        r.altitudeUnit = "Km";
        // 12345 m gives 123.45, then 123, then 12.3 Km. The unit is chosen before rounding, so
        // 999.6 m reads "1000 m".
        r.altitudeValue = engine::Mathf::Round(h / 100.0f) / 10.0f;
    } else {
        r.altitudeUnit = "m";
        r.altitudeValue = engine::Mathf::Round(h);
    }
    return r;
}

const PartGravity* Telemetry::DockingTarget(const PartGravity& focused) const {
    const int32_t id = RocketControllerState::DockingToID;
    if (RocketControllerState::ControlMode != RocketControllerState::ControlModes::RCS || !RocketControllerState::TargetIsSpacecraft())
        return nullptr;
    // Searches the vehicles parented to this object by id, passing over the focused one and those
    // already being destroyed; null when the target is not among them.
    for (const engine::Transform* child : transform().children()) {
        const engine::GameObject& vehicle = child->gameObject();
        const PartGravity* body = vehicle.GetComponent<PartGravity>();
        if (body && body != &focused && body->id == id && !vehicle.isBeingDestroyed()) return body;
    }
    return nullptr;
}

// Speed and altitude keep their last text. With no row left active, StackRows shrinks the panel to
// 80 px.
void Telemetry::HideReadouts() {
    SetActive(ApoapsisReadout, false);
    SetActive(PeriapsisReadout, false);
    SetActive(IntersectionReadout, false);
    for (const auto* icon : {&SuborbitalIcon, &OrbitIcon, &EscapeIcon, &LandedIcon, &ParachuteIcon}) SetActive(*icon, false);
    SetActive(StateReadout, false);
    StackRows();
}

void Telemetry::StackRows() {
    float y = kFirstStackedRow;
    for (const auto* row : {&StateReadout, &PeriapsisReadout, &ApoapsisReadout, &IntersectionReadout}) {
        engine::GameObject* o = row->get();
        if (!o || !o->activeSelf()) continue;
        if (auto* r = o->GetComponent<engine::ui::RectTransform>()) r->setAnchoredPosition({r->anchoredPosition().x, y});
        // Only active rows take up space, so the next one moves up. Two rows sit at -72 and -104,
        // y ends at -136 and the panel becomes 8 + 136 = 144 px high.
        y -= kRowHeight;
    }
    if (engine::GameObject* panel = Panel.get())
        if (auto* r = panel->GetComponent<engine::ui::RectTransform>()) r->setSizeDelta({r->sizeDelta().x, 8.0f - y});
}

void Telemetry::Show(const Reading& r) {
    if (engine::ui::Text* t = Speed.get()) t->setText(Format(r.shownSpeed));
    if (engine::ui::Text* t = Altitude.get()) t->setText(Format(r.altitudeValue));
    if (engine::ui::Text* t = AltitudeUnit.get()) t->setText(r.altitudeUnit);
    SetActive(SeaLevelIcon, r.aboveSeaLevel);
    SetActive(GroundIcon, !r.aboveSeaLevel);
    SetActive(ApoapsisReadout, r.apoapsisShown);
    SetActive(PeriapsisReadout, r.periapsisShown);
    // Both apsis rows are hidden once landed, so their texts can stay stale.
    if (r.state != "Landed") {
        if (engine::ui::Text* t = ApoapsisText.get()) t->setText(Format(r.apoapsisKm) + " km");
        if (engine::ui::Text* t = PeriapsisText.get()) t->setText(Format(r.periapsisKm) + " km");
    }
    SetActive(ParachuteIcon, r.icon == StateIcon::Parachute);
    SetActive(LandedIcon, r.icon == StateIcon::Landed);
    SetActive(SuborbitalIcon, r.icon == StateIcon::Suborbital);
    SetActive(OrbitIcon, r.icon == StateIcon::Orbit);
    SetActive(EscapeIcon, r.icon == StateIcon::Escape);
    SetActive(StateReadout, r.icon != StateIcon::Hidden);
    if (engine::ui::Text* t = StateText.get(); t && r.icon != StateIcon::Hidden) {
        const engine::GameObject* planet = RocketManagement::NearestPlanet.get();
        const std::string shown = r.state + "/" + (planet ? planet->name() : "");
        if (shown != shownState_) {  // looked up only when the state or the body changes
            shownState_ = shown;
            std::string words = RocketManagement::sceneHooks.Text("spacecraft.state." + Lowercase(r.state));
            if (planet) words += " " + RocketManagement::sceneHooks.Text("planets." + planet->name() + ".displayname");
            t->setText(words);
        }
    }
    SetActive(IntersectionReadout, !r.intersection.empty());
    if (!r.intersection.empty())
        if (engine::ui::Text* t = IntersectionText.get())
            t->setText("--> " + RocketManagement::sceneHooks.Text("planets." + r.intersection + ".displayname"));
    StackRows();
}

void Telemetry::FixedUpdate() {
    PartGravity* focused = RocketManagement::FocusedBody();
    const CelestialBody* body = RocketManagement::NearestBody();
    if (!focused || !body) {
        HideReadouts();
        return;
    }
    // The previous reading stays on display until physics is safe again.
    if (!RocketManagement::safeForPhysics) return;
    last = Measure(*focused, *body);
    if (const PartGravity* target = DockingTarget(*focused))
        last.shownSpeed =
            engine::Mathf::Round(static_cast<float>((focused->totalVelocity - target->totalVelocity).magnitude()) * 10.0f) / 10.0f;
    // Set after Measure, which returns a fresh Reading with this field empty.
    last.intersection = RocketControllerState::intersectionPlanetName;
    focused->state = last.state;
    Show(last);
}

}  // namespace orvanta
