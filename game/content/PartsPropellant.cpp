// Tanks and the pipe hub. A resizable tank's capacity is the cylinder 2*pi*W*H*D; its dry mass is
// `mass` per unit of W*H*D, so at the template size of the "Fuel Tank" (1 x 1 x 1) it holds
// 6.28 m^3 (6283 kg of "C") for 550 kg of tank: a full-to-empty mass ratio of about 12.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/PartsKinds.h"
#include "game/flight/EngineParts.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

using part_meshes::Cylinder;
using part_meshes::Cube;
using part_meshes::Prism;
using part_meshes::Sphere;

enum class Kind { Liquid, Solid, Monopropellant, PipeHub };

struct TankRow {
    PartSheet sheet;
    Kind kind;
    const char* fluid;
    float density;   // kg/m^3
    float capacity;  // m^3 of a fixed-size tank (resizable tanks: from their size)
};

// clang-format off
const TankRow kTanks[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m), dry mass kg (resizable: per unit W*H*D), max temperature K, resistance
    {{"Fuel Tank", "Fuel Tank",
      "Liquid fuel for rocket engines. Stretch it, widen it and paint it; engines below it drink from it.",
      kCategoryPropellant, true, 1.0f, 1.0f, 0.0f, 550.0f, 1100.0f, 0.6f},
     Kind::Liquid, "C", kLiquidFuelDensity, 0.0f},
    {{"Solid Fuel Tank", "Solid Fuel Booster",
      "A casing packed with solid propellant. Put an SRB nozzle under it: once lit, it burns until it is empty.",
      kCategoryPropellant, false, 0.6f, 1.5f, 0.0f, 900.0f, 1200.0f, 0.7f},
     Kind::Solid, "N", kSolidFuelDensity, 0.0f},
    {{"N2H4 Tank", "Monopropellant Tank",
      "A small sphere of N2H4 for the reaction-control thrusters of the whole vehicle.",
      kCategoryPropellant, false, 0.45f, 0.45f, 0.0f, 60.0f, 1100.0f, 0.6f},
     Kind::Monopropellant, "N2H4", kMonopropellantDensity, 0.3f},
    {{"Fuel Line", "Fuel Line Hub",
      "A valve block with two pipe outlets. Draw pipes from it to tanks to feed fuel across the vehicle.",
      kCategoryPropellant, false, 0.25f, 0.25f, 0.15f, 20.0f, 1300.0f, 0.8f},
     Kind::PipeHub, "C", kLiquidFuelDensity, 0.0f},
};
// clang-format on

void Build(PartMaker& maker, const TankRow& row, const PartMaterials& m) {
    const PartSheet& s = row.sheet;
    Part& part = maker.part();
    part.allowCoverEnd = row.kind != Kind::PipeHub;
    switch (row.kind) {
        case Kind::Liquid:
        case Kind::Solid: {
            // A unit cylinder scaled by the size: its sides run v 0 (bottom) to 1 (top), its caps
            // face straight up and down, so resizing can stretch the texture.
            maker.Collider(UnitPrismCollider(12));
            engine::MeshRenderer& body =
                maker.Shape("Tank", Cylinder(1.0f, 2.0f, 32), row.kind == Kind::Liquid ? m.hull : m.metal, {}, {},
                            {s.width, s.height, s.width});
            maker.Resizable(body, true, true);
            break;
        }
        case Kind::Monopropellant:
            maker.Collider(UnitPrismCollider(8));
            maker.Shape("Sphere", Sphere(s.width, 24, 16), m.hull);
            maker.Shape("Ring", Cylinder(s.width * 0.75f, 0.12f, 16), m.darkMetal, {0.0f, -0.7f * s.height, 0.0f});
            part.actualVolume = row.capacity;
            break;
        case Kind::PipeHub:
            maker.Collider(Prism(4, 1.0f, 2.0f));
            maker.Shape("Block", Cube({2.0f * s.width, 2.0f * s.height, 2.0f * s.depth}), m.darkMetal);
            for (const float y : {0.1f, -0.1f})
                maker.Shape("Outlet", Cylinder(0.06f, 0.12f, 8), m.pipe, {0.0f, y, -s.depth - 0.05f},
                            engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
            break;
    }
    // Pipes arrive at two points on the front of a liquid tank and start from the hub's outlets.
    std::vector<engine::Vector3> origins, ends;
    if (row.kind == Kind::Liquid) ends = {{0.0f, 0.5f * s.height, -s.width}, {0.0f, -0.5f * s.height, -s.width}};
    if (row.kind == Kind::PipeHub) origins = {{0.0f, 0.1f, -s.depth}, {0.0f, -0.1f, -s.depth}};
    pipeManager& node = maker.Node(std::move(origins), std::move(ends));
    node.fluidContent.chemical_formula = row.fluid;
    node.fluidContent.density = row.density;
    node.pipeMaterial = m.pipe;
    node.pivotMaterial = m.metal;
    switch (row.kind) {
        case Kind::Liquid:
            node.typeOfTank = true;
            maker.root().AddComponent<FuelTank>();
            break;
        case Kind::Solid:
            // Also a tank: its content is saved with the design and restored in flight.
            node.typeOfSolidTank = true;
            node.typeOfTank = true;
            break;
        case Kind::Monopropellant:
            node.typeOfTank = true;
            maker.root().AddComponent<FuelTank>();
            break;
        case Kind::PipeHub:
            node.attachedToTank = true;
            break;
    }
}

}  // namespace

std::vector<CatalogueEntry> PropellantParts(const PartMaterials& materials) {
    std::vector<CatalogueEntry> entries;
    for (const TankRow& row : kTanks)
        entries.push_back({row.sheet, [row, materials](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                               PartMaker maker(world, parent, row.sheet);
                               Build(maker, row, materials);
                               return maker.Finish();
                           }});
    return entries;
}

}  // namespace orvanta
