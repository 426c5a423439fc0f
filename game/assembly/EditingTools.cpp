// The move and rotate tools: a part (with its descendants under group selection, and its
// symmetric partners) shifted along a world axis or turned about one of its own, without being
// detached.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/ui/UITouched.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/CallScene.h"

namespace orvanta {
namespace {

using engine::Quaternion;
using engine::Vector3;

constexpr float kRayLength = 25.0f;   // m
constexpr float kSnapStep = 30.0f;    // degrees
// The pointer ray never counts as nearer than this to the move axis: along the axis itself the
// distance moved would grow without bound.
constexpr float kMinAxisAngle = 2.0f;  // degrees

void SetLayerOfChild0(engine::GameObject& part, int layer) {
    if (part.transform().childCount() > 0) part.transform().GetChild(0).gameObject().setLayer(layer);
}

bool Pressed() {
    return engine::Input::GetMouseButtonDown(0) ||
           (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Began);
}
// On touch this still holds in the frame the finger lifts, because an ended touch is still
// counted. Callers therefore rely on SelectedDirection having been cleared by the release, not on
// this turning false.
bool Held() { return engine::Input::GetMouseButton(0) || engine::Input::touchCount() > 0; }
bool Released() {
    return engine::Input::GetMouseButtonUp(0) ||
           (engine::Input::touchCount() > 0 && engine::Input::GetTouch(0).phase == engine::TouchPhase::Ended);
}

// Picks the component by the first non-zero entry of the axis. A zero axis would fall through to
// z, so MoveAlongAxis turns one away before calling this.
float AlongAxis(const Vector3& v, const Vector3& axis) { return axis.x != 0 ? v.x : axis.y != 0 ? v.y : v.z; }

// Snapping counts as on while the button under RotationSnap is not interactable. A missing object,
// child or button means off.
bool SnappingOn() {
    engine::GameObject* snap = engine::World::current().Find("RotationSnap");
    if (!snap || snap->transform().childCount() == 0) return false;
    const auto* button = snap->transform().GetChild(0).gameObject().GetComponent<engine::ui::Button>();
    return button && !button->interactable();
}

}  // namespace

// Casts the pointer ray against the axis layer and returns the world unit vector named by the
// handle it hits, or zero for a miss or another name. As a side effect it stores how far from the
// selected part's centre the handle was grabbed.
engine::Vector3 ConstructionHandler::AxisToMove() {
    const engine::Camera* camera = EditorCamera();
    engine::RaycastHit hit;
    if (!camera || !engine::Physics::Raycast(camera->ScreenPointToRay(pointerPos), hit, kRayLength, AxisLayer)) return {};
    engine::GameObject* arrow = hit.gameObject();
    // The projection plane carries no axis name of its own, so a hit on it is read as a hit on its
    // parent.
    if (arrow && arrow->name() == "ProjectionPlane" && arrow->transform().parent()) arrow = &arrow->transform().parent()->gameObject();
    if (!arrow) return {};
    // MoveAlongAxis subtracts this grab distance. Without it the part's centre would jump to the
    // pointer as soon as a drag began.
    if (SelectedObject) distanceToAxisCenter = (hit.point - SelectedObject->transform().position()).magnitude();
    if (arrow->name() == "X") return {1.0f, 0.0f, 0.0f};
    if (arrow->name() == "Y") return {0.0f, 1.0f, 0.0f};
    if (arrow->name() == "Z") return {0.0f, 0.0f, 1.0f};
    return {};
}

// While something is selected, a press never picks another part directly: a press off the handles
// and off the UI only deselects, and the next press can select.
void ConstructionHandler::SimpleTryToSelect() {
    if (SelectedObject || UITouched::UIT || CallScene::GamePaused) {
        if (AxisToMove() == Vector3::zero() && !UITouched::UIT) SimpleDeselect();
        return;
    }
    if (engine::GameObject* part = PartUnderPointer()) {
        SimpleSelect(*part);
        if (PickUpSound) PickUpSound->Play();
    }
}

// Records the state before the edit, for undo: the group members and the symmetry partners with
// their own groups are added here, and SimpleDeselect later completes the same action with the
// final states.
void ConstructionHandler::SimpleSelect(engine::GameObject& object) {
    BeginSelection(object);
    if (!soPart) return;
    if (SelectType == SelectTypes::Group && !soPart->id_connected.empty())
        for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(soPart->id)) {
            SelectedGroupObjects.push_back(&member->gameObject());
            currentAction.AddToInitialParts(serializeDataFromPart(member->gameObject()));
        }
    // Must come before the loop below, which walks symmetryPartners.
    RememberPartners();
    for (const auto& partner : symmetryPartners) {
        currentAction.AddToInitialParts(serializeDataFromPart(*partner));
        if (SelectType == SelectTypes::Group)
            for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(partner->GetComponent<Part>()->id))
                currentAction.AddToInitialParts(serializeDataFromPart(member->gameObject()));
    }
}

// Closes the edit as one undo step. The final states have to be read before the references are
// cleared, and currentAction is emptied last so that the next selection starts with a fresh
// record, even when there is no history to receive this one.
void ConstructionHandler::SimpleDeselect() {
    if (SelectedObject) {
        currentAction.AddToFinalParts(serializeDataFromPart(*SelectedObject));
        SetLayerOfChild0(*SelectedObject, kPartLayer);
        for (const auto& member : SelectedGroupObjects)
            if (member) currentAction.AddToFinalParts(serializeDataFromPart(*member));
        currentAction.UpdateFinalParts();
    }
    SelectedObject = {};
    soPart = {};
    oSInitPos = 0.0f;
    SelectedGroupObjects.clear();
    symmetryPartners.clear();
    partnerAngles_.clear();
    if (UndoRedoManager* history = undo()) {
        currentAction.finalRoot = UndoRedoManager::RootId();
        history->RecordAction(currentAction);
    }
    currentAction = {};
}

// --- move -------------------------------------------------------------------------------------

void ConstructionHandler::MoveTool() {
    // Selection comes first, so that AxisToMove measures the grab distance from the part that is
    // selected after this press.
    if (Pressed() && !UITouched::UIT) {
        SimpleTryToSelect();
        SelectedDirection = AxisToMove();
    }
    // A cleared direction makes MoveAlongAxis return at once, which ends the drag even though
    // Held() is still true for a lifting finger.
    if (Released()) SelectedDirection = {};
    if (XYZMoveArrows) {
        XYZMoveArrows->SetActive(static_cast<bool>(SelectedObject));
        if (SelectedObject) {
            XYZMoveArrows->transform().SetPositionAndRotation(SelectedObject->transform().position(), Quaternion::identity());
            const engine::Camera* camera = EditorCamera();
            // Scaling with distance keeps the arrows about the same size on screen: scale 1 at 10
            // m, 2 at 20 m. Without a camera the scale is 1.
            const float distance = camera ? (camera->transform().position() - SelectedObject->transform().position()).magnitude() : 10.0f;
            XYZMoveArrows->transform().setLocalScale(Vector3::one() * (distance / 10.0f));
        }
    }
    if (SelectedObject && Held()) {
        MoveAlongAxis();
        if (soPart) updatePipe(soPart->id);
    }
}

// Finds where the pointer ray meets the move axis by trigonometry and puts the part there. It does
// nothing without a chosen axis, a camera and a selected part.
void ConstructionHandler::MoveAlongAxis() {
    const Vector3 a = SelectedDirection;
    const engine::Camera* camera = EditorCamera();
    if (a == Vector3::zero() || !camera || !SelectedObject) return;
    const Vector3 P = SelectedObject->transform().position(), C = camera->transform().position();
    // R is the point of the axis line nearest the camera: the part's position with the axis
    // coordinate taken from the camera. C, R and the target then form a right triangle with its
    // right angle at R.
    Vector3 R = P;
    if (a.x != 0) R.x = C.x;
    else if (a.y != 0) R.y = C.y;
    else R.z = C.z;
    const Vector3 r = (PointerWorld(1.0f) - C).normalized();
    float d = (r.sqrMagnitude() < 1e-30f) ? 0.0f : Vector3::Angle(r, a);
    d = std::clamp(d, kMinAxisAngle, 180.0f - kMinAxisAngle);
    // The signed run along the axis from R. With the camera 10 m off the line, 45 degrees gives 10
    // m, 90 degrees gives 0 and 135 degrees gives -10 m; the 2 degree limit caps it at about 286
    // m.
    const float m = (C - R).magnitude() / std::tan(d * engine::Mathf::Deg2Rad);
    // For example, a camera at x = 3 with a run of 10 and a grab distance of 2 puts the part at x
    // = 11.
    const float coordinate = AlongAxis(R, a) + m - distanceToAxisCenter;
    Vector3 moved = P;
    if (a.x != 0) moved.x = coordinate;
    else if (a.y != 0) moved.y = coordinate;
    else moved.z = coordinate;
    // With a grid of 0.5, 1.3 becomes 1.5. All three coordinates are rounded, so a part that was
    // off the grid also shifts on the other two axes. A grid of 0 turns this off and avoids the
    // division.
    if (gridValue > 0.0f)
        moved = {engine::Mathf::Round(moved.x / gridValue) * gridValue, engine::Mathf::Round(moved.y / gridValue) * gridValue,
                 engine::Mathf::Round(moved.z / gridValue) * gridValue};
    // Taken after rounding, so the group moves by exactly what the selected part moves and keeps
    // its spacing.
    const Vector3 shift = moved - P;
    if (SelectType == SelectTypes::Group)
        for (const auto& member : SelectedGroupObjects)
            if (member) member->transform().setPosition(member->transform().position() + shift);
    SelectedObject->transform().setPosition(moved);
    FollowPartners();
}

// --- rotate -----------------------------------------------------------------------------------

std::optional<float> ConstructionHandler::PointerAngle() const {
    // Intersects the pointer ray with the plane of the chosen ring and returns the hit's angle
    // about the axis, in degrees and in the rings' own frame. It is empty when there is no axis,
    // camera or rings, or when the ray misses the plane.
    const engine::Camera* camera = EditorCamera();
    if (!camera || !XYZRotateArrows || SelectedDirection == Vector3::zero()) return std::nullopt;
    const engine::Transform& rings = XYZRotateArrows->transform();
    const Vector3 normal = rings.rotation() * SelectedDirection;
    const engine::Ray ray = camera->ScreenPointToRay(pointerPos);
    const float along = Vector3::Dot(normal, ray.direction);
    // The relative term is always smaller than |along| itself, so the test below only trips for a
    // ray practically parallel to the plane, where the division would blow up.
    const float tiny = std::max(std::fabs(along) * 1e-6f, 8.0f * std::numeric_limits<float>::min());
    if (std::fabs(along) < tiny) return std::nullopt;
    const float t = Vector3::Dot(normal, rings.position() - ray.origin) / along;
    if (t < 0.0f) return std::nullopt;
    const Vector3 local = rings.InverseTransformPoint(ray.GetPoint(t));
    // Each pair is ordered so that the angle grows with a positive turn about its axis. For y, a
    // hit on local +z reads 0 degrees and one on local +x reads 90.
    float first, second;
    if (SelectedDirection.x != 0) first = local.z, second = local.y;
    else if (SelectedDirection.z != 0) first = local.y, second = local.x;
    else first = local.x, second = local.z;
    return std::atan2(first, second) * engine::Mathf::Rad2Deg;
}

void ConstructionHandler::RotateTool() {
    engine::GameObject* rings = XYZRotateArrows.get();
    if (Pressed() && !UITouched::UIT) {
        SimpleTryToSelect();
        // The rings take the part's rotation here and again on release, but not in between.
        // PointerAngle needs a frame that stands still during the drag; rings turning with the
        // part would alter the very angle being measured.
        if (SelectedObject && rings)
            rings->transform().SetPositionAndRotation(SelectedObject->transform().position(), SelectedObject->transform().rotation());
        if (SelectedDirection == Vector3::zero()) SelectedDirection = AxisToMove();
        if (SelectedDirection != Vector3::zero() && SelectedObject) {
            if (rings && rings->transform().childCount() > 3) {
                const Vector3 e = SelectedObject->transform().eulerAngles();
                const float shown = SelectedDirection.y != 0 ? e.y : SelectedDirection.z != 0 ? e.z : e.x;
                engine::Transform& indicator = rings->transform().GetChild(3);
                Vector3 angles = indicator.localEulerAngles();
                angles.z = shown;
                indicator.setLocalEulerAngles(angles);
            }
            // Starting from the pointer's angle at the press makes the first difference zero, so
            // the part does not jump to the pointer.
            currentAngle = 0.0f;
            if (const auto angle = PointerAngle()) oldAngle = *angle;
        }
    }
    if (Released()) {
        SelectedDirection = {};
        if (SelectedObject && rings) rings->transform().setRotation(SelectedObject->transform().rotation());
    }
    if (!rings) {
        if (SelectedObject && Held() && SelectedDirection != Vector3::zero()) TurnAboutAxis();
        return;
    }
    rings->SetActive(static_cast<bool>(SelectedObject));
    if (!SelectedObject) return;
    const engine::Camera* camera = EditorCamera();
    const float distance = camera ? (camera->transform().position() - SelectedObject->transform().position()).magnitude() : 5.0f;
    rings->transform().setPosition(SelectedObject->transform().position());
    rings->transform().setLocalScale(Vector3::one() * (distance / 5.0f));
    const int count = rings->transform().childCount();
    // Read after the release has cleared the direction, so all three rings come back in that same
    // frame.
    const bool turning = Held() && SelectedDirection != Vector3::zero();
    // Children 0, 1 and 2 are the rings of y, z and x; child 3 the angle indicator.
    const int chosen = SelectedDirection.y != 0 ? 0 : SelectedDirection.z != 0 ? 1 : 2;
    for (int i = 0; i < std::min(count, 3); ++i) rings->transform().GetChild(i).gameObject().SetActive(!turning || i == chosen);
    if (count > 3) rings->transform().GetChild(3).gameObject().SetActive(turning);
    if (turning) {
        // The up hint must not be parallel to the viewing direction, hence forward for the y axis
        // and up for the others.
        if (count > 3)
            rings->transform().GetChild(3).setLocalRotation(Quaternion::LookRotation(SelectedDirection, SelectedDirection.y != 0
                                                                                                             ? Vector3::forward()
                                                                                                             : Vector3::up()));
        TurnAboutAxis();
        if (soPart) updatePipe(soPart->id);
    }
}

// Adds the pointer's angular change to currentAngle, turns the part by as much of it as is due and
// keeps the rest for later frames.
void ConstructionHandler::TurnAboutAxis() {
    if (!SelectedObject) return;
    const float angle = PointerAngle().value_or(oldAngle);
    // DeltaAngle takes the short way round: from 170 to -170 degrees counts as +20, not -340. An
    // empty PointerAngle gives a difference of zero.
    currentAngle += engine::Mathf::DeltaAngle(oldAngle, angle);
    float b = currentAngle;
    // With snapping, 40 accumulated degrees turn the part by 30 and leave 10 in currentAngle; 10
    // degrees turn nothing yet and stay stored. Without snapping the whole amount is used and
    // nothing remains.
    if (SnappingOn()) b = engine::Mathf::Round(currentAngle / kSnapStep) * kSnapStep;
    currentAngle -= b;
    oldAngle = angle;
    if (b == 0.0f) return;
    engine::Transform& part = SelectedObject->transform();
    struct Held {
        engine::Transform* member;
        Vector3 local;
        Quaternion relative;
    };
    // Each member's offset and rotation relative to the part must be taken before the part turns.
    // Applying them to the new pose afterwards swings the group round the part as one rigid body.
    std::vector<Held> group;
    if (SelectType == SelectTypes::Group)
        for (const auto& member : SelectedGroupObjects)
            if (member)
                group.push_back({&member->transform(), Quaternion::Inverse(part.rotation()) * (member->transform().position() - part.position()),
                                 Quaternion::Inverse(part.rotation()) * member->transform().rotation()});
    part.Rotate(SelectedDirection, b, engine::Space::Self);
    for (const Held& h : group)
        h.member->SetPositionAndRotation(part.position() + part.rotation() * h.local, part.rotation() * h.relative);
    FollowPartners();
}

}  // namespace orvanta
