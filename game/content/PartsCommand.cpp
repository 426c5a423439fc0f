// Control parts: the command parts a design starts from. Each gives its vehicle a steering torque
// of `torque` N*m per kilogram of vehicle mass.
#include "game/content/PartsKinds.h"
#include "game/flight/StagingParts.h"
#include "game/vehicle/Part.h"

namespace orvanta {
namespace {

using part_meshes::Cone;
using part_meshes::Cube;
using part_meshes::Cylinder;
using part_meshes::FlatShaded;
using part_meshes::Prism;

// Selects the collider and meshes in BuildModel; Cockpit also turns off the part's upwards magnet
// in the builder below.
enum class Shape { Capsule, Probe, Cockpit, Module };

struct CommandRow {
    PartSheet sheet;
    float torque;  // N*m per kg
    Shape shape;
    bool coverEnd;  // a fairing or an interstage may close over its top
};

// clang-format off
const CommandRow kCommandParts[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m, half-sizes), dry mass kg, max temperature K, collision resistance
    {{"Capsule", "Capsule",
      "A crew capsule for two with a heat shield underneath. Light enough for a small rocket, tough enough to come home.",
      kCategoryControl, true, 0.9f, 0.7f, 0.0f, 1300.0f, 2400.0f, 1.2f},
     25.0f, Shape::Capsule, false},
    {{"Capsule Large", "Large Capsule",
      "A roomy capsule for four, with a broad heat shield. Needs a strong booster, rewards it with a safe ride back.",
      kCategoryControl, false, 1.4f, 1.0f, 0.0f, 3400.0f, 2400.0f, 1.3f},
     25.0f, Shape::Capsule, false},
    {{"Probe", "Probe Core",
      "An uncrewed guidance unit wrapped in gold foil. Tiny, light and happy to travel far.",
      kCategoryControl, true, 0.45f, 0.25f, 0.0f, 80.0f, 1200.0f, 0.6f},
     30.0f, Shape::Probe, true},
    {{"Cockpit", "Cockpit",
      "A pilot's seat with a wide window, for planes and rovers. Tap it in flight to drive.",
      kCategoryControl, false, 0.7f, 0.8f, 0.9f, 1100.0f, 1600.0f, 1.0f},
     25.0f, Shape::Cockpit, false},
    {{"Module", "Control Module",
      "A stack-mounted control unit with strong reaction wheels. Turns heavy stations with ease.",
      kCategoryControl, false, 1.0f, 0.5f, 0.0f, 700.0f, 1400.0f, 0.8f},
     40.0f, Shape::Module, true},
};
// clang-format on

void BuildModel(PartMaker& maker, const CommandRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    // Only the Cockpit row gives a depth of its own, 0.9 m beside a width of 0.7 m; the other rows
    // hold 0 and take their width.
    const float d = row.sheet.depth > 0.0f ? row.sheet.depth : w;
    switch (row.shape) {
        case Shape::Capsule:
            // Colliders are unit meshes, radius 1 and height 2, because PartMaker scales them by
            // the half-sizes, while the visible shapes are already in metres. Keep their
            // proportions alike: Capsule's hull narrows from 0.9 m to 0.36 m over 1.4 m, which is
            // what 1 to 0.4 over 2 scales to.
            maker.Collider(FlatShaded(Cone(1.0f, 0.4f, 2.0f, 8)));
            maker.Shape("Hull", Cone(w, w * 0.4f, 2.0f * h, 32), m.hull);
            // Spans -h to -0.9h, flush with the hull's base, and is 2% wider so that its rim
            // stands out of the hull wall.
            maker.Shape("Heat shield", Cylinder(w * 1.02f, 0.1f * h, 32), m.darkMetal, {0.0f, -0.95f * h, 0.0f});
            maker.Shape("Hatch", Cylinder(w * 0.38f, 0.1f * h, 16), m.metal, {0.0f, h, 0.0f});
            maker.Shape("Window", Cube({0.3f * w, 0.25f * h, 0.05f}), m.glass, {0.0f, 0.15f * h, -0.72f * w},
                        engine::Quaternion::Euler(-20.0f, 0.0f, 0.0f));
            break;
        case Shape::Probe:
            maker.Collider(Prism(8, 1.0f, 2.0f));
            maker.Shape("Body", Prism(8, w, 2.0f * h), m.foil);
            // The 0.3 m offset is half the antenna's fixed length, so its foot rests on the top
            // face. It rises above the collider, which ends at h.
            maker.Shape("Antenna", Cylinder(0.02f, 0.6f, 6), m.metal, {0.2f * w, h + 0.3f, 0.0f});
            maker.Shape("Dish", Cone(0.12f, 0.02f, 0.05f, 12), m.hull, {-0.3f * w, h + 0.03f, 0.0f});
            break;
        case Shape::Cockpit:
            maker.Collider(Prism(4, 1.0f, 2.0f));
            maker.Shape("Body", Cube({2.0f * w, 2.0f * h, 2.0f * d}), m.hull);
            // The glass shows only where it pokes out of the opaque body. The tilt lifts one edge
            // through the roof (about 0.86 m against 0.8 m) and pushes another through the front
            // (about 1.02 m against 0.9 m).
            maker.Shape("Canopy", Cube({1.6f * w, 0.7f * h, 0.9f * d}), m.glass, {0.0f, 0.55f * h, -0.6f * d},
                        engine::Quaternion::Euler(-25.0f, 0.0f, 0.0f));
            break;
        case Shape::Module:
            maker.Collider(Prism(8, 1.0f, 2.0f));
            maker.Shape("Body", Prism(8, w, 2.0f * h), m.hull);
            // Slightly wider than the body, 1.01 m against 1 m, so the two never share the same
            // side faces.
            maker.Shape("Band", Prism(8, w * 1.01f, 0.3f * h), m.darkMetal);
            break;
    }
}

}  // namespace

// Each builder captures its row and the materials by copy, since it can run after the caller's
// PartMaterials is gone. PartMaker keeps only a reference to the sheet, which the captured row
// keeps alive for the whole build.
std::vector<CatalogueEntry> CommandParts(const PartMaterials& materials) {
    std::vector<CatalogueEntry> entries;
    for (const CommandRow& row : kCommandParts)
        entries.push_back({row.sheet, [row, materials](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                               PartMaker maker(world, parent, row.sheet);
                               BuildModel(maker, row, materials);
                               maker.part().allowCoverEnd = row.coverEnd;
                               maker.part().allowUpwardsMagnet = row.shape != Shape::Cockpit;
                               maker.root().AddComponent<CommandPart>().Torque = row.torque;
                               return maker.Finish();
                           }});
    return entries;
}

}  // namespace orvanta
