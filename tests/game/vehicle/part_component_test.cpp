// The part component: creation, resizing with masses, volumes and texture coordinates, paint,
// the per-frame collider and highlight, the two add-ons, and the records made from parts.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "game/assembly/ConstructionHandler.h"
#include "game/control/RocketController.h"
#include "game/vehicle/BuildData.h"
#include "tests/game/vehicle/VehicleFixture.h"

namespace orvanta {
namespace {

using test::VehicleScene;

// Instantiates a catalogue entry by name, under the construction root unless a parent is given;
// tests about flying vehicles pass the craft's transform.
engine::GameObject& Make(VehicleScene& s, const char* name, engine::Transform* parent = nullptr) {
    return s.catalogue->Parts[static_cast<size_t>(s.catalogue->IndexOf(name))].Instantiate(
        parent ? parent : &s.construction.transform());
}

TEST(PartComponent, CreationTakesTheTemplateSizeAndShowsTheColliderInFlight) {
    VehicleScene s;
    engine::GameObject& tank = Make(s, "Tank");
    const Part& part = *tank.GetComponent<Part>();
    EXPECT_EQ(part.actualMass, part.Mass);
    EXPECT_EQ(part.Depth, part.Width) << "a depth of 0 follows the width";
    engine::GameObject& child0 = tank.transform().GetChild(0).gameObject();
    EXPECT_EQ(child0.transform().localScale(), engine::Vector3(1.0f, 1.0f, 1.0f));
    ASSERT_NE(child0.GetComponent<engine::MeshFilter>(), nullptr) << "outside the assembly building";
    // Equal vertex counts show that the visible mesh is taken from the collider's own vertices.
    EXPECT_EQ(child0.GetComponent<engine::MeshFilter>()->sharedMesh()->vertexCount(),
              static_cast<int>(child0.GetComponent<engine::MeshCollider>()->vertices().size()));
    EXPECT_NE(child0.GetComponent<engine::MeshRenderer>(), nullptr);

    // Set between the two tanks because the choice is made at creation: a part made while the flag
    // is on gets no renderer on its collider child.
    CallScene::VABMode = true;
    engine::GameObject& inAssembly = Make(s, "Tank");
    EXPECT_EQ(inAssembly.transform().GetChild(0).gameObject().GetComponent<engine::MeshRenderer>(), nullptr);
}

TEST(PartComponent, DepthZeroBecomesTheWidthAtCreation) {
    VehicleScene s;
    engine::GameObject& object = s.world.CreateGameObject("Plain");
    // Width and Depth have to be in place before activation, which is when the depth is settled. A
    // width of 2 also rules out a fixed depth of 1.
    object.SetActive(false);
    Part& part = object.AddComponent<Part>();
    part.Width = 2.0f;
    part.Depth = 0.0f;
    object.SetActive(true);
    EXPECT_EQ(part.Depth, 2.0f);
}

// Mass and volume both scale with the sizes in force after the call: actual mass is Mass times
// width, height and depth, and volume is their product times 2 pi. For the kept height, 100 * 2 *
// 1 * 4 gives 800, and 2 * 1 * 4 * 2 pi gives 16 pi.
TEST(PartComponent, AdaptObjectMassesAndVolumes) {
    struct Case {
        const char* what;
        // The flags run width, depth, height, while the vectors below run width, height, depth.
        bool w, d, h;
        float mass;
        engine::Vector3 size;      // asked for (width, height, depth)
        engine::Vector3 expected;  // width, height, depth afterwards
        float actualMass, actualVolume;
    };
    const float pi = 3.1415927f;
    // Where a dimension is kept, the size asked for differs from the template's 1 (3, 5 and 9), so
    // a call that ignored the flag would show.
    const std::vector<Case> cases = {
        {"all sizes", true, true, true, 100.0f, {1, 2, 1}, {1, 2, 1}, 200.0f, 4.0f * pi},
        {"height kept", true, true, false, 100.0f, {2, 3, 4}, {2, 1, 4}, 800.0f, 4.0f * (2.0f * (1.0f * 2.0f * pi))},
        {"width kept", false, true, true, 10.0f, {5, 2, 3}, {1, 2, 3}, 60.0f, 3.0f * (1.0f * (2.0f * 2.0f * pi))},
        {"depth kept", true, false, true, 1.0f, {0.5f, 4, 9}, {0.5f, 4, 1}, 2.0f, 1.0f * (0.5f * (4.0f * 2.0f * pi))},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so the kept dimension starts from the template's size and not
        // from the previous case.
        VehicleScene s;
        Part& part = *Make(s, "Tank").GetComponent<Part>();
        part.WScale = c.w;
        part.DScale = c.d;
        part.HScale = c.h;
        // Replaces the template's mass after creation, so the result also shows that resizing
        // starts from Mass and not from the actual mass set at creation.
        part.Mass = c.mass;
        part.AdaptObject(c.size.x, c.size.y, c.size.z);
        EXPECT_EQ(engine::Vector3(part.Width, part.Height, part.Depth), c.expected) << c.what;
        EXPECT_FLOAT_EQ(part.actualMass, c.actualMass) << c.what;
        EXPECT_FLOAT_EQ(part.actualVolume, c.actualVolume) << c.what;
        const engine::Vector3 collider = part.transform().GetChild(0).localScale();
        EXPECT_EQ(collider, c.expected) << c.what << ": the collider follows the size";
        EXPECT_EQ(part.AdaptMesh->transform().localScale(), c.expected) << c.what << ": so does the model";
    }
}

TEST(PartComponent, ResizingStretchesTheTextureAlongTheHeight) {
    VehicleScene s;
    Part& part = *Make(s, "Tank").GetComponent<Part>();
    // Height over width is 1.5 / 0.5 = 3, the value expected at the top of the sides.
    part.AdaptObject(0.5f, 1.5f, 0.5f);
    const engine::Mesh& mesh = *part.AdaptMesh->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
    const auto originalMesh = engine::MeshBuilders::Cylinder(1.0f, 2.0f, 8);
    const engine::Mesh& original = *originalMesh;
    ASSERT_EQ(mesh.uv().size(), original.uv().size());
    int sides = 0;
    for (size_t i = 0; i < mesh.uv().size(); ++i) {
        const engine::Vector2 before = original.uv()[i];
        const engine::Vector2 after = mesh.uv()[i];
        // Sorts the vertices by normal: nearly horizontal normals belong to the side wall, the
        // others to the caps. Position would not do, because wall and cap meet at the same height.
        if (std::fabs(mesh.normals()[i].y) < 0.1f) {
            ++sides;
            EXPECT_EQ(after.x, before.x);
            EXPECT_FLOAT_EQ(after.y, before.y < 0.01f ? 0.0f : 3.0f) << "v runs to Height / Width at the top";
        } else {
            EXPECT_EQ(after, before) << "caps keep their coordinates";
        }
    }
    // Without this the test would pass even if no vertex had been taken for a side.
    EXPECT_GT(sides, 0);
    // Follows the fixture's child order in the template: child 1 is the model and its child 0 the
    // shape. Instances must not write to the mesh held there, or each later tank would start with
    // stretched coordinates.
    const engine::Mesh& shared = *s.catalogue->Parts[1].instance().transform().GetChild(1).GetChild(0)
                                      .gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
    EXPECT_EQ(shared.uv(), original.uv()) << "the template's mesh is not changed";

    // With the height fixed, the caps stretch instead. The 9 asked for is ignored, and depth over
    // width is 2 / 0.5 = 4.
    part.HScale = false;
    part.AdaptObject(0.5f, 9.0f, 2.0f);
    const engine::Mesh& capped = *part.AdaptMesh->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh();
    for (size_t i = 0; i < capped.uv().size(); ++i)
        if (std::fabs(capped.normals()[i].y) > 0.9f) {
            EXPECT_FLOAT_EQ(capped.uv()[i].y, original.uv()[i].y < 0.01f ? 0.0f : 4.0f) << "caps run to Depth / Width";
        }
}

TEST(PartComponent, FairingHalvesFollowTheSizeMirrored) {
    VehicleScene s;
    Part& part = *Make(s, "Fairing").GetComponent<Part>();
    part.AdaptObject(1.5f, 3.0f, 2.0f);
    const engine::Transform& halves = part.transform().GetChild(1);
    EXPECT_EQ(halves.GetChild(0).localScale(), engine::Vector3(1.5f, 3.0f, 2.0f));
    // The same size with the depth negated, which mirrors the second half across its local z = 0
    // plane.
    EXPECT_EQ(halves.GetChild(1).localScale(), engine::Vector3(1.5f, 3.0f, -2.0f));
    // 1.5 * 3 * 2 is 9, times the template's mass of 50 gives 450.
    EXPECT_FLOAT_EQ(part.actualMass, 1.5f * 3.0f * 2.0f * 50.0f);
}

TEST(PartComponent, SetColor) {
    VehicleScene s;
    Part& tank = *Make(s, "Tank").GetComponent<Part>();
    tank.SetColor(1, s.catalogue->PaintTypes[1]);
    EXPECT_EQ(tank.TankPaint, 1);
    EXPECT_EQ(tank.TankColor->sharedMaterial(), s.catalogue->PaintTypes[1]);

    Part& probe = *Make(s, "Probe").GetComponent<Part>();
    probe.SetColor(1, s.catalogue->PaintTypes[1]);
    EXPECT_EQ(probe.TankPaint, 1) << "without a paint renderer only the index is kept";

    engine::GameObject& separatorObject = Make(s, "SideSeparator");
    auto& separator = *separatorObject.GetComponent<StageSeparator>();
    separator.StageTexture = &test::AddShape(s.world, separatorObject.transform(), engine::MeshBuilders::Cube());
    separator.StageMaterials = {engine::Material::Create("Lit"), engine::Material::Create("Lit")};
    // Passes paint 0 together with index 1 on purpose: a stage separator picks from its own
    // StageMaterials by index and does not use the material it is given.
    separatorObject.GetComponent<Part>()->SetColor(1, s.catalogue->PaintTypes[0]);
    EXPECT_EQ(separator.StageTexture->sharedMaterial(), separator.StageMaterials[1]) << "its own material number";
    separatorObject.GetComponent<Part>()->SetColor(7, s.catalogue->PaintTypes[0]);
    EXPECT_EQ(separator.StageTexture->sharedMaterial(), separator.StageMaterials[1]) << "no material 7: unchanged";
}

TEST(PartComponent, CustomPartDragFollowsTheState) {
    VehicleScene s;
    engine::GameObject& object = Make(s, "Probe");
    object.AddComponent<CustomPartDrag>();
    Part& part = *object.GetComponent<Part>();
    // State 2 goes back to 0.1, so the higher drag belongs to state 1 and not to each state above
    // 0. The return to state 1 shows that the value follows the state and is not set just once.
    const std::pair<int, float> cases[] = {{0, 0.1f}, {1, 0.5f}, {2, 0.1f}, {1, 0.5f}};
    for (const auto& [state, drag] : cases) {
        part.currentState = state;
        // The drag is written by the component's per-frame work, so a step has to pass before it
        // can be read.
        s.world.Step(0.02);
        EXPECT_EQ(part.DragCoefficient, drag) << "state " << state;
    }
}

TEST(PartComponent, CustomColliderPartsJoinThePartsLayerOutsideTheAssembly) {
    for (const bool assembly : {false, true}) {
        VehicleScene s;
        CallScene::VABMode = assembly;
        engine::GameObject& object = s.world.CreateGameObject("Leg");
        object.SetActive(false);
        engine::GameObject& foot = s.world.CreateGameObject("Foot", &object.transform());
        // The list is filled while the object is off, because the layer is assigned when the
        // object is switched on; the world takes no step before the check.
        object.AddComponent<CustomColliderParts>().colliderParts = {&foot};
        object.SetActive(true);
        EXPECT_EQ(foot.layer(), assembly ? 0 : kPartLayer);
    }
}

TEST(PartComponent, CollidersOffForTheFocusedVehicleInDockingControl) {
    VehicleScene s;
    engine::GameObject& own = s.world.CreateGameObject("Own", &s.spacecrafts.transform());
    engine::GameObject& other = s.world.CreateGameObject("Other", &s.spacecrafts.transform());
    auto* ownCollider = Make(s, "Probe", &own.transform()).transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
    auto* otherCollider = Make(s, "Probe", &other.transform()).transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>();
    // Both vehicles are alike apart from this pointer, so a difference between their colliders
    // comes from the focus alone.
    RocketManagement::RocketFocused = &own;
    struct Case {
        RocketController::ControlModes mode;
        bool own, other;
    };
    // RCS comes first so that the following modes also prove the colliders are switched on again,
    // not merely left on.
    for (const Case& c : {Case{RocketController::ControlModes::RCS, false, true},
                          Case{RocketController::ControlModes::Normal, true, true},
                          Case{RocketController::ControlModes::Driving, true, true}}) {
        RocketController::ControlMode = c.mode;
        s.world.Step(0.02);
        EXPECT_EQ(ownCollider->enabled(), c.own);
        EXPECT_EQ(otherCollider->enabled(), c.other);
    }
}

TEST(PartComponent, HighlightInTheAssembly) {
    struct Case {
        const char* what;
        bool main;
        bool moved;
        int32_t next;
        ConstructionHandler::ToolTypes tool;
        engine::Color expected;
    };
    using Tool = ConstructionHandler::ToolTypes;
    // A moved part ignores the loose colour: the last case is not in the main vehicle, yet turns
    // red and not yellow. Red needs both the build tool and something to place; with either
    // missing, the moved part is opaque white.
    const std::vector<Case> cases = {
        {"part of the main vehicle", true, false, -1, Tool::Build, {1, 1, 1, 0}},
        {"loose part", false, false, -1, Tool::Build, {1, 0.8f, 0, 0.5f}},
        {"moved, nothing to place", true, true, -1, Tool::Build, {1, 1, 1, 1}},
        {"moved with another tool", true, true, 0, Tool::Move, {1, 1, 1, 1}},
        {"moved by the build tool", false, true, 0, Tool::Build, {0.9098f, 0.0666f, 0.1372f, 0.7f}},
    };
    for (const Case& c : cases) {
        VehicleScene s;
        CallScene::VABMode = true;
        auto& editor = s.world.CreateGameObject("ConstructionHandler").AddComponent<ConstructionHandler>();
        engine::GameObject& object = Make(s, "Probe");
        Part& part = *object.GetComponent<Part>();
        part.IndividualHighlight = engine::Material::Create("Transparent");
        s.world.Step(0.02);  // the editor starts: nothing waiting, the main vehicle marked
        // These fields are set after the first step, since the editor's start would overwrite
        // them; the second step then computes the colour.
        editor.NextInstantiate = c.next;
        editor.Tool = c.tool;
        part.isPartOfMainRocket = c.main;
        // The layer of child 0, the collider object, is what marks a part as being moved.
        if (c.moved) object.transform().GetChild(0).gameObject().setLayer(kDraggedPartLayer);
        s.world.Step(0.02);
        EXPECT_EQ(part.IndividualHighlight->color(), c.expected) << c.what;
    }
}

// A node's links have one entry per pipe point, fixed when the node is made: an index the part
// does not have reads as "no link" and cannot be written.
TEST(PipeLinks, OneLinkPerPointAndNoIndexPastThem) {
    VehicleScene s;
    engine::GameObject& object = s.world.CreateGameObject("Node");
    auto& node = object.AddComponent<pipeManager>(std::vector<engine::Vector3>{{0.0f, 0.0f, 1.0f}},
                                                  std::vector<engine::Vector3>{{1.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f}});
    EXPECT_EQ(node.originPipeEnd_id.size(), 1u);
    EXPECT_EQ(node.originPipeEnd_pipemanager_id.size(), 1u);
    EXPECT_EQ(node.endPipeOrigin_id.size(), 2u);
    EXPECT_EQ(node.endPipeOrigin_pipemanager_id.size(), 2u);
    EXPECT_EQ(node.endPipeOrigin_id.ToList(), (std::vector<int32_t>{0, 0})) << "free from the start";

    PipeLinks& links = node.endPipeOrigin_id;
    EXPECT_TRUE(links.Set(1, 7));
    // 2 is the first index past the end, and 1 << 30 shows that a large index is refused and does
    // not make the list grow.
    for (const int32_t outside : {2, 3, -1, 1 << 30}) {
        EXPECT_FALSE(links.Set(outside, 9)) << outside;
        // 0 means both a free point and an index the node lacks, so Get cannot tell them apart;
        // the result of Set can.
        EXPECT_EQ(links.Get(outside), 0) << outside;
    }
    EXPECT_EQ(links.ToList(), (std::vector<int32_t>{0, 7})) << "refused writes change nothing";
    // A false result reports a length mismatch, not a refusal: the values that fit are stored all
    // the same.
    EXPECT_FALSE(links.Assign({4, 5, 6}));
    EXPECT_EQ(links.ToList(), (std::vector<int32_t>{4, 5})) << "a longer list is cut";
    EXPECT_FALSE(links.Assign({8}));
    EXPECT_EQ(links.ToList(), (std::vector<int32_t>{8, 0})) << "a shorter one is filled with 0";
    EXPECT_TRUE(links.Assign({1, 2}));
    // Clearing frees the links but keeps their number.
    links.Clear();
    EXPECT_EQ(links.ToList(), (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(pipeManager().endPipeOrigin_id.size(), 0u) << "a node without points has no links";
}

TEST(BuildData, RecordsOfParts) {
    VehicleScene s;
    engine::GameObject& probe = Make(s, "Probe");
    probe.GetComponent<Part>()->id = 1;
    probe.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
    // The angle has to come back as 270 and not as the equivalent -90. The check allows a small
    // tolerance where the position is compared exactly.
    probe.transform().setLocalEulerAngles({0.0f, 270.0f, 0.0f});
    const Parts alone = serializeDataFromPart(probe);
    EXPECT_EQ(alone.name, "Probe");
    EXPECT_EQ(alone.id, 1);
    EXPECT_TRUE(alone.id_connected.empty());
    EXPECT_EQ(alone.id_father, -1) << "a part alone has no father";
    EXPECT_EQ(alone.pos, engine::Vector3(0.0f, 2.0f, 0.0f));
    EXPECT_NEAR(alone.rot.y, 270.0f, 1e-3f);
    // The probe is neither resizable nor paintable and has no pipe node, so each optional list
    // stays empty.
    EXPECT_TRUE(alone.pctm.empty());
    EXPECT_TRUE(alone.piping.empty());
    EXPECT_TRUE(alone.fluid.empty());

    engine::GameObject& tank = Make(s, "Tank");
    Part& tankPart = *tank.GetComponent<Part>();
    tankPart.AdaptObject(0.5f, 2.0f, 0.5f);
    // Written straight to the field, without SetColor: the record takes the paint index from the
    // part and not from its material.
    tankPart.TankPaint = 1;
    tankPart.currentState = 1;
    auto& node = *tank.GetComponent<pipeManager>();
    node.fluidContent.volume = 0.25f;
    // Links only the first of the two end points, so the record has to keep the free second one as
    // 0. The matching pipe manager ids are not touched and stay 0 for both.
    ASSERT_TRUE(node.endPipeOrigin_id.Set(0, 3));
    const Parts tankRecord = serializeDataFromPart(tank);
    ASSERT_EQ(tankRecord.pctm.size(), 1u);
    EXPECT_EQ(tankRecord.pctm[0].Width, 0.5f);
    EXPECT_EQ(tankRecord.pctm[0].Height, 2.0f);
    EXPECT_EQ(tankRecord.pctm[0].PaintStyle, 1);
    EXPECT_EQ(tankRecord.state, 1);
    ASSERT_EQ(tankRecord.piping.size(), 1u);
    EXPECT_EQ(tankRecord.piping[0].endPipeOrigin_id, (std::vector<int32_t>{3, 0})) << "one link per end point";
    EXPECT_EQ(tankRecord.piping[0].endPipeOrigin_pipemanager_id, (std::vector<int32_t>{0, 0}));
    EXPECT_TRUE(tankRecord.piping[0].originPipeEnd_id.empty()) << "no origins";
    ASSERT_EQ(tankRecord.fluid.size(), 1u);
    EXPECT_EQ(tankRecord.fluid[0].volume, 0.25f);
    // Density was set by the template and volume by this test, so the record must read both from
    // the live node.
    EXPECT_EQ(tankRecord.fluid[0].density, test::kTankDensity);

    const Parts hub = serializeDataFromPart(Make(s, "Hub"));
    EXPECT_EQ(hub.piping.size(), 1u) << "a node that is not a tank: its links";
    EXPECT_TRUE(hub.fluid.empty()) << "and no content";
}

TEST(BuildData, SpacecraftAndAssemblyDesigns) {
    VehicleScene s;
    engine::GameObject& craft = s.world.CreateGameObject("Hopper", &s.spacecrafts.transform());
    // Child order becomes the order of the record's parts, which is why index 1 is the tank below.
    for (const char* name : {"Probe", "Tank", "Hub"}) Make(s, name, &craft.transform());
    auto design = VehicleToBuildData(craft);
    ASSERT_TRUE(design.has_value());
    EXPECT_EQ(design->name, "Hopper");
    // A craft's record carries no version, and IsOlderThan087 treats an empty version as old.
    EXPECT_EQ(design->version_number, "");
    ASSERT_EQ(design->Parts.size(), 3u);
    EXPECT_EQ(design->Parts[1].name, "Tank");
    // One foreign child makes the whole result empty instead of being skipped, so callers must
    // check the result before using it.
    s.world.CreateGameObject("Debris", &craft.transform());
    EXPECT_FALSE(VehicleToBuildData(craft).has_value()) << "a child that is not a part spoils the record";

    engine::GameObject& main = Make(s, "Probe");
    // Saving from the assembly filters by this flag, not by parentage: both parts hang under the
    // construction root, and only the marked one is written.
    main.GetComponent<Part>()->isPartOfMainRocket = true;
    Make(s, "Tank");  // loose
    const SavedRocket assembly = ConstructionToBuildData(s.construction, "Saved");
    ASSERT_EQ(assembly.Parts.size(), 1u) << "loose parts are not saved";
    EXPECT_EQ(assembly.Parts[0].name, "Probe");
}

}  // namespace
}  // namespace orvanta
