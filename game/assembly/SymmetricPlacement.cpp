// Symmetric placement: the copies that follow a dragged part round the vertical axis of the part
// it attaches to, and the partners that follow a part the move and rotate tools hold.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"

namespace orvanta {
namespace {

using engine::Quaternion;
using engine::Vector3;

// Turning a part that sits on the axis leaves it in the same spot, so its copies would coincide;
// such parts take no share in symmetry.
constexpr float kOnAxis = 0.05f;         // m: closer to the axis than this is on it
constexpr float kSamePlace = 0.01f;      // m
constexpr float kSameTurn = 0.5f;        // degrees

// Height along the axis and the offset across it, of a point.
struct AxisOffset {
    float along;
    Vector3 across;
};
// The axis must have unit length, as along is the plain projection of r on it and the rest is
// taken as perpendicular. For axis (0, 1, 0) and r = (3, 2, 4), along is 2 and across is (3, 0,
// 4), a radius of 5.
AxisOffset OffsetFrom(const Vector3& point, const Vector3& axisPoint, const Vector3& axis) {
    const Vector3 r = point - axisPoint;
    const float along = Vector3::Dot(r, axis);
    return {along, r - axis * along};
}

// The layer goes on the first child, not on the part's own object; a part without children is left
// as it is.
void SetLayerOfChild0(engine::GameObject& part, int layer) {
    if (part.transform().childCount() > 0) part.transform().GetChild(0).gameObject().setLayer(layer);
}

// The pose of `member` carried along when its leader goes from (oldPos, oldRot) to its pose now.
void Carry(engine::Transform& member, const Vector3& oldPos, const Quaternion& oldRot, const engine::Transform& leader) {
    // The member's pose is expressed in the leader's old frame and then put back through the new
    // one, which keeps their distance and relative turn. The old pose must therefore be taken
    // before the leader moves.
    const Quaternion back = Quaternion::Inverse(oldRot);
    const Vector3 local = back * (member.position() - oldPos);
    const Quaternion relative = back * member.rotation();
    member.SetPositionAndRotation(leader.position() + leader.rotation() * local, leader.rotation() * relative);
}

}  // namespace

// Recognises partners by their present state, not by a stored record: same name, same father,
// active, equal height and radius about the father's axis, and a matching turn.
std::vector<engine::GameObject*> SymmetryPartners(const engine::GameObject& object) {
    std::vector<engine::GameObject*> partners;
    const Part* part = object.GetComponent<Part>();
    const engine::Transform* container = object.transform().parent();
    // A father id of 0 or less means the part hangs on nothing, so there is no axis to compare
    // about.
    if (!part || !container || part->id_father <= 0) return partners;
    const engine::GameObject* father = Utility::idFindInsideSC(part->id_father, *container);
    if (!father) return partners;
    const Vector3 axisPoint = father->transform().position(), axis = father->transform().up();
    const AxisOffset mine = OffsetFrom(object.transform().position(), axisPoint, axis);
    const float radius = mine.across.magnitude();
    if (radius < kOnAxis) return partners;
    for (engine::Transform* child : container->children()) {
        engine::GameObject& other = child->gameObject();
        const Part* otherPart = other.GetComponent<Part>();
        if (&other == &object || !otherPart || other.name() != object.name() || otherPart->id_father != part->id_father ||
            !other.activeSelf())
            continue;
        const AxisOffset theirs = OffsetFrom(other.transform().position(), axisPoint, axis);
        if (std::fabs(theirs.along - mine.along) > kSamePlace || std::fabs(theirs.across.magnitude() - radius) > kSamePlace)
            continue;
        // The angle itself is free, so unevenly spaced parts qualify too. A part 120 degrees
        // further round must have this part's rotation turned by 120 degrees, within half a
        // degree; one in the right place but facing another way is left out.
        const float angle = Vector3::SignedAngle(mine.across, theirs.across, axis);
        const Quaternion expected = Quaternion::AngleAxis(angle, axis) * object.transform().rotation();
        if (Quaternion::Angle(expected, other.transform().rotation()) > kSameTurn) continue;
        partners.push_back(&other);
    }
    return partners;
}

// Worked out from the current pose on each call, so dragging the part onto the axis makes it false
// and UpdateSymmetryCopies then removes the copies.
bool ConstructionHandler::SymmetricAttachment() const {
    if (simmetryQuantity <= 1 || !SelectedObject || !sOConnectedTo ||
        SelectedObjectConnection != SelectedObjectConnectionTypes::Face || !sOConnectedTo->GetComponent<Part>())
        return false;
    const engine::Transform& target = sOConnectedTo->transform();
    return OffsetFrom(SelectedObject->transform().position(), target.position(), target.up()).across.magnitude() >= kOnAxis;
}

void ConstructionHandler::DestroySymmetryCopies() {
    // A copy may already have lost its object, so each entry is tested; clearing the list drops
    // the dead entries as well.
    for (const auto& copy : symmetryCopies)
        if (copy) DestroyPart(*copy);
    symmetryCopies.clear();
}

void ConstructionHandler::UpdateSymmetryCopies() {
    if (!SymmetricAttachment() || !partsList) {
        DestroySymmetryCopies();
        return;
    }
    // The dragged part is one of the set, so a quantity of 4 needs 3 copies.
    const size_t wanted = static_cast<size_t>(simmetryQuantity - 1);
    if (symmetryCopies.size() > wanted) {
        // Surplus copies go from the end of the list, and their objects are destroyed before
        // resize drops the references to them.
        for (size_t i = wanted; i < symmetryCopies.size(); ++i)
            if (symmetryCopies[i]) DestroyPart(*symmetryCopies[i]);
        symmetryCopies.resize(wanted);
    }
    const AssemblyBuilder builder(*partsList, highlightMaterial);
    while (symmetryCopies.size() < wanted) {
        // The copy takes the dragged part's present data, but not its connections or father, which
        // belong to the dragged part alone.
        Parts record = serializeDataFromPart(*SelectedObject);
        record.id = 0;  // no part in the hall has it; the part takes the next id once built
        record.id_connected.clear();
        record.id_father = -1;
        engine::GameObject* copy = builder.UpdateOrCreatePart(record);
        // A failed build does not lengthen the list, so without this the loop would never end.
        if (!copy) break;
        if (Part* part = copy->GetComponent<Part>()) part->id = Utility::generateID();
        SetLayerOfChild0(*copy, kDraggedPartLayer);
        symmetryCopies.push_back(copy);
    }
    const engine::Transform& target = sOConnectedTo->transform();
    const engine::Transform& dragged = SelectedObject->transform();
    for (size_t k = 0; k < symmetryCopies.size(); ++k) {
        if (!symmetryCopies[k]) continue;
        // The dragged part holds the place at 0 degrees, hence k + 1: with a quantity of 4 the
        // copies stand at 90, 180 and 270 degrees. Position and rotation take the same turn, so
        // each copy faces the axis as the dragged part does.
        const Quaternion turn =
            Quaternion::AngleAxis(360.0f * static_cast<float>(k + 1) / static_cast<float>(simmetryQuantity), target.up());
        symmetryCopies[k]->transform().SetPositionAndRotation(target.position() + turn * (dragged.position() - target.position()),
                                                              turn * dragged.rotation());
        // Comes after the pose is set, so that the pipes are updated for the copy's new place.
        if (const Part* part = symmetryCopies[k]->GetComponent<Part>()) updatePipe(part->id);
    }
}

// Has to run while the partners still match the held part, because SymmetryPartners finds them by
// pose and would miss them once the part had moved. The axis and angles stored here are what
// FollowPartners works from.
void ConstructionHandler::RememberPartners() {
    // The two lists run in parallel, one angle per partner, so they are cleared and filled
    // together.
    symmetryPartners.clear();
    partnerAngles_.clear();
    if (simmetryQuantity <= 1 || !SelectedObject || !soPart) return;
    const engine::Transform* container = SelectedObject->transform().parent();
    const engine::GameObject* father = container ? Utility::idFindInsideSC(soPart->id_father, *container) : nullptr;
    if (!father) return;
    partnerAxisPoint_ = father->transform().position();
    partnerAxis_ = father->transform().up();
    const Vector3 mine = OffsetFrom(SelectedObject->transform().position(), partnerAxisPoint_, partnerAxis_).across;
    for (engine::GameObject* partner : SymmetryPartners(*SelectedObject)) {
        symmetryPartners.push_back(partner);
        const Vector3 theirs = OffsetFrom(partner->transform().position(), partnerAxisPoint_, partnerAxis_).across;
        partnerAngles_.push_back(Vector3::SignedAngle(mine, theirs, partnerAxis_));
    }
}

void ConstructionHandler::FollowPartners() {
    if (!SelectedObject) return;
    const engine::Transform& leader = SelectedObject->transform();
    for (size_t k = 0; k < symmetryPartners.size(); ++k) {
        engine::GameObject* partner = symmetryPartners[k].get();
        // A partner that is gone is skipped but keeps its slot, so the later ones still find their
        // own angle.
        if (!partner) continue;
        const Quaternion turn = Quaternion::AngleAxis(partnerAngles_[k], partnerAxis_);
        // Read before the partner moves; Carry needs the old pose to bring its group along.
        const Vector3 oldPos = partner->transform().position();
        const Quaternion oldRot = partner->transform().rotation();
        // Computed from the leader and the remembered angle, not from the partner's last pose, so
        // rounding errors do not build up from frame to frame.
        partner->transform().SetPositionAndRotation(partnerAxisPoint_ + turn * (leader.position() - partnerAxisPoint_),
                                                    turn * leader.rotation());
        const Part* part = partner->GetComponent<Part>();
        if (!part) continue;
        // In group mode the transforms found for this partner's id move with it as one rigid body;
        // otherwise the partner moves alone.
        if (SelectType == SelectTypes::Group)
            for (engine::Transform* member : Utility::FindConnectedTransformsWithinHeritage(part->id))
                Carry(*member, oldPos, oldRot, partner->transform());
        updatePipe(part->id);
    }
}

}  // namespace orvanta
