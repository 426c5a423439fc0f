#include "game/map/KeplerOrvantaRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/control/RocketController.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/map/MapCamera.h"
#include "game/map/MapGenerator.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/Part.h"
#include "game/orbits/KeplerMath.h"
#include "game/world/HiddenSpacecraftsManager.h"
#include "game/world/SpaceCraftRecord.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using engine::GameObject;
using engine::Vector3;

// Accepts null, so callers can pass optional scene objects unchecked, and calls SetActive just on
// a change of state although it is asked every frame.
void SetShown(GameObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Tagged objects without a CelestialBody component are left out, so the result holds no null
// pointers.
std::vector<const CelestialBody*> SceneBodies(engine::World& world) {
    std::vector<const CelestialBody*> bodies;
    for (GameObject* planet : world.FindGameObjectsWithTag(CelestialBody::kTag))
        if (const CelestialBody* b = planet->GetComponent<CelestialBody>()) bodies.push_back(b);
    return bodies;
}

// A record's elements around its reference body, advanced by the time since it was brought up to date.
OrbitalElements RecordElements(const SpaceCrafts& record, float timer, const CelestialBody& body) {
    // The elements are rebuilt from the stored position and velocity on each call; the record
    // itself is not changed, so the same timer must not also be applied by the caller.
    OrbitalElements e = RocketManagement::ElementsAround(record.position, record.velocity, body);
    if (timer > 0.0f) KeplerMath::OrbitalElementsAfterTime(e, body.mu(), timer);
    return e;
}

// A spacecraft button: a round marker with the spacecraft's name, that makes it the target.
GameObject& MakeSpacecraftButton(engine::World& world, GameObject& parent) {
    // The label must stay the first child of the button, because SpacecraftButtons reaches the
    // text through GetChild(0). Image, Button and SetDockingTarget are components of the button
    // object itself and take no child index.
    GameObject& object = world.CreateGameObject("Spacecraft", &parent.transform());
    auto& rect = engine::ui::EnsureRectTransform(object);
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect.setPivot({0.5f, 0.5f});
    rect.setSizeDelta({22.0f, 22.0f});
    // Reddish purple: the target's colour, which the buttons lead to.
    object.AddComponent<engine::ui::Image>().setColor(engine::Color(0.80f, 0.47f, 0.65f, 0.9f));
    auto& button = object.AddComponent<engine::ui::Button>();
    auto& target = object.AddComponent<SetDockingTarget>();
    // The listener goes through a Ref and tests it on every click, instead of keeping a raw
    // pointer that could outlive the component.
    engine::Ref<SetDockingTarget> ref = &target;
    button.onClick.AddListener([ref] {
        if (SetDockingTarget* t = ref.get()) t->Select();
    });
    GameObject& label = world.CreateGameObject("Name", &object.transform());
    auto& labelRect = engine::ui::EnsureRectTransform(label);
    // Anchored to the middle of the marker's right edge with its own pivot on the left, the label
    // begins 6 units to the right of the marker and grows away from it.
    labelRect.SetAnchors({1.0f, 0.5f}, {1.0f, 0.5f});
    labelRect.setPivot({0.0f, 0.5f});
    labelRect.setAnchoredPosition({6.0f, 0.0f});
    labelRect.setSizeDelta({200.0f, 24.0f});
    auto& text = label.AddComponent<engine::ui::Text>();
    text.setFontSize(15);
    text.setColor(engine::Color(0.95f, 0.85f, 0.92f, 1.0f));
    text.setAlignment(engine::ui::TextAnchor::MiddleLeft);
    // The label is 200 units wide, far more than the 22-unit marker; without this it would catch
    // clicks meant for whatever lies under the name.
    text.setRaycastTarget(false);
    return object;
}

}  // namespace

// A body's marker is found by name, the body's own name plus kMapSuffix, so renaming either object
// breaks the link. Callers test the result for null.
GameObject* KeplerOrvantaRenderer::MarkerOf(const std::string& body) const {
    return world().Find(body + CelestialBody::kMapSuffix);
}

// The index is not checked, so n must be 0 to 3; an empty slot in Renderer is passed over.
void KeplerOrvantaRenderer::Show(int n, bool shown) {
    if (engine::LineRenderer* line = Renderer[static_cast<std::size_t>(n)].get()) SetShown(&line->gameObject(), shown);
}

void KeplerOrvantaRenderer::SetLine(int n, const std::vector<DoubleVector3>& points, double scale) {
    engine::LineRenderer* line = Renderer[static_cast<std::size_t>(n)].get();
    if (!line) return;
    std::vector<Vector3> scaled;
    scaled.reserve(points.size());
    // The scaling is done in double precision and narrowed afterwards, so large distances in
    // metres do not lose digits first. With a mapScale of 1e-6, a point 7,000,000 m from the body
    // lies 7 map units from it. The points stay relative to the body; the line's transform
    // supplies the marker's position.
    for (const DoubleVector3& p : points) scaled.push_back((p * scale).toVector3());
    line->SetPositions(scaled);
}

void KeplerOrvantaRenderer::PlaceIndicator(GameObject* indicator, const DoubleVector3& position, bool shown,
                                           const Vector3& origin) {
    if (!indicator) return;
    const engine::Camera* camera = MapCamera.get();
    if (!camera || !shown) {
        SetShown(indicator, false);
        return;
    }
    // The projected z is the depth in front of the camera. It has to be tested before it is set to
    // zero below, since a point behind the camera still yields an x and y that would put the
    // marker at a false place.
    Vector3 screen = camera->WorldToScreenPoint((position * mapScale).toVector3() + origin);
    const bool inFront = screen.z > 0.0f;
    SetShown(indicator, inFront);
    if (!inFront) return;
    screen.z = 0.0f;
    PlaceAtScreenPoint(*indicator, screen);
}

// On success, record points into the manager's own list and holds just until that list changes, so
// it must not be kept between frames. On failure record is null, while timer and active keep what
// the caller put in them.
bool KeplerOrvantaRenderer::TargetRecord(const SpaceCrafts*& record, float& timer, bool& active) const {
    record = nullptr;
    const HiddenSpacecraftsManager* manager = hsm.get();
    if (!manager || !RocketController::TargetIsSpacecraft()) return false;
    for (std::size_t i = 0; i < manager->AllSpacecrafts.size(); ++i)
        if (manager->AllSpacecrafts[i].id == RocketController::DockingToID) {
            record = &manager->AllSpacecrafts[i];
            // The timers and active flags are lists parallel to AllSpacecrafts; where one is
            // shorter, the record counts as up to date and as not active.
            timer = i < manager->AllSpacecraftsPhysicsTimer.size() ? manager->AllSpacecraftsPhysicsTimer[i] : 0.0f;
            active = i < manager->isActive.size() && manager->isActive[i];
            return true;
        }
    return false;
}

void KeplerOrvantaRenderer::Start() {
    const PartGravity* body = RocketManagement::FocusedBody();
    const CelestialBody* nearest = RocketManagement::NearestBody();
    orvanta::MapCamera* rig = cameraRig.get();
    // If the vehicle, the planet or the rig is missing, the camera keeps the view it has.
    if (!body || !nearest || !rig) return;
    // The orbit's far end, or the planet itself for a vehicle near its surface or leaving.
    double reach = std::max(body->position.magnitude(), nearest->Radius * 1.5);
    // An open orbit has no far end, and an apoapsis beyond the sphere of influence is not reached
    // around this planet, so neither may push the camera out.
    if (body->OE.Eccentricity < 1.0 && body->OE.Apoapsis < nearest->GravityInfluenceDistance)
        reach = std::max(reach, body->OE.Apoapsis);
    // For a radius of 6,000,000 m, a vehicle 6,200,000 m from the centre and an apoapsis of
    // 6,300,000 m, reach stays at 1.5 radii, 9,000,000 m, and the camera stands 3.2 x 9 = 28.8 map
    // units away at a mapScale of 1e-6.
    rig->JumpTo(static_cast<float>(3.2 * reach * mapScale));
    // From outside the vehicle's position, looking in towards the planet, so the planet does not hide it.
    rig->Face((-body->position).toVector3());
}

void KeplerOrvantaRenderer::Update() {
    TargetDisplay();
    IconsAndPivot();
}

// LateUpdate starts a computation just while this flag is false, so clearing it lets the
// trajectory be drawn again once the map is enabled.
void KeplerOrvantaRenderer::OnDisable() { onGoingTrajectoryCicle = false; }

void KeplerOrvantaRenderer::TargetDisplay() {
    const bool toggle = osc && osc->isOn();
    const bool planetTarget = RocketController::DockingToID == RocketController::kPlanetTarget;
    GameObject* display = targetDisplay.get();
    SetShown(display, toggle || planetTarget);
    // Child 0 is the periapsis marker and child 1 the apoapsis marker; a missing child gives null,
    // which the code below tolerates.
    GameObject* peri = display && display->transform().childCount() > 0 ? &display->transform().GetChild(0).gameObject() : nullptr;
    GameObject* apo = display && display->transform().childCount() > 1 ? &display->transform().GetChild(1).gameObject() : nullptr;
    auto hideAll = [&] {
        if (Renderer[3]) Renderer[3]->setPositionCount(0);
        SetShown(peri, false);
        SetShown(apo, false);
    };
    const CelestialBody* nearest = RocketManagement::NearestBody();
    GameObject* nearestMarker = nearest ? MarkerOf(nearest->gameObject().name()) : nullptr;
    if (RocketController::DockingToID == RocketController::kNoTarget || !nearestMarker) {
        hideAll();
        return;
    }
    if (planetTarget) {
        if (Renderer[3]) Renderer[3]->setPositionCount(0);
        GameObject* planet = world().Find(RocketController::DockingToName);
        const CelestialBody* body = planet ? planet->GetComponent<CelestialBody>() : nullptr;
        // A body without a parent has no orbit to mark, so it ends in hideAll like a target whose
        // name is not found.
        GameObject* parentMarker = body && body->parent() ? MarkerOf(body->parent()->gameObject().name()) : nullptr;
        if (!parentMarker) {
            hideAll();
            return;
        }
        transform().setPosition(nearestMarker->transform().position());
        // The markers stand on the target planet's apsides around its parent.
        const Vector3 origin = parentMarker->transform().position();
        const Vector3 eye = MapCamera ? MapCamera->transform().position() : Vector3::zero();
        const struct {
            GameObject* marker;
            // In the flat coordinates of the orbit, periapsis lies on the negative x axis and
            // apoapsis on the positive one, both measured from the parent's centre.
            // OrbitToWorldPosition then turns them into the orbit's real orientation.
            engine::DoubleVector2 point;
        } apsides[] = {{peri, {-body->OE.Periapsis, 0.0}}, {apo, {body->OE.Apoapsis, 0.0}}};
        for (const auto& a : apsides) {
            if (!a.marker) continue;
            SetShown(a.marker, true);
            const Vector3 p = (KeplerMath::OrbitToWorldPosition(a.point, body->OE) * mapScale).toVector3() + origin;
            a.marker->transform().setPosition(p);
            // Scaling with the distance to the eye keeps the apparent size steady: a marker 50
            // units away gets scale 0.5, one 100 units away gets 1.
            const float s = 0.01f * Vector3::Distance(eye, p);
            a.marker->transform().setLocalScale({s, s, s});
        }
        return;
    }
    SetShown(peri, false);
    SetShown(apo, false);
    const SpaceCrafts* record = nullptr;
    float timer = 0.0f;
    bool active = false;
    // The order of the tests matters: TargetRecord must succeed before record is read. The line is
    // left empty for an active spacecraft and for one around another planet, whose elements cannot
    // be taken around the nearest one.
    if (!toggle || !TargetRecord(record, timer, active) || active || record->reference_planet != nearest->gameObject().name()) {
        if (Renderer[3]) Renderer[3]->setPositionCount(0);
        return;
    }
    DrawTargetOrbit(*record, timer, nearestMarker->transform().position());
}

void KeplerOrvantaRenderer::DrawTargetOrbit(const SpaceCrafts& record, float timer, const Vector3& nearestMarker) {
    const CelestialBody* nearest = RocketManagement::NearestBody();
    engine::LineRenderer* line = Renderer[3].get();
    if (!nearest || !line) return;
    targetRocketOE = RecordElements(record, timer, *nearest);
    OrbitalElements copy = targetRocketOE;
    // The line starts at the spacecraft's present place and steps back in eccentric anomaly by
    // pi/32. The 65 points make 64 steps, 64 x pi/32 = 2 pi, so on a closed orbit the last point
    // falls on the first.
    const double E0 = copy.EccentricAnomaly;
    std::vector<DoubleVector3> points;
    points.reserve(65);
    for (int i = 0; i < 65; ++i) {
        copy.EccentricAnomaly = E0 - i * std::numbers::pi / 32.0;
        const DoubleVector3 p = KeplerMath::PositionFromOrbitalElements(copy);
        // The line stops at the edge of the sphere of influence, but points 0 to 10 are kept
        // wherever they lie, so it has at least 11 points. If point 20 is the first one outside
        // from index 11 on, points 0 to 19 are drawn.
        if (i >= 11 && p.magnitude() > nearest->GravityInfluenceDistance) break;
        points.push_back(p);
    }
    SetLine(3, points, mapScale);
    referenceMapPlanet[3] = MarkerOf(nearest->gameObject().name());
    line->transform().setPosition(nearestMarker);
}

// When the vehicle or the nearest marker is missing it returns before touching anything, so the
// icon, pivot and buttons stay where they last were.
void KeplerOrvantaRenderer::IconsAndPivot() {
    const PartGravity* body = RocketManagement::FocusedBody();
    const CelestialBody* nearest = RocketManagement::NearestBody();
    GameObject* nearestMarker = nearest ? MarkerOf(nearest->gameObject().name()) : nullptr;
    if (!body || !nearestMarker) return;
    const Vector3 origin = nearestMarker->transform().position();
    const Vector3 vehicle = (body->position * mapScale).toVector3() + origin;
    if (scind && scind->transform().childCount() > 0) {
        engine::Transform& icon = scind->transform().GetChild(0);
        icon.setPosition(vehicle);
        if (const GameObject* focused = RocketManagement::RocketFocused.get()) icon.setRotation(focused->transform().rotation());
        if (const engine::Camera* camera = MapCamera.get()) {
            // The height of one pixel at distance 1 from the camera, with the field of view turned
            // from degrees to radians. At 60 degrees and 1080 pixels it is 2 x 0.577 / 1080 =
            // 0.00107, so a 22-pixel icon 10 units away gets scale 0.235. The maximum with 1
            // prevents a division by zero.
            const float perPixel = 2.0f * std::tan(camera->fieldOfView * 0.5f * 0.017453292f) /
                                   static_cast<float>(std::max(camera->pixelHeight(), 1));
            const float s = iconPixels * perPixel * Vector3::Distance(vehicle, camera->transform().position());
            icon.setLocalScale({s, s, s});
        }
    }
    // The pivot begins on the vehicle, so a target that cannot be found leaves the camera
    // following the vehicle.
    Vector3 follow = vehicle;
    if (focusOnTarget) {
        if (RocketController::DockingToID == RocketController::kPlanetTarget) {
            if (GameObject* marker = MarkerOf(RocketController::DockingToName)) follow = marker->transform().position();
        } else if (RocketController::TargetIsSpacecraft()) {
            // A full vehicle's own position, else its record's, both around the nearest planet.
            bool found = false;
            if (GameObject* spacecrafts = world().Find(kSpacecraftsName))
                for (const PartGravity* other : spacecrafts->GetComponentsInChildren<PartGravity>())
                    if (other->id == RocketController::DockingToID && other != body) {
                        follow = (other->position * mapScale).toVector3() + origin;
                        found = true;
                        break;
                    }
            const SpaceCrafts* record = nullptr;
            float timer = 0.0f;
            bool active = false;
            // The record is consulted when no full vehicle matched, and just when it belongs to
            // the nearest planet, since origin is that planet's marker.
            if (!found && TargetRecord(record, timer, active) && record->reference_planet == nearest->gameObject().name())
                follow = (KeplerMath::PositionFromOrbitalElements(RecordElements(*record, timer, *nearest)) * mapScale)
                             .toVector3() +
                         origin;
        }
    }
    if (orvanta::MapCamera* rig = cameraRig.get()) rig->Follow(follow);
    SpacecraftButtons(origin);
}

// The holder's children serve as a pool: the first button takes the first record drawn in this
// pass, and so on. A button may therefore stand for a different spacecraft each time, and its id,
// name and text must be written on every pass.
void KeplerOrvantaRenderer::SpacecraftButtons(const Vector3& nearestMarker) {
    GameObject* holder = scindUI.get();
    const HiddenSpacecraftsManager* manager = hsm.get();
    const engine::Camera* camera = MapCamera.get();
    const CelestialBody* nearest = RocketManagement::NearestBody();
    if (!holder || !manager || !camera || !nearest) return;
    std::vector<GameObject*> buttons;
    // An object marked for destruction may still be listed as a child, and handing it to a record
    // would make that button vanish.
    for (engine::Transform* child : holder->transform().children())
        if (!child->gameObject().isBeingDestroyed()) buttons.push_back(&child->gameObject());
    std::size_t used = 0;
    const bool shown = osc && osc->isOn();
    const PartGravity* focused = RocketManagement::FocusedBody();
    if (shown)
        for (std::size_t i = 0; i < manager->AllSpacecrafts.size(); ++i) {
            const SpaceCrafts& record = manager->AllSpacecrafts[i];
            if (record.reference_planet != nearest->gameObject().name() || (focused && record.id == focused->id)) continue;
            const float timer = i < manager->AllSpacecraftsPhysicsTimer.size() ? manager->AllSpacecraftsPhysicsTimer[i] : 0.0f;
            // A landed spacecraft is drawn where its record puts it; advancing it as an orbit
            // would carry it away from its landing place.
            const DoubleVector3 position =
                record.state == "Landed" ? record.position
                                         : KeplerMath::PositionFromOrbitalElements(RecordElements(record, timer, *nearest));
            Vector3 screen = camera->WorldToScreenPoint((position * mapScale).toVector3() + nearestMarker);
            // Skipped before a button is taken, so spacecraft behind the camera use none and the
            // buttons in use stay at the front of the list.
            if (screen.z <= 0.0f) continue;
            if (used == buttons.size()) buttons.push_back(&MakeSpacecraftButton(world(), *holder));
            GameObject& button = *buttons[used++];
            SetShown(&button, true);
            screen.z = 0.0f;
            PlaceAtScreenPoint(button, screen);
            if (SetDockingTarget* target = button.GetComponent<SetDockingTarget>()) target->id = record.id;
            // The object's name is more than a label here: SetDockingTarget::Select passes it on
            // as the name of the target.
            button.setName(record.build_name);
            if (button.transform().childCount() > 0)
                if (auto* text = button.transform().GetChild(0).gameObject().GetComponent<engine::ui::Text>())
                    text->setText(record.build_name);
        }
    // One surplus button goes per pass; the others wait, hidden.
    for (std::size_t i = used; i < buttons.size(); ++i) SetShown(buttons[i], false);
    // With five buttons and three records drawn, used is 3: buttons 3 and 4 are hidden, button 3
    // is destroyed and button 4 is left for a later pass.
    if (used < buttons.size() && !buttons[used]->isBeingDestroyed()) world().Destroy(*buttons[used]);
}

void KeplerOrvantaRenderer::LateUpdate() {
    const engine::Camera* camera = MapCamera.get();
    // The camera sits on the negative z side of its pivot, so z is minus its distance and the
    // width below comes out positive.
    const float z = camera ? camera->transform().localPosition().z : -1.0f;
    for (std::size_t n = 0; n < Renderer.size(); ++n) {
        engine::LineRenderer* line = Renderer[n].get();
        if (!line) continue;
        // The width grows with the camera's distance, 0.35 map units at z = -50, so the lines look
        // equally thick at any zoom; minimumPixelWidth sets the floor.
        line->startWidth = line->endWidth = -0.007f * z;
        line->minimumPixelWidth = linePixels;
        // Points are stored relative to a body, so moving the line's transform is enough to keep
        // it on a marker that moves, without setting the points again.
        if (GameObject* marker = referenceMapPlanet[n].get()) line->transform().setPosition(marker->transform().position());
    }
    const PartGravity* body = RocketManagement::FocusedBody();
    const double speed = body ? body->totalVelocity.magnitude() : 0.0;
    if (speed < kTrajectoryMinimumSpeed && Renderer[0]) Renderer[0]->setPositionCount(0);
    // Second placement in the frame, from the positions as they stand after Update.
    IconsAndPivot();
    if (!onGoingTrajectoryCicle && body) StartRoutine(DrawTrajectory(body->OE));
}

// The elements are taken by value, so the routine owns its copy and does not depend on the
// caller's vehicle after it is suspended.
engine::Routine KeplerOrvantaRenderer::DrawTrajectory(OrbitalElements elements) {
    onGoingTrajectoryCicle = true;
    const PartGravity* body = RocketManagement::FocusedBody();
    const double speed = body ? body->totalVelocity.magnitude() : 0.0;
    prediction = PredictTrajectory(elements, speed, TrajectoryBodiesOf(SceneBodies(world())));
    ++trajectoriesComputed;
    Show(0, prediction.shown);
    GameObject* referenceMarker = MarkerOf(prediction.reference);
    referenceMapPlanet[0] = referenceMarker;
    // An empty list wipes the points of the previous prediction when there is nothing to show.
    SetLine(0, prediction.shown ? prediction.line0 : std::vector<DoubleVector3>{}, mapScale);
    const Vector3 origin = referenceMarker ? referenceMarker->transform().position() : Vector3::zero();
    PlaceIndicator(PeriapsisIndicator.get(), prediction.periapsisPosition,
                   prediction.shown && prediction.apsides && prediction.periapsisShown, origin);
    PlaceIndicator(ApoapsisIndicator.get(), prediction.apoapsisPosition,
                   prediction.shown && prediction.apsides && prediction.apoapsisShown, origin);
    GameObject* patchedMarker = prediction.patched ? MarkerOf(prediction.patchedBody) : nullptr;
    if (prediction.shown && patchedMarker) {
        referenceMapPlanet[1] = patchedMarker;
        SetLine(1, prediction.line1, mapScale);
        Show(1, true);
        RocketController::intersectionPlanetName = prediction.patchedBody;
    } else {
        Show(1, false);
        RocketController::intersectionPlanetName.clear();
    }
    // Dropped before the wait, so LateUpdate can start the next computation whether or not this
    // routine has been resumed.
    onGoingTrajectoryCicle = false;
    co_await engine::NextFrame{};
}

void SetDockingTarget::Select() { RocketController::SetDockingTarget(id, gameObject().name()); }

}  // namespace orvanta
