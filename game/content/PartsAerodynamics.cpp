// Aerodynamic parts: fins and wings that lift across their face, and the parachute.
#include "engine/render/MeshRenderer.h"
#include "game/content/PartsKinds.h"
#include "game/flight/PartBehaviours.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

using part_meshes::Cone;
using part_meshes::Cube;
using part_meshes::Cylinder;
using part_meshes::Prism;
using part_meshes::Sphere;

enum class Kind { Fin, Wing, Parachute };

struct AeroRow {
    PartSheet sheet;
    Kind kind;
    float lift;  // lift coefficient (across the part's x axis)
};

// clang-format off
const AeroRow kAero[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m), dry mass kg, max temperature K, resistance
    {{"Fin", "Tail Fin",
      "A small fin for the bottom of a rocket. Keeps the nose pointing where it goes.",
      kCategoryAerodynamics, true, 0.05f, 0.6f, 0.5f, 40.0f, 1600.0f, 0.6f},
     Kind::Fin, 0.8f},
    {{"Wing", "Wing",
      "A full wing panel. Two of them and a propeller make a plane.",
      kCategoryAerodynamics, false, 0.08f, 1.5f, 1.0f, 250.0f, 1400.0f, 0.7f},
     Kind::Wing, 1.4f},
    {{"Parachute", "Parachute",
      "Opens below 3 km on Earth and Venus (6 km on Mars) and brings a capsule down gently. Not in vacuum.",
      kCategoryAerodynamics, true, 0.4f, 0.25f, 0.0f, 60.0f, 900.0f, 0.4f},
     Kind::Parachute, 0.0f},
};
// clang-format on

void BuildPanel(PartMaker& maker, const AeroRow& row, const PartMaterials& m) {
    const PartSheet& s = row.sheet;
    Part& part = maker.part();
    maker.Collider(Prism(4, 1.0f, 2.0f));
    // A thin panel in the y-z plane, thicker at its root (the face it is attached by, at -x).
    maker.Shape("Panel", Cube({2.0f * s.width, 2.0f * s.height, 2.0f * s.depth}), m.hull);
    maker.Shape("Edge", Cube({2.2f * s.width, 2.0f * s.height, 0.15f * s.depth}), m.darkMetal, {0.0f, 0.0f, -0.95f * s.depth});
    part.LiftCoefficient = row.lift;
    part.LiftDirection = {1.0f, 0.0f, 0.0f};
    part.DragCoefficient = 0.15f;
    part.fixedConnectRotation = true;
    part.allowUpwardsMagnet = false;
    part.allowDownwardsMagnet = false;
}

void BuildParachute(PartMaker& maker, const PartMaterials& m) {
    const float w = maker.part().Width, h = maker.part().Height;
    maker.Collider(Prism(8, 1.0f, 2.0f));
    maker.Shape("Base", Cylinder(w, 1.2f * h, 16), m.darkMetal, {0.0f, -0.4f * h, 0.0f});
    auto& cover = maker.Shape("Cover", Cone(w, 0.5f * w, 0.8f * h, 16), m.canopy, {0.0f, 0.6f * h, 0.0f});
    // The canopy opens to scale (p, p, 1); it faces along its z axis, against the flight.
    engine::GameObject& canopy = maker.Empty("Canopy", {0.0f, h, 0.0f}, &maker.model());
    maker.Shape("Cloth", Sphere(4.0f, 16, 8), m.canopy, {0.0f, 0.0f, 6.0f}, {}, {1.0f, 1.0f, 0.35f}, &canopy.transform());
    canopy.transform().setLocalScale({0.0f, 0.0f, 1.0f});
    canopy.SetActive(false);
    engine::GameObject& cutAway = maker.Empty("Cut away", {0.0f, h, 0.0f}, &maker.model());
    cutAway.SetActive(false);

    Part& part = maker.part();
    part.allowUpwardsMagnet = false;
    // 0 packed, 1 deployed, 2 cut away.
    maker.States(3, true, false, false);
    auto& parachute = maker.root().AddComponent<Parachute>();
    parachute.phatch = &cover.gameObject();
    parachute.ParachuteCloth = &canopy;
    parachute.DestroyParticles = &cutAway;
    // The packed parachute is slick; once deployed its part drags more.
    maker.root().AddComponent<CustomPartDrag>();
}

}  // namespace

std::vector<CatalogueEntry> AerodynamicParts(const PartMaterials& materials) {
    std::vector<CatalogueEntry> entries;
    for (const AeroRow& row : kAero)
        entries.push_back({row.sheet, [row, materials](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                               PartMaker maker(world, parent, row.sheet);
                               if (row.kind == Kind::Parachute) {
                                   BuildParachute(maker, materials);
                               } else {
                                   BuildPanel(maker, row, materials);
                               }
                               return maker.Finish();
                           }});
    return entries;
}

}  // namespace orvanta
