// Structure and staging: separators, fairings, the nose cone and the docking port.
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PartsKinds.h"
#include "game/flight/PartBehaviours.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

using part_meshes::Cone;
using part_meshes::Cube;
using part_meshes::Cylinder;
using part_meshes::FlatShaded;
using part_meshes::Prism;

enum class Kind { Separator, SideSeparator, Fairing, NoseCone, DockingPort };

struct StructureRow {
    PartSheet sheet;
    Kind kind;
    float impulse;  // separators: N*s given to the vehicle that keeps the separator
};

// clang-format off
const StructureRow kStructure[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m), dry mass kg (resizable: per unit W*H*D), max temperature K, resistance
    {{"Separator", "Stage Separator",
      "Splits the rocket in two when its stage fires: everything above flies on. Grows an interstage over any gap.",
      kCategoryStructure, true, 1.0f, 0.2f, 0.0f, 600.0f, 1800.0f, 0.8f},
     Kind::Separator, 10000.0f},
    {{"SideSeparator", "Radial Separator",
      "Holds a booster on the side of a tank and pushes it away when its stage fires.",
      kCategoryStructure, false, 0.25f, 0.3f, 0.15f, 60.0f, 1800.0f, 0.8f},
     Kind::SideSeparator, 6000.0f},
    {{"Fairing", "Fairing",
      "One piece of a payload fairing. Shields what is inside through the air, then opens in two halves.",
      kCategoryStructure, false, 1.0f, 2.0f, 0.0f, 200.0f, 2000.0f, 0.6f},
     Kind::Fairing, 0.0f},
    {{"Nose Cone", "Nose Cone",
      "A pointed cap that lets the air slip past the top of a stack.",
      kCategoryStructure, true, 1.0f, 0.8f, 0.0f, 150.0f, 2200.0f, 0.8f},
     Kind::NoseCone, 0.0f},
    {{"Docking Port", "Docking Port",
      "Meets another docking port face to face and joins two vehicles into one. Tap it to steer towards a partner.",
      kCategoryStructure, false, 0.6f, 0.2f, 0.0f, 90.0f, 1500.0f, 0.7f},
     Kind::DockingPort, 0.0f},
};
// clang-format on

void BuildSeparator(PartMaker& maker, const StructureRow& row, const PartMaterials& m,
                    const std::vector<std::shared_ptr<engine::Material>>& paints) {
    const PartSheet& s = row.sheet;
    Part& part = maker.part();
    // A ring of fixed height whose width follows the stack; the collider is its child 0 at
    // scale (Width, 0.2, Width).
    maker.Collider(UnitPrismCollider(12));
    engine::MeshRenderer& ring = maker.Shape("Ring", Cylinder(1.0f, 2.0f, 32), m.darkMetal, {}, {}, {s.width, s.height, s.width});
    // The marking is a band around the ring and is resized with it.
    engine::MeshRenderer& marking = maker.Shape("Stage marking", Cylinder(1.01f, 0.6f, 32), paints.front(), {}, {},
                                                engine::Vector3::one(), &ring.transform());
    maker.Resizable(ring, false, true);
    part.HScale = false;
    part.colorable = true;  // paints the stage marking
    part.allowCoverEnd = true;
    maker.States(2, true, false, false);

    auto& separator = maker.root().AddComponent<StageSeparator>();
    separator.DisconnectImpulse = row.impulse;
    separator.StageTexture = &marking;
    separator.StageMaterials = paints;
    static const auto shroudBase = ShroudBaseMesh();  // shared by every separator
    separator.DecouplerFairingBaseMesh = shroudBase;
    // The shroud stands on the separator's top and reaches up to the part it closes on.
    engine::GameObject& shroud = maker.Empty("Interstage", {0.0f, s.height, 0.0f});
    shroud.AddComponent<engine::MeshFilter>();
    shroud.AddComponent<engine::MeshRenderer>(m.hull);
    separator.DecouplerFairing = &shroud;
}

void BuildSideSeparator(PartMaker& maker, const StructureRow& row, const PartMaterials& m) {
    const PartSheet& s = row.sheet;
    // Its y axis points away from the core, towards the booster it holds.
    maker.Collider(Prism(4, 1.0f, 2.0f));
    maker.Shape("Strut", Cube({2.0f * s.width, 2.0f * s.height, 2.0f * s.depth}), m.darkMetal);
    maker.Shape("Plate", Cube({2.4f * s.width, 0.2f * s.height, 2.4f * s.depth}), m.metal, {0.0f, s.height, 0.0f});
    maker.part().fixedConnectRotation = true;
    maker.States(2, true, false, false);
    maker.root().AddComponent<StageSeparator>().DisconnectImpulse = row.impulse;
}

void BuildFairing(PartMaker& maker, const PartMaterials& m) {
    Part& part = maker.part();
    maker.Collider(FlatShaded(Cone(1.0f, 0.25f, 2.0f, 8)));
    // The two halves are the children of child 1, the second mirrored; resizing scales both.
    static const auto half = FairingHalfMesh();  // shared by every fairing
    maker.Shape("Half A", half, m.hull, {}, {}, {1.0f, 2.0f, 1.0f});
    maker.Shape("Half B", half, m.hull, {}, {}, {1.0f, 2.0f, -1.0f});
    part.adaptModel = true;
    part.BecomeInvisible = true;
    part.allowUpwardsMagnet = false;
    maker.States(2, true, false, false);
    maker.root().AddComponent<Fairing>();
}

void BuildNoseCone(PartMaker& maker, const PartMaterials& m) {
    maker.Collider(FlatShaded(Cone(1.0f, 0.05f, 2.0f, 8)));
    engine::MeshRenderer& cone = maker.Shape("Cone", Cone(1.0f, 0.02f, 2.0f, 32), m.hull, {}, {}, {1.0f, 0.8f, 1.0f});
    maker.Resizable(cone, true, false);
    maker.part().DragCoefficient = 0.12f;
    maker.part().allowUpwardsMagnet = false;
}

void BuildDockingPort(PartMaker& maker, const StructureRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    maker.Collider(Prism(12, 1.0f, 2.0f));
    maker.Shape("Collar", Cylinder(w, 2.0f * h, 24), m.metal);
    maker.Shape("Ring", Cylinder(0.75f * w, 0.2f * h, 24), m.darkMetal, {0.0f, h, 0.0f});
    // States: 0 free, 1 docked, 2 undocking; a tap on a docked port undocks it.
    maker.States(3, false, true, false);
    maker.part().allowCoverEnd = true;
    maker.root().AddComponent<DockingPort>();
}

}  // namespace

std::vector<CatalogueEntry> StructureParts(const PartMaterials& materials,
                                           const std::vector<std::shared_ptr<engine::Material>>& paints) {
    std::vector<CatalogueEntry> entries;
    for (const StructureRow& row : kStructure)
        entries.push_back(
            {row.sheet, [row, materials, paints](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                 PartMaker maker(world, parent, row.sheet);
                 switch (row.kind) {
                     case Kind::Separator: BuildSeparator(maker, row, materials, paints); break;
                     case Kind::SideSeparator: BuildSideSeparator(maker, row, materials); break;
                     case Kind::Fairing: BuildFairing(maker, materials); break;
                     case Kind::NoseCone: BuildNoseCone(maker, materials); break;
                     case Kind::DockingPort: BuildDockingPort(maker, row, materials); break;
                 }
                 return maker.Finish();
             }});
    return entries;
}

}  // namespace orvanta
