#pragma once
// Builds the spacecraft of the flight scene from design records: a root object under
// "Spacecrafts" with a rigid body and the vehicle body (PartGravity), its parts as direct
// children; and splits a spacecraft whose attachment graph fell apart into one spacecraft per
// section. Parts come from the world manager's catalogue.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/DoubleVector.h"
#include "engine/math/Vector3.h"
#include "game/vehicle/DesignRecord.h"

namespace engine {
class GameObject;
}

namespace orvanta {

class PartsList;
struct SpaceCrafts;

class SpacecraftBuilder {
public:
    // The design copy of a world spacecraft: "<data root>/Worlds/DefaultWorld/SpaceCrafts/<id>.build",
    // or, when that file does not exist, the one named after `build_name`.
    static std::filesystem::path DesignCopyPath(const SpaceCrafts& record);

    // Builds a world spacecraft from its design copy (focused: the one the player flies, put at
    // the scene origin with the universe moved under it). Returns its root, or null when the copy
    // cannot be read or parsed, fails the version test, or has no parts (each logged).
    static engine::GameObject* LoadFullSpacecraft(const SpaceCrafts& record, bool focused);

    // An empty spacecraft root: counted by the world manager, placed relative to the nearest
    // planet (or to the focused spacecraft), with a kinematic rigid body and its vehicle body.
    // `position` in m from the planet's centre, `rotation` in Euler degrees, `velocity` in m/s.
    static engine::GameObject& InstantiateSpaceCraft(const std::string& name, const engine::DoubleVector3& position,
                                                     const engine::Vector3& rotation,
                                                     const engine::DoubleVector3& velocity);

    // One part of a spacecraft. With `fill`, tanks are full; otherwise they hold the record's
    // content. Null (logged) when the world manager has no catalogue.
    static engine::GameObject* InstantiatePart(const Parts& record, engine::GameObject& root, bool fill);
    // The same with the catalogue given.
    static engine::GameObject& InstantiatePart(const Parts& record, engine::GameObject& root, bool fill,
                                               const PartsList& catalogue);

    // Splits the spacecraft into one per section of its attachment graph: the root keeps the
    // section of its main part, every other section becomes a new spacecraft named after the root
    // with " (Stage)" appended, in state "Suborbit". Returns the spacecraft of each section in
    // section order; the root alone when the graph is in one piece (nothing changes then).
    static std::vector<engine::GameObject*> RearrangeSpacecraft(engine::GameObject& root);
};

}  // namespace orvanta
