/*
 * Builds the world the vehicle tests run in: a parts catalogue made in code and a scene holder
 * that places it beside the named root objects. Each catalogue entry is a build function that
 * creates its object under a given parent, fills in components and fields while the object is off,
 * and switches it on last. The entries share one child order, collider first and model second, and
 * both the builders and the tests reach children by those indices. A test makes the scene, then
 * instantiates entries from its catalogue.
 */
#pragma once
// A small catalogue and the scene objects the vehicle code looks for, for the vehicle tests:
//   "Probe"         a command part (entry 0, what unknown names become)
//   "Tank"          a resizable, paintable "C" tank (unit cylinder model), two pipe end points;
//                   a fairing may close over it
//   "Hub"           a part with one pipe origin
//   "SideSeparator" a stage separator
//   "Fairing"       a fairing piece with its two halves under child 1
//   "Separator"     a stage separator with an interstage shroud (base ring at y 0, top at y 2)
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/flight/PartGravity.h"
#include "game/flight/RocketManagement.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/DesignRecord.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/PartsList.h"
#include "game/vehicle/pipeManager.h"
#include "game/world/CallScene.h"
#include "game/world/WorldManager.h"

namespace orvanta::test {

// Differs from the 1000 that a fluid record gets when its density key is missing, so a test that
// finds 800 knows the value came from the tank's node.
inline constexpr float kTankDensity = 800.0f;  // kg/m^3
inline constexpr engine::Vector3 kTankEndPoints[] = {{0.0f, 0.0f, -1.0f}, {0.0f, 0.5f, -1.0f}};  // m, tank frame

// The shroud's template: a flat strip from the base ring (y 0) to the top (y 2).
inline std::shared_ptr<engine::Mesh> ShroudStrip() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->setVertices({{-1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {-1.0f, 2.0f, 0.0f}, {1.0f, 2.0f, 0.0f}});
    // Both triangles share the diagonal from vertex 0 to vertex 3 and wind the same way, so the
    // recalculated normals agree over the whole strip.
    mesh->setTriangles({0, 2, 3, 0, 3, 1});
    mesh->RecalculateNormals();
    return mesh;
}

// Root (off while it is built), child 0 with a unit prism collider, child 1 "Model".
inline Part& StartPart(engine::World& world, engine::Transform* parent, const char* name, engine::GameObject*& root) {
    root = &world.CreateGameObject(name, parent);
    // Components added to an inactive object do their start-up work when the builder calls
    // SetActive(true), after sizes and masses are set. Part needs this: it derives its actual mass
    // and its depth from Mass and Width at that moment.
    root->SetActive(false);
    root->setTag(kPartTag);
    auto& part = root->AddComponent<Part>();
    // Creation order fixes the child indices. Builders hang shapes under GetChild(1) and tests
    // read the collider through GetChild(0), so nothing may be created under the root before these
    // two.
    auto& collider = world.CreateGameObject("Collider", &root->transform()).AddComponent<engine::MeshCollider>();
    const auto prism = engine::MeshBuilders::Prism(6, 1.0f, 2.0f);
    collider.SetMesh(prism->vertices(), prism->triangles());
    world.CreateGameObject("Model", &root->transform());
    return part;
}

// Returns the renderer because that is what Part stores for resizing and painting; the mesh filter
// is reached from it through gameObject().
inline engine::MeshRenderer& AddShape(engine::World& world, engine::Transform& parent, std::shared_ptr<engine::Mesh> mesh) {
    engine::GameObject& object = world.CreateGameObject("Shape", &parent);
    object.AddComponent<engine::MeshFilter>(std::move(mesh));
    return object.AddComponent<engine::MeshRenderer>();
}

inline std::shared_ptr<PartsList> MakeTestCatalogue() {
    auto catalogue = std::make_shared<PartsList>();
    // Two paints, so a test can set index 1 and tell the result from index 0.
    catalogue->PaintTypes = {engine::Material::Create("Lit", engine::Color::white()),
                             engine::Material::Create("Lit", engine::Color::red())};
    // Appends one element to each of the parallel lists, so one index names the same part in all
    // of them. Leaving a list out would shift its later entries against the rest.
    auto add = [&](const char* name, int32_t category, engine::Template::Builder build) {
        catalogue->Parts.emplace_back(name, std::move(build));
        catalogue->PartsDisplayName.push_back(std::string(name) + " shown");
        catalogue->PartsDescription.push_back("");
        catalogue->PartsType.push_back(category);
        catalogue->PartsSprites.emplace_back();
        catalogue->IsBasicPart.push_back(true);
    };
    add("Probe", 0, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "Probe", root);
        part.Width = part.Height = 0.5f;
        part.Mass = 100.0f;
        root->AddComponent<CommandPart>();
        root->SetActive(true);
        return *root;
    });
    // Has to stay the second entry: the texture test reaches the tank's template as Parts[1].
    add("Tank", 1, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "Tank", root);
        // Unit sizes keep the resize arithmetic plain: a dimension that is not allowed to change
        // contributes a factor of 1.
        part.Width = part.Height = 1.0f;
        part.Mass = 100.0f;
        engine::MeshRenderer& shape =
            AddShape(w, root->transform().GetChild(1), engine::MeshBuilders::Cylinder(1.0f, 2.0f, 8));
        part.adaptModel = part.colorable = part.adjustUVs = part.allowCoverEnd = true;
        // One renderer is both the model that gets resized and the surface that gets painted.
        part.AdaptMesh = &shape;
        part.TankColor = &shape;
        w.CreateGameObject("Pipes", &root->transform());
        // The first list holds the origins and the second the end points. Their lengths fix how
        // many links the node has, so the tank gets two end links and no origin links.
        auto& node = root->AddComponent<pipeManager>(std::vector<engine::Vector3>{},
                                                     std::vector<engine::Vector3>{kTankEndPoints[0], kTankEndPoints[1]});
        // Makes the node's content part of the tank's record. The Hub leaves this unset, and its
        // record carries links but no fluid.
        node.typeOfTank = true;
        node.fluidContent.chemical_formula = "C";
        node.fluidContent.density = kTankDensity;
        root->SetActive(true);
        return *root;
    });
    add("Hub", 1, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "Hub", root);
        part.Width = part.Height = 0.2f;
        part.Mass = 10.0f;
        w.CreateGameObject("Pipes", &root->transform());
        auto& node = root->AddComponent<pipeManager>(std::vector<engine::Vector3>{{0.0f, 0.0f, -0.2f}},
                                                     std::vector<engine::Vector3>{});
        node.fluidContent.chemical_formula = "C";
        root->SetActive(true);
        return *root;
    });
    add("SideSeparator", 3, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "SideSeparator", root);
        part.Width = part.Height = 0.3f;
        part.numberOfStates = 2;
        root->AddComponent<StageSeparator>();
        root->SetActive(true);
        return *root;
    });
    add("Fairing", 3, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "Fairing", root);
        part.Width = 1.0f;
        part.Height = 2.0f;
        part.Mass = 50.0f;
        part.adaptModel = true;
        // The two halves become children 0 and 1 of the model. Resizing gives the second one a
        // negative depth scale, so their order decides which is mirrored.
        AddShape(w, root->transform().GetChild(1), engine::MeshBuilders::Cube());
        AddShape(w, root->transform().GetChild(1), engine::MeshBuilders::Cube());
        root->AddComponent<Fairing>();
        root->SetActive(true);
        return *root;
    });
    add("Separator", 3, [](engine::World& w, engine::Transform* parent) -> engine::GameObject& {
        engine::GameObject* root = nullptr;
        Part& part = StartPart(w, parent, "Separator", root);
        part.Width = 1.0f;
        part.Height = 0.3f;
        part.numberOfStates = 2;
        engine::GameObject& shroud = w.CreateGameObject("Shroud", &root->transform());
        // The filter starts without a mesh; the strip is handed to the separator separately, as
        // its base mesh.
        shroud.AddComponent<engine::MeshFilter>();
        auto& separator = root->AddComponent<StageSeparator>();
        separator.DecouplerFairing = &shroud;
        separator.DecouplerFairingBaseMesh = ShroudStrip();
        root->SetActive(true);
        return *root;
    });
    return catalogue;
}

// A design record of one part, without size, pipes or content.
inline Parts Record(const char* name, int32_t id, std::vector<int32_t> connected = {}, engine::Vector3 pos = {}) {
    Parts record;
    record.name = name;
    record.id = id;
    // Set by hand because a record's own default is 0, while -1 marks a part without a father.
    record.id_father = -1;
    record.id_connected = std::move(connected);
    record.pos = pos;
    return record;
}

// A world with the objects both scenes look for.
class VehicleScene {
public:
    VehicleScene() {
        // Members are initialised before the body runs, so the catalogue and the manager both
        // exist here.
        manager.partsList = catalogue;
        manager.reentryMaterial = engine::Material::Create("Transparent", engine::Color::clear());
    }

    // Must be declared before the references below: members are initialised in declaration order,
    // and each of those references is bound to something created in this world.
    engine::World world;
    std::shared_ptr<PartsList> catalogue = MakeTestCatalogue();
    engine::GameObject& construction = world.CreateGameObject(kConstructionName);
    engine::GameObject& spacecrafts = world.CreateGameObject(kSpacecraftsName);
    WorldManager& manager = world.CreateGameObject("WorldManager").AddComponent<WorldManager>();
};

}  // namespace orvanta::test
