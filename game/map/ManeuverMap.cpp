/*
 * Lets the player place and edit one maneuver node on the map and shows the trajectory it leads
 * to. Input and drawing are kept apart: taps and NodeGrip's pointer events record what is being
 * pressed or dragged, and LateUpdate then applies the drag, predicts the planned trajectory and
 * lays out the marker, lines, handles and panel. The node itself lives in ManeuverPlan and belongs
 * to one vehicle, so it is matched against the focused vehicle's id before use. Picking and the
 * planned apsis markers rely on KeplerOrvantaRenderer, whose current prediction gives the line
 * that can be tapped. While a grip is held the camera rig's held flag is set, and EndDrag must run
 * to release it.
 */
#include "game/map/ManeuverMap.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/flight/ManeuverPlan.h"
#include "game/flight/Telemetry.h"
#include "game/locale/TranslationManager.h"
#include "game/map/KeplerOrvantaRenderer.h"
#include "game/map/MapCamera.h"
#include "game/map/MapGenerator.h"
#include "game/map/TrajectoryPicking.h"
#include "game/orbits/CelestialBody.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// In screen pixels: a planned apsis this close to the node, or closer, gets no marker of its own.
constexpr float kApsisBesideNodePixels = 16.0f;
// The least distance of a handle from the node on the screen, as a share of handlePixels.
constexpr float kShortestHandle = 0.5f;

void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// The panel is filled every frame while it is open, so a text that has not changed is left alone.
void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (engine::ui::Text* t = text.get(); t && t->text() != value) t->setText(value);
}

// The format must take exactly one double. Output longer than 63 characters is cut off by snprintf
// and does not overrun the buffer.
std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// "812.4 m/s", signed for a component ("+812.4 m/s", "-3.0 m/s").
std::string Speed(double metresPerSecond, bool sign) {
    // Values that would round to zero are made exactly zero, which also selects the unsigned
    // format. Thus -0.03 prints as "0.0 m/s" and not as "-0.0 m/s".
    const double shown = std::fabs(metresPerSecond) < 0.05 ? 0.0 : metresPerSecond;
    return Printed(sign && shown != 0.0 ? "%+.1f m/s" : "%.1f m/s", shown);
}

std::string Caption(const char* key, const char* fallback) { return TranslationManager::TranslateText(key, fallback); }

// The body's own name is the fallback, passed for a key such as "planets.<name>.displayname".
std::string BodyName(const std::string& body) {
    return TranslationManager::TranslateText("planets." + body + ".displayname", body);
}

}  // namespace

// Rounds to whole seconds first and splits afterwards, so no field can show 60: 3725 gives
// "1:02:05" and 59.7 gives "1:00". The minus sign begins at -0.5, where the rounded value stops
// being zero: -0.3 gives "0:00" and -12.2 gives "-0:12".
std::string NodeTimeText(double seconds) {
    const long total = std::lround(std::fabs(seconds));
    char buffer[40];
    const char* sign = seconds <= -0.5 ? "-" : "";
    if (total >= 3600)
        std::snprintf(buffer, sizeof buffer, "%s%ld:%02ld:%02ld", sign, total / 3600, total / 60 % 60, total % 60);
    else
        std::snprintf(buffer, sizeof buffer, "%s%ld:%02ld", sign, total / 60, total % 60);
    return buffer;
}

NodePanelTexts NodePanelTextsOf(const ManeuverNode& node, const PlannedTrajectory& planned, double bodyRadius) {
    NodePanelTexts t;
    t.total = Caption("map.node.total", "Total \u0394v") + "  " + Speed(node.DeltaV(), false);
    t.prograde = Caption("flight.pointing.prograde", "Prograde") + "  " + Speed(node.prograde, true);
    t.normal = Caption("map.node.normal", "Normal") + "  " + Speed(node.normal, true);
    t.radial = Caption("map.node.radial", "Radial") + "  " + Speed(node.radial, true);
    t.time = Caption("map.node.time", "Time to node") + "  " + NodeTimeText(node.secondsToNode);
    const OrbitalElements& e = planned.elements;
    auto km = [&](double apsis) {
        // Apsides are measured from the body's centre and the panel shows altitudes. An apsis of
        // 6,700,000 m over a radius of 6,000,000 m passes 700 to Format, and one below the surface
        // passes 0.
        return Telemetry::Format(static_cast<float>(std::max(0.0, apsis - bodyRadius) / 1000.0)) + " km";
    };
    // An orbit that does not close has no apoapsis, and the panel shows a dash in its place.
    const bool closed = e.Eccentricity < 1.0 && std::isfinite(e.Apoapsis);
    t.apoapsis = Caption("flight.apoapsis", "Apoapsis") + "  " + (closed ? km(e.Apoapsis) : std::string("\u2013"));
    t.periapsis = Caption("flight.periapsis", "Periapsis") + "  " + (std::isfinite(e.Periapsis) ? km(e.Periapsis) : "\u2013");
    const TrajectoryPrediction& p = planned.prediction;
    // If the planned path neither enters a body nor leaves for a known one, encounter stays empty,
    // and FillPanel then clears that line of the panel.
    if (p.event == TrajectoryPrediction::Event::Enter)
        t.encounter = Caption("map.node.enters", "Enters") + " " + BodyName(p.eventBody);
    else if (p.event == TrajectoryPrediction::Event::Leave && p.patched)
        t.encounter = Caption("map.node.escapes", "Escapes to") + " " + BodyName(p.patchedBody);
    return t;
}

// The map as the camera shows it, around the map marker of the body a trajectory is relative to.
struct ManeuverMap::Projection {
    // Must be set before ToScreen is used, which does not test it; both places that build a
    // Projection check MapCamera first.
    const engine::Camera* camera = nullptr;
    Vector3 origin;
    float scale = 1e-6f;

    Vector3 ToMap(const DoubleVector3& p) const { return (p * scale).toVector3() + origin; }
    Vector3 ToScreen(const DoubleVector3& p) const { return camera->WorldToScreenPoint(ToMap(p)); }
    // The returned function keeps a pointer to this Projection, so it must not outlive it. Callers
    // pass it straight into PickTrajectory while their local view is still alive.
    ScreenProjection Function() const {
        return [this](const DoubleVector3& p) { return ToScreen(p); };
    }
};

// Returns true when the tap landed on the current trajectory and the node was set there. Every
// other outcome also ends the selection, so a tap on empty space closes the panel but leaves the
// node in the plan.
bool ManeuverMap::Tap(Vector2 screen) {
    const KeplerOrvantaRenderer* current = trajectory.get();
    const std::optional<ManeuverPlan::Orbit> orbit = ManeuverPlan::FocusedOrbit();
    GameObject* reference = current ? world().Find(current->prediction.reference + CelestialBody::kMapSuffix) : nullptr;
    if (!current || !orbit || !reference || !MapCamera || !current->prediction.shown) {
        selected = false;
        return false;
    }
    const Projection view{MapCamera.get(), reference->transform().position(), mapScale};
    const TrajectoryPick pick = PickTrajectory(orbit->elements, current->prediction.line0, view.Function(), screen, pickPixels);
    if (!pick.hit) {
        selected = false;
        return false;
    }
    // One node per vehicle: a tap elsewhere on the trajectory moves it there with its burn.
    ManeuverNode node = ManeuverPlan::node && ManeuverPlan::vehicleId == orbit->id ? *ManeuverPlan::node : ManeuverNode{};
    // Just the time is replaced, so a node with 50 m/s prograde at 300 s that is tapped to 900 s
    // keeps its 50 m/s. A node left by another vehicle is not carried over, and the new one starts
    // from the defaults.
    node.secondsToNode = pick.seconds;
    ManeuverPlan::SetOn(node, *orbit);
    selected = true;
    return true;
}

// The drag ends first, so the camera is released and no later frame tries to pull a node that is
// gone. Hiding at once avoids waiting for the next LateUpdate.
void ManeuverMap::Delete() {
    EndDrag();
    ManeuverPlan::Clear();
    selected = false;
    Hide();
}

void ManeuverMap::BeginHandle(NodeHandle handle, Vector2 press) {
    handle_ = handle;
    // Both points start at the press, so the pull begins at zero and the burn does not jump when a
    // handle is grabbed.
    press_ = pointer_ = press;
    // The direction is frozen for the whole drag, because PlaceHandles works it out anew each
    // frame as the burn and camera change. It is read by the handle's enum value but written by
    // its position in kNodeHandles, so the two orders must agree.
    handleScreenDirection_ = handleDirections_[static_cast<std::size_t>(handle)];
    dragging_ = Drag::Handle;
    // The same press must not also count as the start of a tap on the map.
    pressing_ = false;
    if (orvanta::MapCamera* rig = cameraRig.get()) rig->held = true;
}

void ManeuverMap::BeginPress() {
    // Set from None alone, so a drag already under way is not turned back into a press. ApplyDrag
    // ignores Press, which lets the marker be held or clicked without moving the node.
    if (dragging_ == Drag::None) dragging_ = Drag::Press;
    pressing_ = false;
    if (orvanta::MapCamera* rig = cameraRig.get()) rig->held = true;
}

// Called once the pointer has passed the drag threshold, turning the press on the marker into a
// move along the trajectory.
void ManeuverMap::BeginSlide() {
    dragging_ = Drag::Slide;
    if (orvanta::MapCamera* rig = cameraRig.get()) rig->held = true;
}

// The one place that releases the camera rig. A single release can reach it twice, through
// OnPointerUp and OnEndDrag, and the second call changes nothing more.
void ManeuverMap::EndDrag() {
    dragging_ = Drag::None;
    if (orvanta::MapCamera* rig = cameraRig.get()) rig->held = false;
}

void ManeuverMap::OnDisable() {
    // A disabled component gets no LateUpdate to notice a lost pointer, so without this the camera
    // rig would stay held.
    EndDrag();
    pressing_ = false;
}

void ManeuverMap::Update() { TapInput(); }

void ManeuverMap::TapInput() {
    using engine::Input;
    // A press taken by a grip belongs to the grip; forgetting it here keeps its release from
    // placing a node.
    if (Dragging()) {
        pressing_ = false;
        return;
    }
    // A press of the mouse's primary button or of one finger, released within a few pixels of
    // where it began, and not on the interface.
    if (Input::touchCount() > 1) {
        // A second finger means a gesture such as a pinch, so the tap is dropped for good, even if
        // one finger is lifted first.
        pressing_ = false;
        return;
    }
    if (Input::touchCount() == 1) {
        const engine::Touch touch = Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            pressing_ = true;
            pressAt_ = touch.position;
            // Whether the press began on the interface is decided here, at its start, and
            // remembered, so sliding off a button before letting go does not count as a map tap.
            pressOverInterface_ = engine::ui::EventSystem::IsPointerOverGameObject(touch.fingerId);
        } else if (touch.phase == engine::TouchPhase::Ended && pressing_) {
            pressing_ = false;
            // The distance runs from the start to the end of the press, so a swipe that turns the
            // map places no node.
            if (!pressOverInterface_ && (touch.position - pressAt_).magnitude() <= tapPixels) Tap(touch.position);
        } else if (touch.phase == engine::TouchPhase::Canceled) {
            pressing_ = false;
        }
        // While a finger is down the mouse is not read, so one press cannot be handled twice.
        return;
    }
    if (Input::GetMouseButtonDown(0)) {
        pressing_ = true;
        pressAt_ = Input::mousePosition();
        pressOverInterface_ = engine::ui::EventSystem::IsPointerOverGameObject(-1);
    } else if (Input::GetMouseButtonUp(0) && pressing_) {
        pressing_ = false;
        if (!pressOverInterface_ && (Input::mousePosition() - pressAt_).magnitude() <= tapPixels) Tap(Input::mousePosition());
    }
}

// Hides the drawing but leaves ManeuverPlan and selected as they are, so the node comes back as
// soon as LateUpdate can draw it again.
void ManeuverMap::Hide() {
    SetShown(marker.get(), false);
    SetShown(panel.get(), false);
    SetShown(PlannedPeriapsisIndicator.get(), false);
    SetShown(PlannedApoapsisIndicator.get(), false);
    for (auto& line : Planned)
        if (engine::LineRenderer* l = line.get()) SetShown(&l->gameObject(), false);
    for (std::size_t i = 0; i < handles.size(); ++i) {
        SetShown(handles[i].get(), false);
        if (engine::LineRenderer* s = stems[i].get()) SetShown(&s->gameObject(), false);
    }
}

void ManeuverMap::LateUpdate() {
    // A drag whose pointer went away without a release (the window lost the focus) ends too.
    if (Dragging() && engine::Input::touchCount() == 0 && !engine::Input::GetMouseButton(0)) EndDrag();
    const std::optional<ManeuverPlan::Orbit> orbit = ManeuverPlan::FocusedOrbit();
    // A node planned for another vehicle is hidden and not deleted, so it is still there when that
    // vehicle has the focus again.
    if (!ManeuverPlan::node || !orbit || ManeuverPlan::vehicleId != orbit->id || !MapCamera) {
        if (Dragging()) EndDrag();
        selected = false;
        Hide();
        return;
    }
    GameObject* reference = world().Find(orbit->elements.ReferencePlanet + CelestialBody::kMapSuffix);
    GameObject* planet = world().Find(orbit->elements.ReferencePlanet);
    const CelestialBody* body = planet ? planet->GetComponent<CelestialBody>() : nullptr;
    // The names may fail to resolve for a moment, so here the drawing goes but the selection
    // stays.
    if (!reference || !body) {
        Hide();
        return;
    }
    bodyRadius_ = body->Radius;
    const Projection view{MapCamera.get(), reference->transform().position(), mapScale};
    // Runs before the node's state is worked out, so the marker, lines and panel of this frame
    // already show the dragged node.
    ApplyDrag(view, *orbit);
    // Tested again because ApplyDrag has passed the node through ManeuverPlan::SetOn since the
    // first test.
    if (!ManeuverPlan::node) return;
    const ManeuverNode& node = *ManeuverPlan::node;

    const NodeState state = StateAtNode(orbit->elements, orbit->mu, node);
    const Vector3 nodeMap = view.ToMap(state.position);
    Vector3 screen = MapCamera->WorldToScreenPoint(nodeMap);
    // Must be stored before DrawPlanned and PlaceHandles, which measure the apsis markers and the
    // handles from it.
    nodeScreen_ = {screen.x, screen.y};
    const bool inFront = screen.z > 0.0f;
    if (GameObject* m = marker.get()) {
        SetShown(m, inFront);
        screen.z = 0.0f;
        PlaceAtScreenPoint(*m, screen);
    }
    // Fills planned, from which FillPanel takes the apsides and the encounter, so it has to come
    // first.
    DrawPlanned(view, *orbit);
    // The handles stand around the node where it is seen; the panel shows while it is selected.
    const bool handlesShown = selected && inFront;
    if (handlesShown) PlaceHandles(view, nodeMap, BurnFrameAt(state.position, state.velocity));
    for (std::size_t i = 0; i < handles.size(); ++i) {
        SetShown(handles[i].get(), handlesShown);
        if (engine::LineRenderer* s = stems[i].get()) SetShown(&s->gameObject(), handlesShown);
    }
    // The panel depends on the selection alone and stays open when the node turns behind the
    // camera, where the handles are hidden.
    SetShown(panel.get(), selected);
    if (selected) FillPanel();
}

// Works on a copy and writes it back through SetOn, the same way Tap sets a node, so the plan
// takes in a drag and a tap alike.
void ManeuverMap::ApplyDrag(const Projection& view, const ManeuverPlan::Orbit& orbit) {
    if (!ManeuverPlan::node) return;
    ManeuverNode node = *ManeuverPlan::node;
    if (dragging_ == Drag::Handle) {
        // The pull is measured from the press, not from the last frame, and the frame's time goes
        // with it. Unscaled time is used so that pausing or speeding up the game does not alter
        // how a handle responds.
        const double pull = PullAlong(press_, pointer_, handleScreenDirection_);
        node = DragHandle(node, handle_, pull, engine::Time::unscaledDeltaTime());
    } else if (dragging_ == Drag::Slide) {
        const KeplerOrvantaRenderer* current = trajectory.get();
        if (!current || !current->prediction.shown) return;
        // Tap accepts a pointer within pickPixels of the line; a slide has no limit, so the node
        // keeps following a pointer that strays far from the trajectory.
        const TrajectoryPick pick = PickTrajectory(orbit.elements, current->prediction.line0, view.Function(), pointer_,
                                                   std::numeric_limits<float>::infinity());
        if (!pick.hit) return;
        node.secondsToNode = pick.seconds;
    } else {
        return;
    }
    ManeuverPlan::SetOn(node, orbit);
}

void ManeuverMap::DrawPlanned(const Projection& view, const ManeuverPlan::Orbit& orbit) {
    std::vector<const CelestialBody*> bodies;
    for (GameObject* p : world().FindGameObjectsWithTag(CelestialBody::kTag))
        if (const CelestialBody* b = p->GetComponent<CelestialBody>()) bodies.push_back(b);
    // Reads the node without a test, so the caller must have made sure that there is one.
    planned = PredictPlannedTrajectory(orbit.elements, orbit.mu, ManeuverPlan::node->secondsToNode,
                                       ManeuverPlan::plannedVelocity, TrajectoryBodiesOf(bodies));
    const TrajectoryPrediction& p = planned.prediction;
    const float z = MapCamera->transform().localPosition().z;
    // Draws one planned line around the marker it hangs from, and hides it when that marker is
    // missing, since its points mean nothing without a body to stand on.
    auto draw = [&](std::size_t n, const std::vector<DoubleVector3>& points, GameObject* hangsFrom, bool shown) {
        engine::LineRenderer* line = Planned[n].get();
        if (!line) return;
        SetShown(&line->gameObject(), shown && hangsFrom);
        if (!shown || !hangsFrom) return;
        std::vector<Vector3> scaled;
        scaled.reserve(points.size());
        for (const DoubleVector3& q : points) scaled.push_back((q * mapScale).toVector3());
        line->SetPositions(scaled);
        line->transform().setPosition(hangsFrom->transform().position());
        // The same rule as for the current trajectory in KeplerOrvantaRenderer, so both sets of
        // lines thicken together as the camera moves back.
        line->startWidth = line->endWidth = -0.007f * z;
        line->minimumPixelWidth = linePixels;
    };
    GameObject* reference = world().Find(p.reference + CelestialBody::kMapSuffix);
    draw(0, p.line0, reference, p.shown);
    // For a body being entered, the line is then moved from its marker to where the body will be
    // at the crossing, the event position minus the position relative to that body. A crossing at
    // x = 300,000 km that lies at -50,000 km from the body puts its centre at 350,000 km.
    draw(1, p.line1, p.patched ? world().Find(p.patchedBody + CelestialBody::kMapSuffix) : nullptr, p.shown && p.patched);
    // The orbit around a body entered is drawn where that body will be at the crossing, so that it
    // joins the planned line (the body's marker shows where it is now).
    if (engine::LineRenderer* after = Planned[1].get(); after && p.shown && p.patched && reference &&
                                                        p.event == TrajectoryPrediction::Event::Enter)
        after->transform().setPosition(view.ToMap(p.eventPosition - p.patchedPosition));
    // An apsis at the node itself (a burn along the velocity from a circular orbit) goes without its
    // marker, which the node's own would hide.
    auto apart = [&](const DoubleVector3& apsis) {
        // Compares screen positions alone; depth is left to PlaceIndicator, which hides points
        // behind the camera.
        const Vector3 s = view.ToScreen(apsis);
        return (Vector2{s.x, s.y} - nodeScreen_).magnitude() > kApsisBesideNodePixels;
    };
    if (KeplerOrvantaRenderer* current = trajectory.get()) {
        // PlaceIndicator converts with the renderer's own mapScale and camera, so those must match
        // this map's or the markers will stand off the planned line.
        current->PlaceIndicator(PlannedPeriapsisIndicator.get(), p.periapsisPosition,
                                p.shown && p.apsides && p.periapsisShown && apart(p.periapsisPosition), view.origin);
        current->PlaceIndicator(PlannedApoapsisIndicator.get(), p.apoapsisPosition,
                                p.shown && p.apsides && p.apoapsisShown && apart(p.apoapsisPosition), view.origin);
    }
}

void ManeuverMap::PlaceHandles(const Projection& view, const Vector3& nodeMap, const BurnFrame& frame) {
    const engine::Camera& camera = *view.camera;
    const float perPixel = 2.0f * std::tan(camera.fieldOfView * 0.5f * 0.017453292f) /
                           static_cast<float>(std::max(camera.pixelHeight(), 1));
    // The length in map units that spans handlePixels on the screen when seen side on. For 100
    // pixels at a distance of 20, with 60 degrees and 1080 pixels of height, it is 100 x 0.00107 x
    // 20 = 2.14. A handle tilted towards the camera looks shorter.
    const float length = handlePixels * perPixel * Vector3::Distance(nodeMap, camera.transform().position());
    for (std::size_t i = 0; i < kNodeHandles.size(); ++i) {
        const NodeHandle h = kNodeHandles[i];
        const Vector3 direction = HandleDirection(frame, h).toVector3();
        const Vector3 tip = nodeMap + direction * length;
        const Vector3 tipScreen = camera.WorldToScreenPoint(tip);
        Vector2 along{tipScreen.x - nodeScreen_.x, tipScreen.y - nodeScreen_.y};
        // A handle pointing at the camera (or away) is pulled up or down the screen, and stands
        // at least a little way out so that it never hides under the node's marker.
        if (along.magnitude() < 1.0f || tipScreen.z <= 0.0f) along = Vector2{0.0f, i % 2 == 0 ? 1.0f : -1.0f} * 0.1f;
        // The substitute direction above is just 0.1 long, so such a handle falls under the least
        // distance and is set at exactly that distance, upwards for even indices and downwards for
        // odd ones.
        handleDirections_[i] = along.normalized();
        const float shortest = kShortestHandle * handlePixels;
        // With handlePixels at 80 the least distance is 40: a tip seen 25 pixels from the node is
        // moved out to 40, while one at 60 keeps its place.
        const Vector2 rest = along.magnitude() < shortest ? nodeScreen_ + handleDirections_[i] * shortest
                                                          : Vector2{tipScreen.x, tipScreen.y};
        if (engine::LineRenderer* stem = stems[i].get()) {
            stem->transform().setPosition(nodeMap);
            // The ends are relative to the node, where the stem's transform stands. The stem keeps
            // its true direction in space even if the icon has been pushed outwards.
            const Vector3 ends[] = {Vector3::zero(), direction * length};
            stem->SetPositions(ends);
            // With no width of its own, the stem is drawn at the minimum of 2 pixels at every
            // zoom.
            stem->startWidth = stem->endWidth = 0.0f;
            stem->minimumPixelWidth = 2.0f;
        }
        GameObject* icon = handles[i].get();
        if (!icon) continue;
        // The handle being pulled follows the pointer along its direction.
        Vector2 at = rest;
        if (dragging_ == Drag::Handle && handle_ == h)
            at = at + handleDirections_[i] * static_cast<float>(PullAlong(press_, pointer_, handleScreenDirection_));
        // Outside a drag this is the resting place. During one, the pull is measured along the
        // direction frozen at the press but laid out along the present one, so the icon stays on
        // its stem if the stem turns.
        PlaceAtScreenPoint(*icon, {at.x, at.y, 0.0f});
    }
}

// Needs a node, and a planned trajectory from DrawPlanned in the same frame; LateUpdate provides
// both.
void ManeuverMap::FillPanel() {
    const NodePanelTexts t = NodePanelTextsOf(*ManeuverPlan::node, planned, bodyRadius_);
    SetText(totalText, t.total);
    SetText(progradeText, t.prograde);
    SetText(normalText, t.normal);
    SetText(radialText, t.radial);
    SetText(timeText, t.time);
    SetText(apoapsisText, t.apoapsis);
    SetText(periapsisText, t.periapsis);
    SetText(encounterText, t.encounter);
}

void NodeGrip::OnPointerDown(const engine::ui::PointerEventData& eventData) {
    ManeuverMap* m = map.get();
    if (!m) return;
    // One component serves handles and marker alike: an index within kNodeHandles grabs that
    // handle, and any other value, such as the marker's negative one, begins a plain press.
    if (handle >= 0 && handle < static_cast<int>(kNodeHandles.size()))
        m->BeginHandle(kNodeHandles[static_cast<std::size_t>(handle)], eventData.position);
    else
        m->BeginPress();
}

void NodeGrip::OnPointerUp(const engine::ui::PointerEventData&) {
    if (ManeuverMap* m = map.get()) m->EndDrag();
}

void NodeGrip::OnPointerClick(const engine::ui::PointerEventData&) {
    // A click on a handle does not select, since handles are shown just while the node is selected
    // already.
    if (ManeuverMap* m = map.get(); m && handle < 0) m->Select();
}

void NodeGrip::OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) {
    // A handle follows at once; the marker waits for the drag threshold, so a tap selects it.
    if (handle >= 0) eventData.useDragThreshold = false;
}

void NodeGrip::OnBeginDrag(const engine::ui::PointerEventData& eventData) {
    ManeuverMap* m = map.get();
    if (!m) return;
    // A handle has been dragging since OnPointerDown, so only the marker has to change state here.
    if (handle < 0) m->BeginSlide();
    // Passed on at once, so the first ApplyDrag of a slide works with this position and not with
    // one left from an earlier drag.
    m->PointerAt(eventData.position);
}

void NodeGrip::OnDrag(const engine::ui::PointerEventData& eventData) {
    if (ManeuverMap* m = map.get()) m->PointerAt(eventData.position);
}

void NodeGrip::OnEndDrag(const engine::ui::PointerEventData&) {
    if (ManeuverMap* m = map.get()) m->EndDrag();
}

}  // namespace orvanta
