// Engines. A rocket engine at power P (0 to 10, the throttle; 1 for a solid rocket) pushes with
// P x Thrust newtons and burns Thrust / (Efficiency x 10) x P kg/s from the parts it is attached
// to, so its exhaust leaves at 10 x Efficiency m/s: Efficiency reads like a specific impulse in
// seconds. Full liquid thrust is therefore 10 x Thrust:
//   Engine Small   22 kN, 3.1 km/s  - probes, landers and upper stages
//   Engine Medium 140 kN, 2.85 km/s - lifts a capsule on a 1.8 m tank at about 1.35 g
//   Engine Large  900 kN, 2.65 km/s - first stages of heavy rockets
//   SRB           160 kN, 2.3 km/s  - burns a full Solid Fuel Booster in about 85 s
// A propeller pulls along its -y axis with up to 10 x Thrust newtons at sea level, nothing in
// vacuum (thrust falls with the square of the air's depth).
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/content/PartsKinds.h"
#include "game/flight/EngineParts.h"
#include "game/vehicle/Part.h"
#include "game/vehicle/pipeManager.h"

namespace orvanta {
namespace {

using part_meshes::Cone;
using part_meshes::Cube;
using part_meshes::Cylinder;
using part_meshes::FlatShaded;
using part_meshes::Prism;
using part_meshes::Sphere;

enum class Kind { Liquid, Solid, Propeller };

// The model, in fractions of the part's half-sizes: a mount on top, a nozzle below it.
struct EngineLook {
    float mountRadius, mountHeight;  // of Width, of Height
    float throatRadius;              // the nozzle's narrow end, of Width
    bool casing;                     // the mount is a metal casing (boosters)
};

struct EngineRow {
    PartSheet sheet;
    Kind kind;
    float thrust;        // N per unit of power
    float efficiency;    // see above
    float gimbalFactor;  // 0: fixed nozzle; lower values steer harder
    int32_t sound;       // engine sound number
    EngineLook look;
};

// clang-format off
const EngineRow kEngines[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m), dry mass kg, max temperature K, resistance
    {{"Engine Small", "Spark Engine",
      "A small, efficient liquid engine with a lively gimbal. Ideal for probes, landers and upper stages.",
      kCategoryEngines, false, 0.45f, 0.45f, 0.0f, 180.0f, 2000.0f, 0.5f},
     Kind::Liquid, 2200.0f, 310.0f, 6.0f, 0, {0.45f, 0.35f, 0.3f, false}},
    {{"Engine Medium", "Comet Engine",
      "The reliable workhorse: enough thrust to lift a capsule into orbit on a single tank.",
      kCategoryEngines, true, 0.9f, 0.75f, 0.0f, 950.0f, 2000.0f, 0.5f},
     Kind::Liquid, 14000.0f, 285.0f, 8.0f, 1, {0.55f, 0.5f, 0.4f, false}},
    {{"Engine Large", "Titan Engine",
      "A heavy first-stage engine. Thirsty and hard to steer, but nothing else lifts as much.",
      kCategoryEngines, false, 1.6f, 1.2f, 0.0f, 3800.0f, 2200.0f, 0.6f},
     Kind::Liquid, 90000.0f, 265.0f, 12.0f, 2, {0.75f, 0.4f, 0.6f, false}},
    {{"SRB", "SRB Nozzle",
      "The nozzle of a solid booster. Fit it under a Solid Fuel Booster: once lit, it cannot be stopped.",
      kCategoryEngines, false, 0.6f, 0.5f, 0.0f, 450.0f, 2200.0f, 0.6f},
     Kind::Solid, 160000.0f, 230.0f, 0.0f, 3, {1.0f, 0.9f, 0.45f, true}},
    {{"Propeller", "Propeller",
      "An electric-fuel propeller that pulls through thick air. Useless in vacuum, wonderful for planes.",
      kCategoryEngines, false, 0.9f, 0.4f, 0.0f, 120.0f, 900.0f, 0.5f},
     Kind::Propeller, 1500.0f, 3000.0f, 0.0f, 4, {0.25f, 1.4f, 0.0f, false}},
};
// clang-format on

engine::ParticleSystem& Particles(PartMaker& maker, const char* name, const engine::Vector3& at, float size,
                                  engine::Color color, engine::Transform* parent) {
    engine::GameObject& object = maker.Empty(name, at, parent);
    object.transform().setLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));  // forward = down
    auto& particles = object.AddComponent<engine::ParticleSystem>();
    particles.playOnAwake = false;
    particles.startSize = size;
    particles.startColor = color;
    particles.startSpeed = 20.0f * size;
    particles.startLifetime = 0.6f;
    particles.emissionRate = 60.0f;
    return particles;
}

void BuildRocket(PartMaker& maker, const EngineRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    maker.Collider(FlatShaded(Cone(1.0f, 0.55f, 2.0f, 8)));
    const EngineLook& look = row.look;
    const float mountHeight = look.mountHeight * h;
    maker.Shape("Mount", Cylinder(look.mountRadius * w, mountHeight, 16), look.casing ? m.metal : m.darkMetal,
                {0.0f, h - 0.5f * mountHeight, 0.0f});
    const float nozzleLength = 2.0f * h - mountHeight;
    const float nozzleExit = look.casing ? 0.8f * w : w;
    engine::MeshRenderer& nozzle = maker.Shape("Nozzle", Cone(nozzleExit, look.throatRadius * w, nozzleLength, 24), m.nozzle,
                                               {0.0f, -h + 0.5f * nozzleLength, 0.0f});
    if (look.casing)
        maker.Shape("Band", Cylinder(look.mountRadius * w * 1.02f, 0.12f * h, 16), m.darkMetal, {0.0f, h - mountHeight, 0.0f});
    // The flame's shader lays the sphere's rings along the plume (assets/shaders/Flame.glsl): at
    // full power in air it starts at the nozzle's exit, 0.85 of its width across, and reaches
    // six half-heights of the engine below it.
    engine::MeshRenderer& flame = maker.Shape("Flame", Sphere(0.5f, 24, 24), m.flame, {0.0f, -4.0f * h, 0.0f}, {},
                                              {1.7f * w, 6.0f * h, 1.7f * w});
    flame.gameObject().SetActive(false);

    auto& engine = maker.root().AddComponent<RocketEngine>();
    engine.SRB = row.kind == Kind::Solid;
    engine.FuelType = engine.SRB ? "N" : "C";
    engine.Thrust = row.thrust;
    engine.Efficiency = row.efficiency;
    engine.gimbalFactor = row.gimbalFactor;
    engine.engineSoundNumber = row.sound;
    engine.Nozzle = &nozzle;
    engine.flame = &flame.gameObject();
    engine.exhaust = &Particles(maker, "Exhaust", {0.0f, -h, 0.0f}, 0.6f * w, {1.0f, 0.7f, 0.35f, 1.0f}, &maker.model());
    engine.smoke = &Particles(maker, "Smoke", {0.0f, -1.5f * h, 0.0f}, 1.5f * w, {0.8f, 0.8f, 0.8f, 0.5f}, &maker.model());
    maker.part().allowUpwardsMagnet = true;
    maker.part().allowDownwardsMagnet = !engine.SRB;
}

void BuildPropeller(PartMaker& maker, const EngineRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    maker.Collider(Prism(8, 1.0f, 2.0f));
    maker.Shape("Mount", Cylinder(row.look.mountRadius * w, row.look.mountHeight * h, 16), m.darkMetal, {0.0f, 0.3f * h, 0.0f});
    // The blades turn about the propeller's own z axis, which points along the part's -y.
    engine::GameObject& hub = maker.Empty("Propeller", {0.0f, -0.6f * h, 0.0f}, &maker.model());
    hub.transform().setLocalRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
    maker.Shape("Spinner", Cone(0.2f * w, 0.0f, 0.6f * h, 16), m.hull, {0.0f, 0.0f, 0.25f * h},
                engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), engine::Vector3::one(), &hub.transform());
    for (int blade = 0; blade < 3; ++blade)
        maker.Shape("Blade", Cube({0.12f * w, w, 0.03f}), m.darkMetal, {}, engine::Quaternion::Euler(0.0f, 0.0f, 120.0f * blade),
                    engine::Vector3::one(), &hub.transform())
            .transform()
            .setLocalPosition(engine::Quaternion::Euler(0.0f, 0.0f, 120.0f * blade) * engine::Vector3{0.0f, 0.5f * w, 0.0f});
    auto& engine = maker.root().AddComponent<PropellerEngine>();
    engine.Thrust = row.thrust;
    engine.Efficiency = row.efficiency;
    engine.Propeller = &hub.transform();
    engine.smoke = &Particles(maker, "Smoke", {0.0f, -h, 0.0f}, 0.4f * w, {0.85f, 0.85f, 0.85f, 0.3f}, &maker.model());
}

}  // namespace

std::vector<CatalogueEntry> EngineParts(const PartMaterials& materials) {
    std::vector<CatalogueEntry> entries;
    for (const EngineRow& row : kEngines)
        entries.push_back({row.sheet, [row, materials](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                               PartMaker maker(world, parent, row.sheet);
                               if (row.kind == Kind::Propeller) {
                                   BuildPropeller(maker, row, materials);
                               } else {
                                   BuildRocket(maker, row, materials);
                               }
                               // Lit in state 1; a tap or the stage button lights it, a tap puts it out.
                               maker.States(2, true, true, true);
                               maker.Node().typeOfEngine = true;
                               return maker.Finish();
                           }});
    return entries;
}

}  // namespace orvanta
