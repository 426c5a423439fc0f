// Aerodynamic parts: fins and wings that lift across their face, and the parachute.
#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/Mathf.h"
#include "engine/render/Mesh.h"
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

// The canopy's cloth: a dome (a cap of a sphere) of `radius` at its rim and `depth` from the rim to
// its crown, on the z axis with the rim at z = 0, cut into `gores` panels round it of which this
// mesh holds every other one (the first when `odd` is false). It is seen from both sides: the
// outside from above, the inside from below.
std::shared_ptr<engine::Mesh> CanopyGores(float radius, float depth, int gores, bool odd) {
    constexpr int kRings = 6, kSteps = 4;  // rings from the crown to the rim, steps across a gore
    const float sphere = (radius * radius + depth * depth) / (2.0f * depth);
    const float widest = std::asin(std::min(radius / sphere, 1.0f));
    std::vector<engine::Vector3> vertices, normals;
    std::vector<int> triangles;
    auto corner = [&](int ring, float azimuth, float side) {
        const float polar = widest * static_cast<float>(ring) / kRings;
        const engine::Vector3 n{std::sin(polar) * std::cos(azimuth), std::sin(polar) * std::sin(azimuth), std::cos(polar)};
        vertices.push_back(engine::Vector3{0.0f, 0.0f, depth - sphere} + n * sphere);
        normals.push_back(n * side);
        return static_cast<int>(vertices.size()) - 1;
    };
    // Adds the triangle wound so that it faces along `facing`.
    auto triangle = [&](int a, int b, int c, const engine::Vector3& facing) {
        const engine::Vector3 n = engine::Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
        if (engine::Vector3::Dot(n, facing) < 0.0f) std::swap(b, c);
        triangles.insert(triangles.end(), {a, b, c});
    };
    const float gore = 2.0f * engine::Mathf::PI / static_cast<float>(gores);
    for (int g = odd ? 1 : 0; g < gores; g += 2)
        for (float side : {1.0f, -1.0f})
            for (int step = 0; step < kSteps; ++step) {
                const float a0 = gore * (static_cast<float>(g) + static_cast<float>(step) / kSteps);
                const float a1 = gore * (static_cast<float>(g) + static_cast<float>(step + 1) / kSteps);
                for (int ring = 0; ring < kRings; ++ring) {
                    const int p00 = corner(ring, a0, side), p01 = corner(ring, a1, side);
                    const int p10 = corner(ring + 1, a0, side), p11 = corner(ring + 1, a1, side);
                    const engine::Vector3 facing = normals[static_cast<size_t>(p10)] + normals[static_cast<size_t>(p11)];
                    if (ring > 0) triangle(p00, p01, p11, facing);
                    triangle(p00, p11, p10, facing);
                }
            }
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = odd ? "Canopy gores (odd)" : "Canopy gores";
    mesh->setVertices(std::move(vertices));
    mesh->setNormals(std::move(normals));
    mesh->setTriangles(std::move(triangles));
    return mesh;
}

void BuildParachute(PartMaker& maker, const PartMaterials& m) {
    const float w = maker.part().Width, h = maker.part().Height;
    maker.Collider(Prism(8, 1.0f, 2.0f));
    maker.Shape("Base", Cylinder(w, 1.2f * h, 16), m.darkMetal, {0.0f, -0.4f * h, 0.0f});
    auto& cover = maker.Shape("Cover", Cone(w, 0.5f * w, 0.8f * h, 16), m.canopy, {0.0f, 0.6f * h, 0.0f});
    // The canopy opens to scale (p, p, 1); it faces along its z axis, against the flight. Its
    // dome of orange and white gores hangs on shroud lines from the rim down to the part, which
    // gather into a bundle while the canopy is still closed.
    constexpr float kRadius = 4.0f, kDepth = 1.8f, kLines = 6.0f;  // m: rim radius, crown height, rim above the part
    constexpr int kGores = 12;
    engine::GameObject& canopy = maker.Empty("Canopy", {0.0f, h, 0.0f}, &maker.model());
    maker.Shape("Cloth", CanopyGores(kRadius, kDepth, kGores, false), m.canopy, {0.0f, 0.0f, kLines}, {},
                engine::Vector3::one(), &canopy.transform());
    maker.Shape("Cloth", CanopyGores(kRadius, kDepth, kGores, true), m.hull, {0.0f, 0.0f, kLines}, {},
                engine::Vector3::one(), &canopy.transform());
    const auto line = Cylinder(0.02f, 1.0f, 4);
    for (int i = 0; i < kGores; ++i) {
        const float azimuth = 2.0f * engine::Mathf::PI * static_cast<float>(i) / kGores;
        const engine::Vector3 rim{kRadius * std::cos(azimuth), kRadius * std::sin(azimuth), kLines};
        maker.Shape("Line", line, m.darkMetal, rim * 0.5f, engine::Quaternion::FromToRotation(engine::Vector3::up(), rim),
                    {1.0f, rim.magnitude(), 1.0f}, &canopy.transform());
    }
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
