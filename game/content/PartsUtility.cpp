// Utility parts: reaction control, landing legs, wheels, the lamp, the radiator, the solar panel
// and the camera.
#include "engine/physics/WheelCollider.h"
#include "engine/render/Light.h"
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

// Picks the builder in the UtilityParts switch. Wheel and FreeWheel share BuildWheel, Radiator and
// SolarPanel share BuildPanel, each pair told apart by a bool. A new kind needs its own case
// there, or its part is finished without any shape from this file.
enum class Kind { Thrusters, LandingLeg, Wheel, FreeWheel, Lamp, Radiator, SolarPanel, Camera };

struct UtilityRow {
    PartSheet sheet;
    Kind kind;
    // Kinds without an entry in this list carry 0, and their builders do not read it.
    float value;  // thrusters: N; wheels: motor torque N*m; lamp: light range m
};

// clang-format off
const UtilityRow kUtility[] = {
    // name, display name, description,
    //   category, basic, W, H, D (m), dry mass kg, max temperature K, resistance
    {{"RCS", "RCS Thruster Block",
      "Four small thrusters fed with N2H4 from anywhere on the vehicle. Slides it gently for docking.",
      kCategoryUtility, false, 0.15f, 0.15f, 0.15f, 25.0f, 1500.0f, 0.6f},
     Kind::Thrusters, 800.0f},
    {{"Landing Leg", "Landing Leg",
      "A sprung leg that folds against the hull and swings out for touchdown. Survives hard landings.",
      kCategoryUtility, false, 0.2f, 0.9f, 0.2f, 90.0f, 1200.0f, 2.0f},
     Kind::LandingLeg, 0.0f},
    {{"Wheel", "Rover Wheel",
      "A driven, steerable wheel. Tap the cockpit or the camera and drive away.",
      kCategoryUtility, false, 0.35f, 0.35f, 0.15f, 60.0f, 900.0f, 1.5f},
     Kind::Wheel, 300.0f},
    {{"Free Wheel", "Free Wheel",
      "A wheel that rolls freely: landing gear for planes and trailers.",
      kCategoryUtility, false, 0.3f, 0.3f, 0.12f, 35.0f, 900.0f, 1.5f},
     Kind::FreeWheel, 0.0f},
    {{"Lamp", "Lamp",
      "A floodlight for the night side. Tap it to switch it on and off.",
      kCategoryUtility, false, 0.15f, 0.1f, 0.0f, 8.0f, 800.0f, 0.4f},
     Kind::Lamp, 25.0f},
    {{"Radiator", "Radiator Panel",
      "A heat-resistant panel that sheds heat. Almost nothing burns it.",
      kCategoryUtility, false, 0.05f, 0.6f, 0.4f, 50.0f, 2600.0f, 0.5f},
     Kind::Radiator, 0.0f},
    {{"Solar Panel", "Solar Panel",
      "A folding panel of solar cells. Opens with a tap; fragile in the air.",
      kCategoryUtility, false, 0.05f, 0.5f, 0.35f, 35.0f, 700.0f, 0.3f},
     Kind::SolarPanel, 0.0f},
    {{"Camera", "Camera",
      "A small camera. Tap it in flight to drive from its point of view.",
      kCategoryUtility, false, 0.15f, 0.12f, 0.0f, 10.0f, 900.0f, 0.5f},
     Kind::Camera, 0.0f},
};
// clang-format on

void BuildThrusters(PartMaker& maker, const UtilityRow& row, const PartMaterials& m) {
    // The width alone sizes the block, its nozzles and the plume positions, so height and depth in
    // the row must equal it for the sheet to match the shape.
    const float w = row.sheet.width;
    maker.Collider(Prism(4, 1.0f, 2.0f));
    maker.Shape("Block", Cube({2.0f * w, 2.0f * w, 2.0f * w}), m.metal);
    auto& rcs = maker.root().AddComponent<RCS>();
    rcs.Thrust = row.value;
    // Gas1 and Gas2 fire along the block's -z and +z, Gas3 and Gas4 along -x and +x.
    const struct {
        // The centre of a face, and the turn that points local +z out of that face: a yaw of 270
        // degrees takes +z to -x, which is what Gas3 needs.
        engine::Vector3 at;
        engine::Vector3 euler;
    } plumes[] = {{{0, 0, -w}, {0, 180, 0}}, {{0, 0, w}, {0, 0, 0}}, {{-w, 0, 0}, {0, 270, 0}}, {{w, 0, 0}, {0, 90, 0}}};
    // Same order as the plumes table, since one index walks both; reordering one alone would
    // attach a plume to the wrong direction.
    engine::Ref<engine::Transform>* slots[] = {&rcs.Gas1, &rcs.Gas2, &rcs.Gas3, &rcs.Gas4};
    for (int i = 0; i < 4; ++i) {
        // A small nozzle on each face, and its plume, shown while it fires.
        maker.Shape("Nozzle", Cone(0.35f * w, 0.15f * w, 0.4f * w, 8), m.darkMetal, plumes[i].at * 1.1f,
                    engine::Quaternion::Euler(plumes[i].euler) * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
        // Placed first and turned next, so the cone added below inherits both and can be laid out
        // along plain +z.
        engine::GameObject& plume = maker.Empty("Gas" + std::to_string(i + 1), plumes[i].at, &maker.model());
        plume.transform().setLocalEulerAngles(plumes[i].euler);
        // The cone is 0.5 m long and moved out by half of that, so it begins at the block's face
        // instead of reaching back into it.
        maker.Shape("Plume", Cone(0.02f, 0.12f, 0.5f, 8), m.plume, {0.0f, 0.0f, 0.25f},
                    engine::Quaternion::Euler(90.0f, 0.0f, 0.0f), engine::Vector3::one(), &plume.transform());
        // Hidden from the start; the RCS component still holds its transform through the slot.
        plume.SetActive(false);
        *slots[i] = &plume.transform();
    }
}

// With h = 0.9 the pivot sits at y 0.72 and the foot 1.53 m below it, at -0.81. Swung out by 35
// degrees, the foot moves about 0.88 m to the side and rises to about -0.53.
void BuildLeg(PartMaker& maker, const UtilityRow& row, const PartMaterials& m) {
    const float h = row.sheet.height;
    maker.Collider(Prism(4, 1.0f, 2.0f));
    maker.Shape("Mount", Cube({0.3f, 0.3f, 0.2f}), m.darkMetal, {0.0f, 0.8f * h, 0.0f});
    // The strut swings about its top; folded it lies along the hull, extended it stands out 35 degrees.
    engine::GameObject& strut = maker.Empty("Strut", {0.0f, 0.8f * h, 0.0f}, &maker.model());
    // Lowered by half its length, so its top end lies on the pivot.
    maker.Shape("Tube", Cylinder(0.05f, 1.7f * h, 8), m.metal, {0.0f, -0.85f * h, 0.0f}, {}, engine::Vector3::one(),
                &strut.transform());
    // A child of the strut, at the tube's lower end, so pad and collider swing with it.
    engine::GameObject& foot = maker.Empty("Foot", {0.0f, -1.7f * h, 0.0f}, &strut.transform());
    foot.setLayer(0);  // joins the parts' layer in flight (CustomColliderParts)
    maker.Shape("Pad", Cylinder(0.16f, 0.05f, 12), m.darkMetal, {}, {}, engine::Vector3::one(), &foot.transform());
    // The strut moves while the part's main collider does not, so the foot needs a collider of its
    // own, as wide as the pad.
    auto& footCollider = foot.AddComponent<engine::SphereCollider>();
    footCollider.setRadius(0.16f);
    maker.States(2, false, true, true);
    auto& retract = maker.root().AddComponent<Retract>();
    // One object is moved, and each list below holds one entry for it.
    retract.retractObjects = {&strut.transform()};
    retract.changePosition = false;
    retract.changeScale = false;
    // The axis must lie across the tube: a turn about y would only spin it in place.
    retract.localEulerAnglesAxis = 2;
    retract.normalAngles = {0.0f};
    retract.extendAngles = {35.0f};
    // Position and scale changes are off, so these are neutral fillers and the angles alone make
    // the movement.
    retract.normalPos = retract.extendPos = {0.0f};
    retract.normalScales = retract.extendScales = {1.0f};
    maker.root().AddComponent<CustomColliderParts>().colliderParts = {&foot};
}

void BuildWheel(PartMaker& maker, const UtilityRow& row, const PartMaterials& m, bool driven) {
    // Width is the wheel's radius and depth half its thickness: 0.35 and 0.15 give a tyre 0.7 m
    // across and 0.3 m wide.
    const float r = row.sheet.width, thickness = row.sheet.depth;
    maker.Collider(Prism(8, 1.0f, 2.0f));
    // The wheel turns about its x axis.
    engine::GameObject& wheel = maker.Empty("Wheel", {}, &maker.model());
    maker.Shape("Tyre", Cylinder(r, 2.0f * thickness, 24), m.rubber, {}, engine::Quaternion::Euler(0.0f, 0.0f, 90.0f),
                engine::Vector3::one(), &wheel.transform());
    // A tenth wider than the tyre, so the hub shows on both sides instead of being buried in it.
    maker.Shape("Hub", Cylinder(0.5f * r, 2.2f * thickness, 12), m.metal, {}, engine::Quaternion::Euler(0.0f, 0.0f, 90.0f),
                engine::Vector3::one(), &wheel.transform());
    if (driven) {
        // Child 0 is the part's collider object, not the visible wheel, which hangs under the
        // model.
        auto& physics = maker.root().transform().GetChild(0).gameObject().AddComponent<engine::WheelCollider>();
        // Child 0 is scaled by the wheel's size, so one of its units is the wheel's radius.
        physics.setRadius(1.0f);
        physics.setSuspensionDistance(0.6f);
        auto& behaviour = maker.root().AddComponent<Wheel>();
        behaviour.Torque = row.value;
        // Both fields take the pivot object rather than a mesh, so tyre and hub turn together.
        behaviour.visualWheel = &wheel.transform();
        behaviour.wheelMesh = &wheel.transform();
    } else {
        // The free wheel gets no WheelCollider and no torque, only the pivot to turn.
        maker.root().AddComponent<StaticWheel>().wheelMesh = &wheel.transform();
    }
}

void BuildLamp(PartMaker& maker, const UtilityRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    maker.Collider(Prism(8, 1.0f, 2.0f));
    maker.Shape("Housing", Cylinder(w, 2.0f * h, 16), m.darkMetal);
    maker.Shape("Glass", Cylinder(0.8f * w, 0.2f * h, 16), m.lampGlass, {0.0f, h, 0.0f});
    // The glass spans 0.9 h to 1.1 h, so at 1.2 h the light sits just outside it: 0.12 m up for h
    // = 0.1.
    engine::GameObject& bulb = maker.Empty("Light", {0.0f, 1.2f * h, 0.0f}, &maker.model());
    auto& light = bulb.AddComponent<engine::Light>(engine::LightType::Point);
    light.range = row.value;
    light.intensity = 1.5f;
    light.color = {1.0f, 0.95f, 0.8f, 1.0f};
    // The lamp starts dark; the Lamp component below receives this light to switch.
    light.setEnabled(false);
    maker.States(2, false, true, true);
    auto& lamp = maker.root().AddComponent<Lamp>();
    lamp.lampLight = &light;
}

// Base and upper part meet at -0.7 h and together fill the height from -h to h. For the radiator
// (h = 0.6) the base runs from -0.6 to -0.42 and the fins from there to 0.6.
void BuildPanel(PartMaker& maker, const UtilityRow& row, const PartMaterials& m, bool solar) {
    const PartSheet& s = row.sheet;
    maker.Collider(Prism(4, 1.0f, 2.0f));
    maker.Shape("Base", Cube({2.0f * s.width, 0.3f * s.height, 2.0f * s.depth}), m.darkMetal,
                {0.0f, -0.85f * s.height, 0.0f});
    maker.part().fixedConnectRotation = true;
    if (!solar) {
        maker.Shape("Fins", Cube({2.0f * s.width, 1.7f * s.height, 2.0f * s.depth}), m.metal, {0.0f, 0.15f * s.height, 0.0f});
        // The radiator has no moving parts, so it leaves before the states and the Retract are
        // added.
        return;
    }
    // The cells fold down flat against the base and stand up when opened.
    engine::GameObject& hinge = maker.Empty("Hinge", {0.0f, -0.7f * s.height, 0.0f}, &maker.model());
    // Raised by half its height so that its lower edge lies on the hinge; centred there, it would
    // swing through the base.
    maker.Shape("Cells", Cube({1.2f * s.width, 1.7f * s.height, 2.0f * s.depth}), m.solarCell, {0.0f, 0.85f * s.height, 0.0f},
                {}, engine::Vector3::one(), &hinge.transform());
    maker.States(2, false, true, true);
    auto& retract = maker.root().AddComponent<Retract>();
    retract.retractObjects = {&hinge.transform()};
    retract.changePosition = false;
    retract.changeScale = false;
    retract.localEulerAnglesAxis = 2;
    // Unlike the leg, the pose built here is the extended one, at angle 0. Folded, the cells lean
    // 80 degrees from upright, and with h = 0.5 their 0.85 m reach only about 0.15 m above the
    // hinge.
    retract.normalAngles = {80.0f};
    retract.extendAngles = {0.0f};
    retract.normalPos = retract.extendPos = {0.0f};
    retract.normalScales = retract.extendScales = {1.0f};
}

// The row's depth is 0, so the body's depth comes from the width: 1.4 w, or 0.21 m.
void BuildCamera(PartMaker& maker, const UtilityRow& row, const PartMaterials& m) {
    const float w = row.sheet.width, h = row.sheet.height;
    maker.Collider(Prism(4, 1.0f, 2.0f));
    maker.Shape("Body", Cube({2.0f * w, 2.0f * h, 1.4f * w}), m.darkMetal);
    // The lens looks along -z. It spans 0.65 w to 0.95 w in front of the centre while the body
    // ends at 0.7 w, so it is slightly sunk in and leaves no gap.
    maker.Shape("Lens", Cylinder(0.4f * w, 0.3f * w, 12), m.glass, {0.0f, 0.0f, -0.8f * w},
                engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
}

}  // namespace

// Builds no part itself: each entry pairs a sheet with a function that makes one part per call.
// The row and the materials are captured by value, so an entry does not depend on the caller's
// argument staying alive.
std::vector<CatalogueEntry> UtilityParts(const PartMaterials& materials) {
    std::vector<CatalogueEntry> entries;
    for (const UtilityRow& row : kUtility)
        entries.push_back({row.sheet, [row, materials](engine::World& world, engine::Transform* parent) -> engine::GameObject& {
                               PartMaker maker(world, parent, row.sheet);
                               switch (row.kind) {
                                   case Kind::Thrusters: BuildThrusters(maker, row, materials); break;
                                   case Kind::LandingLeg: BuildLeg(maker, row, materials); break;
                                   case Kind::Wheel: BuildWheel(maker, row, materials, true); break;
                                   case Kind::FreeWheel: BuildWheel(maker, row, materials, false); break;
                                   case Kind::Lamp: BuildLamp(maker, row, materials); break;
                                   case Kind::Radiator: BuildPanel(maker, row, materials, false); break;
                                   case Kind::SolarPanel: BuildPanel(maker, row, materials, true); break;
                                   case Kind::Camera: BuildCamera(maker, row, materials); break;
                               }
                               // Comes last, once the chosen builder has added its shapes and
                               // components.
                               return maker.Finish();
                           }});
    return entries;
}

}  // namespace orvanta
