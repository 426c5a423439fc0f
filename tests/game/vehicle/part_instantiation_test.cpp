// Building part objects from design records: in the assembly building, in flight, whole world
// spacecraft from their design copies, the re-linked pipes, and the split into sections.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/physics/Rigidbody.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "game/flight/RocketManagement.h"
#include "game/orbits/CelestialBody.h"
#include "game/vehicle/AssemblyBuilder.h"
#include "game/vehicle/BuildData.h"
#include "game/vehicle/Utility.h"
#include "game/vehicle/VehicleLinks.h"
#include "game/world/SpaceCraftRecord.h"
#include "game/world/SpacecraftBuilder.h"
#include "tests/game/vehicle/VehicleFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

using test::Record;
using test::VehicleScene;
using Ids = std::vector<int32_t>;


// A tank record holding `volume` m^3, resized to 0.5 x 1 x 0.5: a capacity of 2 pi W H D = pi / 2 m^3.
Parts TankRecord(int32_t id, float volume) {
    Parts record = Record("Tank", id);
    // Width, height, depth and paint. A depth of 0 means the same as the width, which is how 0.5 x
    // 1 comes out as 0.5 x 1 x 0.5.
    record.pctm.push_back({0.5f, 1.0f, 0.0f, 1});
    record.piping.push_back({{}, {}, {}, {0, 0}, {}, {0, 0}});  // the tank's two end points, free
    // The mass is 0, so the volume at the end is what counts. A record with a mass there is
    // treated as an old file, as the flight cases below show.
    record.fluid.push_back({"C", 0.0f, test::kTankDensity, volume});
    return record;
}

constexpr float kTankCapacity = 3.1415927f * 0.5f;
constexpr float kHalfTankCapacity = kTankCapacity / 2.0f;

// The record's id decides: if no part has it, one is made under the construction object, otherwise
// the same object is updated in place. Identity, links, father, state and position come from the
// record, while the type is the index of the name in the catalogue, 2 for the hub.
TEST(AssemblyBuilding, UpdateOrCreatePartMakesOrUpdatesByIdentifier) {
    VehicleScene s;
    CallScene::VABMode = true;
    const auto highlight = engine::Material::Create("Transparent", engine::Color::green());
    const AssemblyBuilder builder(*s.catalogue, highlight);
    Parts record = Record("Hub", 4, {2, 3}, {1.0f, 2.0f, 3.0f});
    record.id_father = 2;
    record.rot = {0.0f, 90.0f, 0.0f};
    record.state = 1;
    engine::GameObject* made = builder.UpdateOrCreatePart(record);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->transform().parent(), &s.construction.transform());
    EXPECT_EQ(made->name(), "Hub");
    EXPECT_EQ(made->layer(), kPartLayer);
    EXPECT_EQ(made->transform().localPosition(), engine::Vector3(1.0f, 2.0f, 3.0f));
    const Part& part = *made->GetComponent<Part>();
    EXPECT_EQ(part.id, 4);
    EXPECT_EQ(part.id_connected, (Ids{2, 3}));
    EXPECT_EQ(part.id_father, 2);
    EXPECT_EQ(part.type, 2);
    EXPECT_EQ(part.currentState, 1);
    ASSERT_NE(part.IndividualHighlight, nullptr);
    EXPECT_NE(part.IndividualHighlight, highlight) << "each part gets its own copy";
    EXPECT_EQ(part.IndividualHighlight->color(), engine::Color::green());
    const engine::GameObject& child0 = made->transform().GetChild(0).gameObject();
    ASSERT_NE(child0.GetComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_EQ(child0.GetComponent<engine::MeshRenderer>()->sharedMaterial(), part.IndividualHighlight);
    // The hub has one pipe origin. The record brings no links, so its single entry is 0, which
    // stands for no pipe.
    const auto& node = *made->GetComponent<pipeManager>();
    EXPECT_EQ(node.pipeConstructor.size(), 1u) << "one pipe renderer per origin";
    EXPECT_EQ(node.originPipeEnd_id.ToList(), Ids{0});

    // The second call uses the same id with another position and other links. The new list
    // replaces the old one instead of being merged with it, {2, 3} becoming {9}, and references
    // taken from the first call stay usable because the object is the same.
    record.pos = {5.0f, 0.0f, 0.0f};
    record.id_connected = {9};
    EXPECT_EQ(builder.UpdateOrCreatePart(record), made) << "an existing id is updated in place";
    EXPECT_EQ(s.construction.transform().childCount(), 1);
    EXPECT_EQ(made->transform().localPosition(), engine::Vector3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(made->GetComponent<Part>()->id_connected, Ids{9});
    EXPECT_EQ(node.pipeConstructor.size(), 1u) << "a second start-up makes no second pipe";
    EXPECT_EQ(made->transform().GetChild(2).childCount(), 1);

    // A name that is not in the catalogue still yields a part, so a design with an unknown part
    // can be opened. It is built from entry 0, which is why it has type 0 and a CommandPart, but
    // it keeps its own name.
    engine::GameObject* unknown = builder.UpdateOrCreatePart(Record("Warp Drive", 7));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->name(), "Warp Drive") << "the record's name is kept";
    EXPECT_EQ(unknown->GetComponent<Part>()->type, 0);
    EXPECT_NE(unknown->GetComponent<CommandPart>(), nullptr) << "built as catalogue entry 0";
}

// The record holds half a load, about 0.785 of 1.571 m^3, and the assembly building fills the tank
// regardless. The dry mass is 0.5 x 1 x 0.5 x 100 = 25, to which the full load is added. The
// builder also works without a highlight material.
TEST(AssemblyBuilding, TanksAreFullWhateverTheRecordHolds) {
    VehicleScene s;
    CallScene::VABMode = true;
    const AssemblyBuilder builder(*s.catalogue, nullptr);
    engine::GameObject* tank = builder.UpdateOrCreatePart(TankRecord(1, kHalfTankCapacity));
    ASSERT_NE(tank, nullptr);
    const Part& part = *tank->GetComponent<Part>();
    const auto& node = *tank->GetComponent<pipeManager>();
    EXPECT_FLOAT_EQ(part.actualVolume, kTankCapacity);
    EXPECT_FLOAT_EQ(node.fluidContent.volume, part.actualVolume);
    EXPECT_FLOAT_EQ(part.actualMass, 0.5f * 1.0f * 0.5f * 100.0f + part.actualVolume * test::kTankDensity)
        << "dry mass at its size plus a full load";
    EXPECT_EQ(part.TankPaint, 1);
    EXPECT_EQ(part.TankColor->sharedMaterial(), s.catalogue->PaintTypes[1]);
}

// A pipe is described twice: the hub's origin names part 2 and its end point 0, and that end point
// names the part and origin it comes from. With 1 both descriptions match; with 5 the tank claims
// another origin, and the pipe must not be drawn.
TEST(AssemblyBuilding, ConnectPipesOnlyWhereBothSidesAgree) {
    for (const bool agree : {true, false}) {
        VehicleScene s;
        CallScene::VABMode = true;
        const AssemblyBuilder builder(*s.catalogue, nullptr);
        Parts hub = Record("Hub", 1, {}, {0.0f, 0.0f, 0.0f});
        hub.piping.push_back({{}, {}, {2}, {}, {0}, {}});
        Parts tank = TankRecord(2, 0.0f);
        tank.pos = {3.0f, 0.0f, 0.0f};
        tank.piping[0].endPipeOrigin_id = {agree ? 1 : 5, 0};
        tank.piping[0].endPipeOrigin_pipemanager_id = {0, 0};
        builder.UpdateOrCreatePart(hub);
        builder.UpdateOrCreatePart(tank);
        // Runs after both parts exist, because each side of a link refers to the other by id.
        connectPipes();
        const Pipe& pipe = *Utility::idFind(1)->GetComponent<pipeManager>()->pipeConstructor[0];
        if (agree) {
            // The hub stands unturned at the origin, so its frame equals the world's. The 3 is the
            // tank's position, and the -1 is the offset of the end point within the tank.
            EXPECT_EQ(pipe.PointB, engine::Vector3(3.0f, 0.0f, -1.0f)) << "the tank's end point in the hub's frame";
            ASSERT_NE(pipe.pipeMeshFilter->sharedMesh(), nullptr);
            // A drawn pipe is a tube with one ring of vertices at each end, hence twice the number
            // of face vertices.
            EXPECT_EQ(pipe.pipeMeshFilter->sharedMesh()->vertexCount(), 2 * pipe.pipeFaceVertices);
        } else {
            EXPECT_EQ(pipe.PointB, engine::Vector3::zero()) << "a pipe the other side does not know stays undrawn";
        }
    }
}

// ConnectPoints takes the distance between the two points, 2 m here, and writes the resulting mass
// and capacity to the part that owns the pipe, in addition to building the mesh.
TEST(AssemblyBuilding, PipeLengthSetsThePipePartsMassAndCapacity) {
    VehicleScene s;
    engine::GameObject& hub = s.catalogue->Parts[2].Instantiate(&s.construction.transform());
    auto& node = *hub.GetComponent<pipeManager>();
    // The hub comes straight from the catalogue and not through a builder, so the pipe list is set
    // up by hand before its first entry is read.
    node.StartPipe();
    Pipe& pipe = *node.pipeConstructor[0];
    hub.GetComponent<Part>()->Mass = 10.0f;
    pipe.PointA = {0.0f, 0.0f, 0.0f};
    pipe.PointB = {0.0f, 2.0f, 0.0f};
    pipe.ConnectPoints();
    EXPECT_FLOAT_EQ(hub.GetComponent<Part>()->actualMass, 3.0f);
    EXPECT_NEAR(hub.GetComponent<Part>()->actualVolume, 0.1414f, 1e-4f);
    // Each side of the tube is a quad of two triangles, which is 6 indices per face vertex. The
    // ends stay open, since caps would add more.
    EXPECT_EQ(pipe.pipeMeshFilter->sharedMesh()->triangles().size(), static_cast<size_t>(6 * pipe.pipeFaceVertices));
    pipe.DeletePipe();
    EXPECT_EQ(pipe.pipeMeshFilter->sharedMesh(), nullptr);
}

// In flight the record decides the content, after it has been put into a usable form: a mass from
// an old file becomes a volume, and a negative volume or a density of zero is replaced. Filling on
// request overrides the recorded volume with the capacity.
TEST(Flight, TanksHoldWhatTheRecordHolds) {
    struct Case {
        const char* what;
        FluidContent fluid;
        bool fill;
        float volume, density, mass;
    };
    // The old file holds a mass of 500 and a density of 750. The conversion uses 1000 for both the
    // volume and the new density, giving 500 / 1000 = 0.5 m^3, and then clears the mass so that it
    // is not counted a second time. A negative volume becomes 0 but keeps its density of 900.
    const std::vector<Case> cases = {
        {"half full", {"C", 0.0f, test::kTankDensity, kHalfTankCapacity}, false, kHalfTankCapacity, test::kTankDensity, 0.0f},
        {"filled on request", {"C", 0.0f, test::kTankDensity, kHalfTankCapacity}, true, kTankCapacity,
         test::kTankDensity, 0.0f},
        {"old file with a mass", {"C", 500.0f, 750.0f, 0.0f}, false, 0.5f, 1000.0f, 0.0f},
        {"negative volume", {"C", 0.0f, 900.0f, -3.0f}, false, 0.0f, 900.0f, 0.0f},
        {"density zero", {"C", 0.0f, 0.0f, 1.0f}, false, 1.0f, 1000.0f, 0.0f},
    };
    for (const Case& c : cases) {
        VehicleScene s;
        engine::GameObject& root = s.world.CreateGameObject("Craft", &s.spacecrafts.transform());
        Parts record = TankRecord(1, 0.0f);
        record.fluid[0] = c.fluid;
        engine::GameObject* tank = SpacecraftBuilder::InstantiatePart(record, root, c.fill);
        ASSERT_NE(tank, nullptr);
        const FluidContent& content = tank->GetComponent<pipeManager>()->fluidContent;
        EXPECT_FLOAT_EQ(content.volume, c.volume) << c.what;
        EXPECT_FLOAT_EQ(content.density, c.density) << c.what;
        EXPECT_EQ(content.mass, c.mass) << c.what << ": the old mass is not kept once it is a volume";
        const Part& part = *tank->GetComponent<Part>();
        // The dry mass is 25 for this size in all the cases, so the old file ends at 25 + 0.5 x
        // 1000 = 525, its recorded mass intact.
        EXPECT_FLOAT_EQ(part.actualMass, 25.0f + content.volume * content.density) << c.what;
    }
}

// Unlike the assembly building, flight does not take the father from the record: it says 1 and the
// part has -1. The links and the state are taken over, and with the state 2 restored the part no
// longer counts as never activated.
TEST(Flight, InstantiatePartSetsIdentityAndState) {
    VehicleScene s;
    engine::GameObject& root = s.world.CreateGameObject("Craft", &s.spacecrafts.transform());
    Parts record = Record("Probe", 3, {1, 2});
    record.id_father = 1;
    record.state = 2;
    engine::GameObject* probe = SpacecraftBuilder::InstantiatePart(record, root, false);
    ASSERT_NE(probe, nullptr);
    const Part& part = *probe->GetComponent<Part>();
    EXPECT_EQ(part.id, 3);
    EXPECT_EQ(part.id_connected, (Ids{1, 2}));
    EXPECT_EQ(part.id_father, -1) << "fathers are not restored in flight";
    EXPECT_EQ(part.displayName, "Probe shown");
    EXPECT_EQ(part.currentState, 2);
    EXPECT_FALSE(part.neverActivated);
    EXPECT_TRUE(probe->transform().GetChild(0).gameObject().GetComponent<engine::MeshCollider>()->convex());
}

// Builds one record in the assembly building or in flight (a fresh scene each time).
class Builders {
public:
    enum Where { kAssembly, kFlight };

    // The flag is set in the body, after the scene member has been constructed, so the value
    // chosen here is the one in force when Build runs.
    explicit Builders(Where where) : where_(where) { CallScene::VABMode = where == kAssembly; }

    // Takes whichever path the constructor chose, so one table of cases can run through both. The
    // check is an EXPECT because an ASSERT returns without a value and cannot be used in a
    // function that returns one. The part belongs to this object's scene and must not be used
    // after it is gone.
    engine::GameObject& Build(const Parts& record) {
        engine::GameObject* made = where_ == kAssembly ? AssemblyBuilder(*scene_.catalogue, nullptr).UpdateOrCreatePart(record)
                                                       : SpacecraftBuilder::InstantiatePart(record, craft_, false);
        EXPECT_NE(made, nullptr);
        return *made;
    }
    static const char* Name(Where where) { return where == kAssembly ? "assembly building" : "flight"; }

private:
    Where where_;
    VehicleScene scene_;
    // Declared after scene_, whose world it needs. It exists in both modes, but only the flight
    // path puts parts into it.
    engine::GameObject& craft_ = scene_.world.CreateGameObject("Craft", &scene_.spacecrafts.transform());
};

// A record's four link lists are fitted to the part's own pipe points, one entry per origin and
// one per end point: missing entries are 0 (no pipe), extra ones are dropped, and each misfit is
// reported with the part's id and both counts.
TEST(Records, PipeLinksAreFittedToThePartsPipePoints) {
    struct Case {
        const char* what;
        const char* name;  // "Hub": one origin, no end point; "Tank": two end points
        Piping piping;
        Piping expected;
        std::vector<std::string> reported;
    };
    // In the long case the hub has one origin and no end points: {4, 5, 6} is cut to {4}, {0, 1}
    // to {0} and {9} to nothing, which makes three reports. The fourth list is empty and fits, so
    // it is not reported. In the short case {3} is filled up to {3, 0}, and the empty list to {0,
    // 0}.
    const std::vector<Case> cases = {
        {"one entry per point", "Tank", {{}, {}, {}, {3, 0}, {}, {1, 0}}, {{}, {}, {}, {3, 0}, {}, {1, 0}}, {}},
        {"short lists", "Tank", {{}, {}, {}, {3}, {}, {}}, {{}, {}, {}, {3, 0}, {}, {0, 0}},
         {"\"endPipeOrigin_id\": 1 in the record, 2 end points on the part",
          "\"endPipeOrigin_pipemanager_id\": 0 in the record, 2 end points on the part"}},
        {"long lists", "Hub", {{}, {}, {4, 5, 6}, {9}, {0, 1}, {}}, {{}, {}, {4}, {}, {0}, {}},
         {"\"originPipeEnd_id\": 3 in the record, 1 origins on the part",
          "\"endPipeOrigin_id\": 1 in the record, 0 end points on the part",
          "\"originPipeEnd_pipemanager_id\": 2 in the record, 1 origins on the part"}},
        {"no lists", "Tank", {}, {{}, {}, {}, {0, 0}, {}, {0, 0}},
         {"\"endPipeOrigin_id\": 0 in the record, 2 end points on the part",
          "\"endPipeOrigin_pipemanager_id\": 0 in the record, 2 end points on the part"}},
    };
    // Both ways of building have to fit the lists alike, so each row runs in the assembly building
    // and in flight.
    for (const auto where : {Builders::kAssembly, Builders::kFlight})
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " in the " + Builders::Name(where);
            Builders builders(where);
            Parts record = Record(c.name, 3);
            record.piping = {c.piping};
            // Starts after the scene has been built, so the exact count below covers only what
            // building this one record reports.
            engine::test::LogCapture log;
            // Reads the links back by saving the part, which checks that the fitted lists are also
            // what a design written from it would contain.
            const Parts saved = serializeDataFromPart(builders.Build(record));
            ASSERT_EQ(saved.piping.size(), 1u) << what;
            const Piping& links = saved.piping[0];
            EXPECT_EQ(links.originPipeEnd_id, c.expected.originPipeEnd_id) << what;
            EXPECT_EQ(links.originPipeEnd_pipemanager_id, c.expected.originPipeEnd_pipemanager_id) << what;
            EXPECT_EQ(links.endPipeOrigin_id, c.expected.endPipeOrigin_id) << what;
            EXPECT_EQ(links.endPipeOrigin_pipemanager_id, c.expected.endPipeOrigin_pipemanager_id) << what;
            EXPECT_EQ(log.count("pipe links"), static_cast<int>(c.reported.size())) << what;
            for (const std::string& line : c.reported) {
                EXPECT_TRUE(log.contains(line)) << what << ": " << line;
                // Cuts the expected line at its first colon, which leaves the quoted list name,
                // and looks for it directly behind the part's id. A report with the right counts
                // but for another part would not pass.
                EXPECT_TRUE(log.contains("(id 3): pipe links " + line.substr(0, line.find(':')))) << what << ": " << line;
            }
        }
}

// A record whose size is refused, or that has none, leaves a resizable tank at its own size with
// the capacity and dry mass of that size; no tank holds more than its capacity, so the share of
// it that is filled is a number from 0 to 1.
TEST(Records, RefusedSizesLeaveTheTankWhole) {
    constexpr float kPi = 3.1415927f;
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::vector<PCustomize> pctm;
        float volume;           // m^3 in the record
        engine::Vector3 size;   // m, width, height and depth afterwards
        bool reported;          // a refused size or a clamped content
    };
    // A size is accepted or refused as a whole: with a height that is not a number, the good width
    // of 0.5 is dropped too and the tank stays 1 x 1 x 1. Its capacity is then 2 pi, about 6.283
    // m^3, so 100 is cut to that and 1 fits. At 0.5 x 1 x 0.5 the capacity is about 1.571, so 10
    // is cut and 1 still fits.
    const std::vector<Case> cases = {
        {"negative width", {{-1.0f, 1.0f, 0.0f, 0}}, 1.0f, {1.0f, 1.0f, 1.0f}, true},
        {"height not a number", {{0.5f, nan, 0.5f, 0}}, 1.0f, {1.0f, 1.0f, 1.0f}, true},
        {"no size in the record", {}, 1.0f, {1.0f, 1.0f, 1.0f}, false},
        {"refused size and more than fits", {{0.0f, 0.0f, 0.0f, 0}}, 100.0f, {1.0f, 1.0f, 1.0f}, true},
        {"a size and more than fits", {{0.5f, 1.0f, 0.0f, 0}}, 10.0f, {0.5f, 1.0f, 0.5f}, true},
        {"a size and what fits", {{0.5f, 1.0f, 0.0f, 0}}, 1.0f, {0.5f, 1.0f, 0.5f}, false},
    };
    for (const auto where : {Builders::kAssembly, Builders::kFlight})
        for (const Case& c : cases) {
            const std::string what = std::string(c.what) + " in the " + Builders::Name(where);
            Builders builders(where);
            Parts record = TankRecord(1, c.volume);
            // Replaces the size that TankRecord put in. An empty list means the record says
            // nothing about the size, which is not an error and is not reported.
            record.pctm = c.pctm;
            engine::test::LogCapture log;
            engine::GameObject& tank = builders.Build(record);
            const Part& part = *tank.GetComponent<Part>();
            const FluidContent& content = tank.GetComponent<pipeManager>()->fluidContent;
            EXPECT_EQ(engine::Vector3(part.Width, part.Height, part.Depth), c.size) << what;
            // Worked out from the expected size and not from the part, so a part whose capacity
            // does not match its size fails here.
            const float capacity = 2.0f * kPi * c.size.x * c.size.y * c.size.z;  // the cylinder's volume
            EXPECT_NEAR(part.actualVolume, capacity, 1e-5f) << what;
            // Full in the assembly building; in flight what the record holds, as much as fits.
            const float held = where == Builders::kAssembly ? capacity : std::min(c.volume, capacity);
            // The capacity is the divisor of the fill ratio below, so the case stops here if it is
            // not positive.
            ASSERT_GT(part.actualVolume, 0.0f) << what;
            EXPECT_NEAR(content.volume / part.actualVolume, held / capacity, 1e-5f) << what << ": the fill ratio";
            // The dry mass follows the size that was kept: 100 for 1 x 1 x 1 after a refusal, 25
            // for 0.5 x 1 x 0.5.
            EXPECT_NEAR(part.actualMass, 100.0f * c.size.x * c.size.y * c.size.z + held * test::kTankDensity, 1e-2f)
                << what << ": dry mass at the size plus the content";
            // Checked in flight only. The assembly building fills the tank whatever the record
            // holds, so the reported column, which includes clamped contents, does not apply
            // there.
            if (where == Builders::kFlight) {
                EXPECT_EQ(log.contains("(id 1)"), c.reported) << what;
            }
        }
}

// A flight scene with a data folder, a planet and a design copy on disk.
class WorldCopy : public ::testing::Test {
protected:
    // Points the data root at a temporary folder and creates the folder the design copies are
    // written to. The planet hangs under the universe object because loading a focused spacecraft
    // moves the universe. The recorded position is relative to the planet: 700000 from its centre,
    // 100000 above its radius of 600000.
    WorldCopy() {
        engine::Paths::SetDataRoot(dir.path());
        std::filesystem::create_directories(dir / "Worlds" / "DefaultWorld" / "SpaceCrafts");
        engine::GameObject& universe = scene.world.CreateGameObject("Orvanta_Universe");
        earth = &scene.world.CreateGameObject("Earth", &universe.transform());
        earth->setTag(kPlanetTag);
        auto& body = earth->AddComponent<CelestialBody>();
        body.M = 5.97e22f;
        body.Radius = body.OceanRadius = 600000.0;
        record.id = 12;
        record.launch_id = 3;
        record.build_name = "Hopper";
        record.reference_planet = "Earth";
        record.state = "Orbit";
        record.accomplishments = {"reach_space"};
        record.position = {0.0, 700000.0, 0.0};
        record.velocity = {2300.0, 0.0, 0.0};
        record.throttle = 40.0f;
    }

    // The stem is the file name without its ending, either the spacecraft's id or its build name.
    // A failed write ends only this helper, so the test goes on and then fails on its own checks.
    void WriteCopy(const std::string& stem, const SavedRocket& design) {
        ASSERT_TRUE(WriteDesign(dir / "Worlds" / "DefaultWorld" / "SpaceCrafts" / (stem + ".build"), design).ok());
    }
    // A probe and a side separator that list each other, the separator unturned at x = 1. The
    // version is the only thing that varies, and it decides whether loading turns the separator.
    static SavedRocket Design(const std::string& version) {
        SavedRocket design;
        design.name = "Hopper";
        design.version_number = version;
        Parts side = Record("SideSeparator", 2, {1}, {1.0f, 0.0f, 0.0f});
        design.Parts = {Record("Probe", 1, {2}), side};
        return design;
    }

    engine::test::TempDir dir;
    VehicleScene scene;
    engine::GameObject* earth = nullptr;
    SpaceCrafts record;
};

// A focused spacecraft is placed at the origin, where positions are most precise, and its
// surroundings are shifted to match: the recorded position of +700000 on y appears as the planet
// standing at -700000.
TEST_F(WorldCopy, FocusedSpacecraftIsBuiltAtTheOrigin) {
    WriteCopy("12", Design("1.0.0"));
    engine::GameObject* root = SpacecraftBuilder::LoadFullSpacecraft(record, true);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->name(), "Hopper");
    EXPECT_EQ(root->tag(), kSpaceCraftTag);
    EXPECT_EQ(root->transform().parent(), &scene.spacecrafts.transform());
    EXPECT_EQ(RocketManagement::NearestPlanet.get(), earth);
    EXPECT_EQ(root->transform().position(), engine::Vector3::zero());
    EXPECT_EQ(earth->transform().position(), engine::Vector3(0.0f, -700000.0f, 0.0f)) << "the universe moved instead";
    const PartGravity& body = *root->GetComponent<PartGravity>();
    EXPECT_EQ(body.id, 12);
    EXPECT_EQ(body.launch_id, 3);
    EXPECT_EQ(body.state, "Orbit");
    EXPECT_EQ(body.ThrottlePower, 40.0f);
    // The body holds its accomplishments through a pointer, so the list can be shared when a
    // spacecraft splits.
    EXPECT_EQ(*body.accomplishments, std::vector<std::string>{"reach_space"});
    EXPECT_EQ(body.OE.ReferencePlanet, "Earth");
    // The recorded position and velocity describe a closed orbit, for which the semi-major axis is
    // positive; an escape path would give a negative one.
    EXPECT_GT(body.OE.SemiMajorAxis, 0.0);
    ASSERT_NE(body.ReentryMaterial, nullptr);
    EXPECT_NE(body.ReentryMaterial, scene.manager.reentryMaterial) << "a copy of its own";
    EXPECT_EQ(body.parts.size(), 2u);
    EXPECT_EQ(body.mainPart.get(), &root->transform().GetChild(0)) << "the probe is the command part";
    ASSERT_NE(body.rb.get(), nullptr);
    // The body starts kinematic and without gravity, so the physics step does not move it by
    // itself.
    EXPECT_TRUE(body.rb->isKinematic());
    EXPECT_FALSE(body.rb->useGravity());
    EXPECT_EQ(body.rb->angularDrag(), 7.0f);
    EXPECT_EQ(scene.manager.idCounter, 1) << "the counter moved on";
    const engine::Transform& side = root->transform().GetChild(1);
    EXPECT_EQ(engine::Quaternion::Angle(side.localRotation(), engine::Quaternion::identity()), 0.0f)
        << "a current file keeps its side separators as they are";
}

// The flight camera's target (the first child of the first child of the first child of
// "Target") stands 1.6 spacecraft heights behind the focused spacecraft; others leave it alone.
TEST_F(WorldCopy, TheCameraTargetStandsBackByTheFocusedSpacecraftsHeight) {
    SavedRocket design = Design("1.0.0");
    // A probe of half-height 0.5 at y 0 over a tank of half-height 1 at y -1.5: 3 m from the top
    // of the one to the bottom of the other.
    Parts tank = TankRecord(3, 0.0f);
    // The tank reaches from -2.5 to -0.5 and the probe from -0.5 to 0.5, which makes 3 m in all.
    // The target therefore ends up at -1.6 x 3 = -4.8 on z.
    tank.pos = {0.0f, -1.5f, 0.0f};
    design.Parts = {Record("Probe", 1, {3}), tank};
    WriteCopy("12", design);
    engine::World& w = scene.world;
    engine::Transform& target = w.CreateGameObject("Target").transform();
    engine::Transform& arm = w.CreateGameObject("Arm", &target).transform();
    engine::Transform& boom = w.CreateGameObject("Boom", &arm).transform();
    engine::Transform& camera = w.CreateGameObject("Camera", &boom).transform();
    // A second child of the boom. The camera was created before it and so stays the first child,
    // the one that is moved.
    w.CreateGameObject("Other", &boom);
    struct Case {
        bool focused;
        engine::Vector3 expected;
    };
    const engine::Vector3 untouched{7.0f, 7.0f, 7.0f};
    for (const Case& c : {Case{true, {0.0f, 0.0f, -1.6f * 3.0f}}, Case{false, untouched}}) {
        RocketManagement::RocketFocused = nullptr;  // each case builds its own focus
        // Put back before each load, so the case without focus cannot pass or fail on the place
        // left by the focused one.
        camera.setLocalPosition(untouched);
        ASSERT_NE(SpacecraftBuilder::LoadFullSpacecraft(record, c.focused), nullptr);
        EXPECT_EQ(camera.localPosition(), c.expected) << (c.focused ? "focused" : "not focused");
    }
}

// A version before the change and an empty version both count as old, and their side separators
// are turned while loading. Both passes write the same 12.build, so the second replaces the copy
// of the first.
TEST_F(WorldCopy, OldFilesTurnTheirSideSeparators) {
    for (const char* version : {"0.8.6", ""}) {
        WriteCopy("12", Design(version));
        engine::GameObject* root = SpacecraftBuilder::LoadFullSpacecraft(record, false);
        ASSERT_NE(root, nullptr) << version;
        const engine::Transform& side = root->transform().GetChild(1);
        // The right-hand factor applies first: a quarter turn about up, then one about right.
        // Swapping the two gives a different orientation.
        const engine::Quaternion expected = engine::Quaternion::AngleAxis(90.0f, engine::Vector3::right()) *
                                            engine::Quaternion::AngleAxis(90.0f, engine::Vector3::up());
        EXPECT_LT(engine::Quaternion::Angle(side.localRotation(), expected), 0.01f) << version;
        EXPECT_LT(engine::Quaternion::Angle(root->transform().GetChild(0).localRotation(), engine::Quaternion::identity()),
                  0.01f)
            << "other parts are not turned";
        // Without focus the universe stays where it is and the spacecraft goes to the planet's
        // position plus its recorded offset, the reverse of the focused case.
        EXPECT_EQ(root->transform().position(), earth->transform().position() + engine::Vector3(0.0f, 700000.0f, 0.0f))
            << "a spacecraft that is not focused stands at its place around the planet";
    }
}

// The id is tried first, and the build name serves only when there is no 12.build.
TEST_F(WorldCopy, TheCopyIsFoundByNameWhenThereIsNoneById) {
    WriteCopy("Hopper", Design("1.0.0"));
    EXPECT_NE(SpacecraftBuilder::LoadFullSpacecraft(record, false), nullptr);
    // This name would lead out of the folder of copies, so it is not used as a file name, and the
    // path falls back to the one made from the id.
    record.build_name = "../Hopper";
    EXPECT_EQ(SpacecraftBuilder::DesignCopyPath(record).filename(), "12.build") << "no path from a world record";
}

TEST_F(WorldCopy, BadCopiesBuildNothing) {
    engine::test::LogCapture log;
    struct Case {
        const char* what;
        std::string text;
    };
    // The cases fail at different stages: finding the file, reading it, parsing it, reading a
    // version that needs three pieces, and building from an empty part list. The text of the first
    // case is not written.
    const std::vector<Case> cases = {
        {"no file", ""},
        {"empty file", "\n"},
        {"truncated", R"({"name": "Hopper", "version_number": "1.0.0", "Parts": [{"name": "Probe", "id")"},
        {"a version with two pieces", DesignToText(Design("0.9"))},
        {"no parts", DesignToText([] {
             SavedRocket d = Design("1.0.0");
             d.Parts.clear();
             return d;
         }())},
    };
    const auto path = dir / "Worlds" / "DefaultWorld" / "SpaceCrafts" / "12.build";
    for (const Case& c : cases) {
        // Removes the copy of the previous case, so that each case meets only its own file and the
        // first meets none.
        std::filesystem::remove(path);
        if (c.what != std::string("no file")) {
            ASSERT_TRUE(engine::WriteFileAtomic(path, c.text).ok());
        }
        EXPECT_EQ(SpacecraftBuilder::LoadFullSpacecraft(record, false), nullptr) << c.what;
    }
    // No case may leave a half-built root behind, so a copy has to be judged before its object
    // stays in the scene.
    EXPECT_EQ(scene.spacecrafts.transform().childCount(), 0);
    EXPECT_TRUE(log.contains("0.9")) << "the version that failed is named";
}

// A file that can be read but has odd contents is still loaded: each bad value is replaced or
// dropped on its own, and the remaining parts are built as usual.
TEST_F(WorldCopy, MalformedPartsStillBuildSafely) {
    SavedRocket design = Design("1.0.0");
    Parts unknown = Record("Warp Drive", 5, {1, 77});  // an unknown name, a link to nobody
    Parts twin = Record("Probe", 1, {5});               // an id used twice
    Parts tank = TankRecord(6, 1.0f);
    tank.pctm[0] = {-1.0f, 1e30f, 0.0f, 99};             // no size, no such paint
    tank.piping[0].endPipeOrigin_id = {1, 2, 3, 4};      // more links than end points
    tank.piping[0].originPipeEnd_pipemanager_id = {8};
    Parts hub = Record("Hub", 7, {6});
    hub.piping.push_back({{}, {}, {6}, {}, {42}, {}});   // a pipe to an end point that does not exist
    // Appended behind the probe and the separator, which makes the unknown part child 2, the twin
    // child 3, the tank child 4 and the hub child 5. The checks below use these positions, because
    // the id 1 occurs twice.
    design.Parts.insert(design.Parts.end(), {unknown, twin, tank, hub});
    WriteCopy("12", design);
    engine::test::LogCapture log;
    engine::GameObject* root = SpacecraftBuilder::LoadFullSpacecraft(record, false);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform().childCount(), 6);
    EXPECT_EQ(root->transform().GetChild(2).gameObject().GetComponent<Part>()->type, 0);
    const Part& tankPart = *root->transform().GetChild(4).gameObject().GetComponent<Part>();
    // The width of -1 refuses the whole size, the huge height included, so the tank keeps its own.
    // Paint 99 does not exist and becomes 0.
    EXPECT_EQ(tankPart.Width, 1.0f) << "a size that is not a size is refused";
    EXPECT_EQ(tankPart.TankPaint, 0);
    EXPECT_EQ(serializeDataFromPart(root->transform().GetChild(4).gameObject()).piping[0].endPipeOrigin_id,
              (Ids{1, 2}))
        << "one link per end point";
    EXPECT_TRUE(log.contains("Warning")) << "refused values are reported";
    // The graph: probe 1, separator 2, the unknown part 5 and the twin of 1 hang together; the tank
    // 6 and the hub 7 attached to it are apart. The twin takes no section of its own: its id is
    // already placed.
    const auto crafts = SpacecraftBuilder::RearrangeSpacecraft(*root);
    // In child order the ids are 1, 2, 5, 1, 6, 7 and the sections 0, 0, 0, 0, 1, 1. The tank
    // lists nobody and opens the second section, which the hub joins by listing the tank.
    ASSERT_EQ(crafts.size(), 2u);
    EXPECT_EQ(crafts[0], root) << "the command parts' section keeps the root";
    auto idsOf = [](const engine::GameObject& craft) {
        Ids ids;
        for (const engine::Transform* child : craft.transform().children())
            ids.push_back(child->gameObject().GetComponent<Part>()->id);
        return ids;
    };
    EXPECT_EQ(idsOf(*crafts[0]), (Ids{1, 2, 5, 1}));
    EXPECT_EQ(idsOf(*crafts[1]), (Ids{6, 7}));
    EXPECT_EQ(crafts[1]->name(), "Hopper (Stage)");
    // Runs one step over both spacecraft, as a split that leaves a part or body half set up may
    // only show when the world is updated.
    scene.world.Step(0.02);
}

// A spacecraft of five parts in three sections: 1-2, 3-4 (holding the command part) and 5.
class ThreeSections : public ::testing::Test {
protected:
    ThreeSections() {
        // Built without a design copy, with the name, position and velocity given directly, so the
        // split can be tested apart from loading.
        root = &SpacecraftBuilder::InstantiateSpaceCraft("Lander", {0.0, 700000.0, 0.0}, {}, {10.0, 0.0, 0.0});
        body = root->GetComponent<PartGravity>();
        body->launch_id = 4;
        body->accomplishments->push_back("reach_space");
        // Not zero, so the tests can tell a split, which clears this velocity, from a call that
        // changes nothing.
        body->physicsVelocity = {1.0, 2.0, 3.0};
        const std::pair<Parts, engine::Vector3> parts[] = {
            {Record("Tank", 1, {2}), {0, 0, 0}},  {Record("Hub", 2, {1}), {0, 1, 0}},
            {Record("Tank", 3, {4}), {0, 3, 0}},  {Record("Probe", 4, {3}), {0, 5, 0}},
            {Record("Hub", 5, {}), {2, 2, 0}},
        };
        // Each position is set after the part is made, relative to the root, which still stands
        // where InstantiateSpaceCraft put it.
        for (const auto& [record, at] : parts) SpacecraftBuilder::InstantiatePart(record, *root, false)->transform().setLocalPosition(at);
        // Both calls come after the loop, when all five parts are in place. The probe, child 3, is
        // the only command part, so the middle section is the one that keeps the root.
        body->CacheParts();
        body->FindMainPart();
    }

    VehicleScene scene;
    engine::GameObject* root = nullptr;
    PartGravity* body = nullptr;
};

// Splitting returns one spacecraft per section, in section order. The section with the command
// part keeps the existing root and each other section gets a new one, so the root is found at
// index 1 here and not at 0.
TEST_F(ThreeSections, SplitGivesNewRootNew) {
    // Taken before the split, in child order: entry 0 is part 1, entry 3 the probe and entry 4 the
    // lone hub.
    std::vector<engine::Vector3> worldPositions;
    for (const engine::Transform* child : root->transform().children()) worldPositions.push_back(child->position());
    const auto crafts = SpacecraftBuilder::RearrangeSpacecraft(*root);
    ASSERT_EQ(crafts.size(), 3u);
    EXPECT_NE(crafts[0], root);
    EXPECT_EQ(crafts[1], root) << "the command part's section keeps the root";
    EXPECT_NE(crafts[2], root);
    for (const size_t k : {size_t{0}, size_t{2}}) {
        const PartGravity& stage = *crafts[k]->GetComponent<PartGravity>();
        EXPECT_EQ(crafts[k]->name(), "Lander (Stage)");
        EXPECT_EQ(stage.state, "Suborbit");
        EXPECT_EQ(stage.launch_id, 4);
        // Compares the pointers and not the contents: what one stage achieves later is then seen
        // by the others.
        EXPECT_EQ(stage.accomplishments, body->accomplishments) << "the same list";
        EXPECT_EQ(crafts[k]->transform().parent(), &scene.spacecrafts.transform());
        ASSERT_NE(stage.mainPart.get(), nullptr);
        // Each new root must have refreshed its part cache after the parts moved over, or masses
        // would be computed from the wrong set.
        EXPECT_EQ(stage.parts.size(), crafts[k]->transform().children().size());
    }
    EXPECT_EQ(crafts[0]->transform().childCount(), 2);
    EXPECT_EQ(crafts[1]->transform().childCount(), 2);
    EXPECT_EQ(crafts[2]->transform().childCount(), 1);
    EXPECT_EQ(crafts[2]->transform().GetChild(0).gameObject().GetComponent<Part>()->id, 5);
    EXPECT_EQ(crafts[0]->transform().GetChild(0).position(), worldPositions[0]) << "parts keep their places";
    EXPECT_EQ(crafts[2]->transform().GetChild(0).position(), worldPositions[4]);
    // The probe was child 3 and is now child 1 of the root. It has kept its place in the world
    // although the root itself moved, so its local position must have been adjusted.
    EXPECT_EQ(root->transform().GetChild(1).position(), worldPositions[3]);
    // The root is re-centred on its parts: between the tank's bottom (y 2) and the probe's top (y 5.5).
    EXPECT_EQ(root->transform().position(), engine::Vector3(0.0f, 3.75f, 0.0f));
    // The velocity gained in physics is cleared and the fixed one takes over the total, which fits
    // a body that is kinematic after the split. The new stages get the same total velocity, so the
    // sections do not drift apart at once.
    EXPECT_EQ(body->physicsVelocity, engine::DoubleVector3::zero());
    EXPECT_EQ(body->fixVelocity, body->totalVelocity);
    EXPECT_TRUE(body->rb->isKinematic());
    EXPECT_EQ(body->parts.size(), 2u);
    EXPECT_EQ(crafts[2]->GetComponent<PartGravity>()->totalVelocity, body->totalVelocity);
}

// The two links join 2 with 3 and 5 with 1, which makes all five parts one section. The call then
// returns the root alone and must leave it untouched, without re-centring it or clearing its
// velocity, so it can be called when nothing has come apart.
TEST_F(ThreeSections, OneSectionChangesNothing) {
    Utility::idConnect(root->transform().GetChild(1).gameObject(), root->transform().GetChild(2).gameObject());
    Utility::idConnect(root->transform().GetChild(4).gameObject(), root->transform().GetChild(0).gameObject());
    const engine::Vector3 before = root->transform().position();
    const auto crafts = SpacecraftBuilder::RearrangeSpacecraft(*root);
    EXPECT_EQ(crafts, std::vector<engine::GameObject*>{root});
    EXPECT_EQ(root->transform().childCount(), 5);
    EXPECT_EQ(body->physicsVelocity, engine::DoubleVector3(1.0, 2.0, 3.0)) << "not even the velocities";
    EXPECT_EQ(root->transform().position(), before);
    EXPECT_EQ(scene.spacecrafts.transform().childCount(), 1);
}

// Three probes of mass 100 stand on the y axis at 0, 1 and 2. The total is 300 and the centre of
// mass lies at y = 1.
TEST(VehicleBody, MassPropertiesOfThePartCache) {
    VehicleScene s;
    engine::GameObject& root = SpacecraftBuilder::InstantiateSpaceCraft("Stack", {}, {}, {});
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* probe = SpacecraftBuilder::InstantiatePart(Record("Probe", i + 1), root, false);
        probe->transform().setLocalPosition({0.0f, static_cast<float>(i), 0.0f});
    }
    PartGravity& body = *root.GetComponent<PartGravity>();
    // Filled before anything is computed, since the mass figures are taken from the cached parts.
    body.CacheParts();
    body.CenterOfMass();
    EXPECT_EQ(body.totalMass, 300.0f);
    EXPECT_EQ(body.rb->mass(), 300.0f);
    EXPECT_EQ(body.rb->centerOfMass(), engine::Vector3(0.0f, 1.0f, 0.0f));
    body.CalculateMomentOfInertia();
    // Each probe is a sphere of radius (0.5 + 0.5 + 0.5) / 6 = 0.25: 0.4 * 100 * 0.0625 = 2.5.
    EXPECT_FLOAT_EQ(body.rb->inertiaTensor().x, 3 * 2.5f + 100.0f * 2.0f);
    // About y the probes lie on the axis, so only their own 2.5 each counts, 7.5 in all. About x
    // the outer two are 1 m from the centre of mass and add 100 x (1 + 1), which gives 207.5.
    EXPECT_FLOAT_EQ(body.rb->inertiaTensor().y, 3 * 2.5f);
    // Moves the root to the middle of its parts and shifts the children back by the same amount,
    // so nothing moves in the world. The probes reach from -0.5 to 2.5: the height is 3, the
    // middle is y = 1, and the lowest probe goes from 0 to -1 locally.
    body.AdjustPosition();
    EXPECT_FLOAT_EQ(body.spacecraftHeight, 3.0f);
    EXPECT_EQ(root.transform().GetChild(0).localPosition(), engine::Vector3(0.0f, -1.0f, 0.0f));
    EXPECT_EQ(root.transform().position(), engine::Vector3(0.0f, 1.0f, 0.0f));
    // The double-precision position has to follow the move of the root, or the two would disagree
    // by that 1 m.
    EXPECT_EQ(body.position, engine::DoubleVector3(0.0, 1.0, 0.0));
}

}  // namespace
}  // namespace orvanta
