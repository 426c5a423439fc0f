#pragma once
// The common make-up of every part template:
//   root   tag "RocketPart", layer 13, the Part component (and the kind's behaviours)
//   child 0 "Collider"  a low-poly, flat-shaded mesh collider, built at unit half-size and scaled
//                       to (Width, Height, Depth) like the part
//   child 1 "Model"     the visible meshes (for a fairing: the two halves, the second mirrored)
//   child 2 "Pipes"     the pipe renderers, for parts with a fuel-flow node
// Everything is built with the root switched off and switched on at the end, so components wake
// up with their catalogue values in place.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {
class MeshRenderer;
}

namespace orvanta {

class Part;
class pipeManager;

// The values every catalogue entry gives (one row of a kind's table).
struct PartSheet {
    const char* name;          // catalogue name, also the object name
    const char* displayName;   // English; the translation of "<name>.displayname" replaces it
    const char* description;   // English; "<name>.description"
    int32_t category;          // catalogue tab; 0 = control parts
    bool basic;                // also on the first tab
    float width;               // m, half-sizes at the template size
    float height;              // m
    float depth;               // m, 0: follows the width
    float mass;                // kg dry (per unit of W*H*D for resizable parts)
    float maxTemperature;      // K
    float collisionResistance; // survives impacts up to 20 m/s per unit
};

// The shared materials the part models are drawn with.
struct PartMaterials {
    std::shared_ptr<engine::Material> hull, metal, darkMetal, nozzle, glass, foil, rubber, canopy, plume,
        flame, pipe, lampGlass, solarCell;
    static PartMaterials Make();
};

// Builds one template tree.
class PartMaker {
public:
    PartMaker(engine::World& world, engine::Transform* parent, const PartSheet& sheet);

    engine::GameObject& root() { return root_; }
    Part& part() { return part_; }
    engine::Transform& model() { return model_->transform(); }

    // Child 0's collider from a unit-size mesh (scaled by the part's size).
    void Collider(const std::shared_ptr<engine::Mesh>& unitMesh);
    // A visible mesh under `parent` (the model by default), placed at `position` (m) and scaled by
    // `scale` (a factor on each axis).
    engine::MeshRenderer& Shape(const std::string& name, std::shared_ptr<engine::Mesh> mesh,
                                std::shared_ptr<engine::Material> material, const engine::Vector3& position = {},
                                const engine::Quaternion& rotation = engine::Quaternion::identity(),
                                const engine::Vector3& scale = engine::Vector3::one(),
                                engine::Transform* parent = nullptr);
    // An empty object under `parent` (the root by default), at `position` (m).
    engine::GameObject& Empty(const std::string& name, const engine::Vector3& position = {},
                              engine::Transform* parent = nullptr);
    // A fuel-flow node with its pipe points (m, in the part's frame), with child 2 to hold its
    // pipes.
    pipeManager& Node(std::vector<engine::Vector3> origins = {}, std::vector<engine::Vector3> ends = {});
    // Makes the part resizable: its mesh `shape` follows the size, and is painted when paintable.
    void Resizable(engine::MeshRenderer& shape, bool paintable, bool adjustUVs);
    // A two-state (or more) part that staging or a tap activates.
    void States(int32_t count, bool stageable, bool allowReturn, bool chooseInitial);

    // Switches the finished tree on.
    engine::GameObject& Finish();

private:
    const PartSheet& sheet_;
    engine::GameObject& root_;
    Part& part_;
    engine::GameObject* collider_ = nullptr;
    engine::GameObject* model_ = nullptr;
};

// One catalogue entry: its row and the builder of its template.
struct CatalogueEntry {
    PartSheet sheet;
    engine::Template::Builder build;
};

// --- meshes -----------------------------------------------------------------------------------

// The engine's procedural meshes, made once for each set of arguments and shared by every copy of
// every template that asks for them (a part that changes its mesh takes its own copy first).
namespace part_meshes {
std::shared_ptr<engine::Mesh> Cube(const engine::Vector3& size);
std::shared_ptr<engine::Mesh> Sphere(float radius, int segments, int rings);
std::shared_ptr<engine::Mesh> Cylinder(float radius, float height, int segments);
std::shared_ptr<engine::Mesh> Cone(float bottomRadius, float topRadius, float height, int segments);
std::shared_ptr<engine::Mesh> Prism(int sides, float radius, float height);
// The flat-shaded form of a shared mesh.
std::shared_ptr<engine::Mesh> FlatShaded(const std::shared_ptr<engine::Mesh>& mesh);
}  // namespace part_meshes

// --- unit meshes shared by several kinds -------------------------------------------------------

// Unit meshes are in units of the part's size: scaled by it, 1 becomes the half-size in metres.
// An open tube from radius 1 at y = 0 to radius 1 at y = 2 (the interstage shroud's template).
std::shared_ptr<engine::Mesh> ShroudBaseMesh(int segments = 24);
// Half of a nose fairing (z >= 0): a half cylinder from y = -1 to y = 0.2 and an ogive up to
// y = 1, radius 1.
std::shared_ptr<engine::Mesh> FairingHalfMesh(int segments = 12, int rings = 6);
// The low-poly collider of a cylinder of radius 1 and half-height 1.
std::shared_ptr<engine::Mesh> UnitPrismCollider(int sides = 12);

}  // namespace orvanta
