#pragma once
// The attachment graph of a vehicle's parts. All parts of a vehicle are direct children of one
// container object ("Construction" in the assembly building, the spacecraft root in flight); the
// structure lives in the part components: `id_connected` (the parts a part is attached to, always
// mutual) and `id_father` (the part it was attached to when placed; -1 for the root or none).
// "All parts" below means every active object tagged "RocketPart", in the order the world lists
// them.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace orvanta {

class Part;
struct SavedRocket;
struct SpaceCrafts;

class Utility {
public:
    // The smallest identifier, 1 or greater, that no part has (the part being created is
    // already among all parts).
    static int32_t generateID();

    // The first of all parts with this id, or null.
    static engine::GameObject* idFind(int32_t id);
    // The first direct child of the container with this id, or null.
    static engine::GameObject* idFindInsideSC(int32_t id, const engine::Transform& container);

    // Attaches a to b (both lists) and makes b a's father. Nothing happens when either object has
    // no part component or both carry the same id.
    static void idConnect(engine::GameObject& a, engine::GameObject& b);
    // Cuts the attachment between a and b in both lists; fathers stay.
    static void idDisconnect(engine::GameObject& a, engine::GameObject& b);
    // Cuts every attachment of the part; neighbours whose father it was become parentless.
    static void idDisconnectAll(engine::GameObject& part);
    // Cuts the part loose from every neighbour that is not its child (a part picked up in the
    // assembly building keeps its children).
    static void idDisconnectNonChildren(engine::GameObject& part);
    // Gives parents to the parts reachable from the root that have none (id_father 0 or less),
    // depth first; the first child of the container never gets one.
    static void AssignIdFathers(engine::GameObject& root);
    // Every descendant of the part in the attachment tree, in pre-order, without the part itself.
    static std::vector<engine::Transform*> FindConnectedTransformsWithinHeritage(int32_t id);
    // The section number of every entry of the design, in entry order. Sections are numbered
    // from 0; the first grows from the first entry, each following one from the first entry left.
    // Only `id` and `id_connected` of the entries are read.
    static std::vector<int32_t> findSections(const SavedRocket& record);
    // CheckOccupationState on every part under "Construction".
    static void checkAllOccupationStates();
    // Every spacecraft under "Spacecrafts" rebuilds its cached list of parts.
    static void updateAllPartGravityCache();
    // The frame of a direction: d0 and d1 across it, d2 the direction itself (normalised; a
    // direction of length 1e-5 or less gives (-1, 0, 0), (0, 1, 0), (0, 0, 0)).
    static std::array<engine::Vector3, 3> DirectionVectors(const engine::Vector3& direction);
};

class SpaceCraftUtility {
public:
    // Flight variant of Utility::idDisconnectAll: the part's id leaves the lists of every part
    // of its own spacecraft, then its own list is emptied. Fathers are not touched.
    static void idDisconnectAll(engine::GameObject& part);

    // The world record of a spacecraft root (which carries the vehicle body PartGravity): its id,
    // launch id, state, position and velocity relative to the nearest planet, the root's angles,
    // the apsides of its orbit (0 when they are not finite: no orbit), its name, the nearest planet's name, its throttle and a copy of
    // its accomplishments. A root without a vehicle body gives only the name and the angles.
    // Defined with the world records, in game/world/SpaceCraftUtility.cpp.
    static SpaceCrafts SpaceCraftToData(const engine::GameObject& sc);
};

}  // namespace orvanta
