// The terrain driver and the faces' rebuilds: when a rebuild starts, the work allowed per frame,
// the ground collider through a rebuild, the values the surface material receives, the plain
// sphere while the terrain is away, and what a missing or unreadable height map gives.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Paths.h"
#include "engine/render/MeshBuilders.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/orbits/CelestialBody.h"
#include "game/surface/HeightmapTerrain.h"
#include "game/surface/PlanetSurfaces.h"
#include "game/surface/SimpleLOD.h"
#include "tests/game/surface/TerrainScene.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

using engine::DoubleVector3;
using test::TerrainScene;
// Layer 12 is the layer the terrain's level objects are on, so rays cast with this mask pass over
// everything on other layers, such as a box or the vehicle.
constexpr uint32_t kTerrainMask = 1u << 12;

bool AnyRebuilding(const TerrainScene& scene) { return scene.Rebuilding(); }

// Both moves are measured from the place of the build, so the limit lies between 9 and 11 m. If
// the 9 m move had shifted lastUpdatePos, the second place would be only 2 m from it and would
// start nothing.
TEST(TerrainRebuild, AMoveOfNineMetresStartsNoRebuildAndOneOfElevenDoes) {
    TerrainScene scene;
    PlanetTest2& terrain = scene.Build();
    const engine::Vector3 built = terrain.lastUpdatePos;
    const DoubleVector3 start = scene.body->position;
    // The cross product is at right angles to the start, so the move runs along the ground and
    // hardly changes the altitude. It needs a start off the y axis, where the product would be
    // zero.
    const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, start).normalized();
    scene.Place(start + east * 9.0);
    scene.world.Step(0.02);
    EXPECT_FALSE(AnyRebuilding(scene));
    EXPECT_EQ(terrain.lastUpdatePos, built);
    scene.Place(start + east * 11.0);
    scene.world.Step(0.02);
    EXPECT_TRUE(AnyRebuilding(scene));
    EXPECT_NEAR(engine::Vector3::Distance(terrain.lastUpdatePos, built), 11.0f, 0.01f);
}

TEST(TerrainRebuild, ARebuildCutShortBySwitchingTheTerrainOffLeavesTheFacesReadyForTheNext) {
    TerrainScene scene;
    PlanetTest2& terrain = scene.Build();
    const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, scene.body->position).normalized();
    scene.Place(scene.body->position + east * 20.0);
    // One step is enough to start the rebuild and too short to finish it. The assertion after it
    // makes sure the switch-off lands in the middle.
    scene.world.Step(0.02);
    ASSERT_TRUE(AnyRebuilding(scene));
    terrain.gameObject().SetActive(false);  // the routines stop with it
    terrain.gameObject().SetActive(true);
    // A second move in the same direction puts the vehicle 40 m from the first build, so the next
    // rebuild has a different place from the one cut short.
    scene.Place(scene.body->position + east * 20.0);
    const int frames = scene.RunUntilReady();
    EXPECT_LT(frames, 2000);
    // The place of the last update must be the vehicle's present one, which shows that the faces
    // were rebuilt for the second move and not left with the first.
    EXPECT_NEAR(engine::Vector3::Distance(terrain.lastUpdatePos, scene.vehicle->transform().position()), 0.0f, 0.01f);
}

TEST(TerrainRebuild, PositionsAndVelocitiesThatAreNotFiniteStartNoRebuild) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        DoubleVector3 position, velocity;
    };
    // A finite place for the two velocity cases, so that the velocity is the only bad value in
    // them.
    const DoubleVector3 far = DoubleVector3(0.3, 1.0, 0.2).normalized() * 2300.0;
    const Case cases[] = {{"position NaN", {nan, 2000, 0}, {}}, {"position infinite", {0, inf, 0}, {}},
                          {"velocity NaN", far, {0, nan, 0}}, {"velocity infinite", far, {-inf, 0, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, because a NaN left in the body would spoil the cases after
        // it.
        TerrainScene scene;
        PlanetTest2& terrain = scene.Build();
        const engine::Vector3 built = terrain.lastUpdatePos;
        const int vertices = scene.face(0).lastVertexCount;
        // The body's fields are written directly and the transform gets a finite position, so the
        // bad value reaches the driver through the body alone.
        scene.body->position = c.position;
        scene.body->totalVelocity = c.velocity;
        scene.vehicle->transform().setPosition(far.toVector3());
        scene.world.Step(0.02);
        EXPECT_FALSE(AnyRebuilding(scene));
        EXPECT_EQ(terrain.lastUpdatePos, built);
        // The vertex count of the face as built must survive as well: a refused rebuild may not
        // empty or replace it.
        EXPECT_EQ(scene.face(0).lastVertexCount, vertices);
    }
}

// In the table a descent adds its speed to the base (100 + 300), level flight adds a third of its
// speed (300 / 3 = 100), and a climb takes its speed away. The result stays between 6 and 5000:
// climbing gives 100 - 300, raised to 6, and 4000 + 3000 is cut to 5000.
TEST(TerrainWorkLimit, RisesForAFastDescentOverTheFaceAndStaysPutHighUpOrElsewhere) {
    const double radius = 600000.0;
    const DoubleVector3 up(0, 1, 0);
    auto above = [&](double altitude) { return up * (radius + altitude); };
    const DoubleVector3 down(0, -300, 0), climb(0, 300, 0), sideways(300, 0, 0);
    const DoubleVector3 tilted = DoubleVector3(1.0, 1.0, 0.0).normalized();  // 45 degrees off the face's axis
    // 0.5 / sqrt(1.25) = 0.447, against 0.707 for the tilted direction. A vehicle this far from
    // the face's axis leaves the base unchanged even in a fast fall.
    const DoubleVector3 offFace = DoubleVector3(1.0, 0.5, 0.0).normalized();  // dot 0.447
    struct Case {
        const char* what;
        int base;
        DoubleVector3 start, velocity;
        double altitude;
        int lastDepth;
        int expected;
    };
    // The sideways speeds 7.5 and 10.5 give thirds of 2.5 and 3.5, which round to 2 and 4.
    // Rounding halves upwards would give 103 in the first case.
    const Case cases[] = {
        {"9000 m up, falling fast", 100, above(9000), down, 9000, 5, 100},
        {"9000 m up, standing", 100, above(9000), {}, 9000, 5, 100},
        {"descending at 300 m/s", 100, above(5000), down, 5000, 5, 100 + 300},
        {"climbing at 300 m/s", 100, above(5000), climb, 5000, 5, 6},
        {"flying level at 300 m/s", 100, above(5000), sideways, 5000, 5, 100 + 100},
        {"a fast fall is capped", 4000, above(5000), down * 10.0, 5000, 5, 5000},
        {"halves round to even, 2.5", 100, above(5000), {7.5, 0, 0}, 5000, 5, 102},
        {"halves round to even, 3.5", 100, above(5000), {10.5, 0, 0}, 5000, 5, 104},
        {"below half the deepest distance before the deepest level", 100, above(100), {}, 100, 4, 5000},
        {"below half the deepest distance with every level built", 100, above(100), {}, 100, 5, 100},
        {"over the middle of another face", 100, offFace * (radius + 5000), down, 5000, 5, 100},
        {"45 degrees off the axis still counts", 100, tilted * (radius + 5000), {}, 5000, 5, 100},
    };
    for (const Case& c : cases) {
        // The current place has the start's direction and the case's altitude, so in these cases
        // the vehicle has not moved since the rebuild began.
        const DoubleVector3 current = c.start.normalized() * (radius + c.altitude);
        // 700 is the deepest level's distance and the final 5 the deepest level. At 100 m, below
        // half of 700, a last depth of 4 gives the full 5000, while a last depth of 5 keeps the
        // base.
        EXPECT_EQ(TerrainFF::WorkLimit(c.base, up, c.start, current, c.velocity, radius, 700.0, c.lastDepth, 5), c.expected)
            << c.what;
    }
}

TEST(TerrainWorkLimit, AFastDescentFinishesARebuildInFewerFrames) {
    auto framesFor = [](const DoubleVector3& velocity) {
        TerrainScene scene;
        scene.Build();
        // Without the time of the last rebuild both look ahead to the same place, so both
        // rebuilds have the same work to do.
        for (int f = 0; f < 6; ++f) scene.face(f).lastUpdateTime = 0.0f;
        const DoubleVector3 start = scene.body->position;
        scene.body->totalVelocity = velocity;
        // Scaling the position by (length - 12) / length lowers the vehicle by 12 m along its own
        // vertical, which is enough of a move to start a rebuild.
        scene.Place(start * ((start.magnitude() - 12.0) / start.magnitude()));
        // The face under the vehicle, whose limit the descent raises.
        int frames = 0;
        // The step comes before the check because the face is still ready from Build until a step
        // starts the rebuild. Checking first would end the count at zero frames.
        do {
            scene.world.Step(0.02);
            ++frames;
        } while (!scene.face(0).ready && frames < 2000);
        return frames;
    };
    const DoubleVector3 up = DoubleVector3(0.3, 1.0, 0.2).normalized();
    const int hovering = framesFor({});
    const int descending = framesFor(up * -300.0);
    // The margin of three keeps a small gain from passing: the descent must cut the frames to less
    // than a third.
    EXPECT_GT(hovering, 3 * descending) << hovering << " frames hovering, " << descending << " descending";
}

TEST(TerrainWorkLimit, ASmallFaceStillGetsSixUnitsAFrame) {
    // 100 vertices make a base of 1 unit: less than one vertex a frame.
    TerrainScene scene;
    // A single level distance keeps the face down to the 100 vertices that the limit below is
    // worked out from.
    scene.config.lodDistance = {0.0};
    scene.Build();
    ASSERT_EQ(scene.face(0).lastVertexCount, 100);
    scene.Place(scene.body->position + DoubleVector3(11.0, 0.0, 0.0));
    const int frames = scene.RunUntilReady();
    // Three units for each of 100 vertices at six units a frame make 50 frames, with two to spare.
    // At the base of one unit a frame it would take 300.
    EXPECT_LE(frames, 3 * 100 / 6 + 2);
}

class TerrainWithPhysics : public ::testing::Test {
protected:
    TerrainScene scene;
    // Declared after the scene because it is built on the scene's world. Members are destroyed in
    // reverse order, so the physics also goes before the world it uses.
    engine::PhysicsWorld physics{scene.world};
};

TEST_F(TerrainWithPhysics, TheGroundUnderAVehicleStaysThroughEveryFrameOfARebuild) {
    scene.Build();
    const DoubleVector3 start = scene.body->position;
    const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, start).normalized();
    scene.Place(start + east * 30.0);
    const engine::Vector3 origin = scene.vehicle->transform().position();
    // The planet's centre is at the scene's origin here, so the vehicle's position reversed points
    // straight down, and the length of a hit point is its distance from the centre.
    const engine::Vector3 downwards = -origin.normalized();
    int frames = 0;
    do {
        engine::RaycastHit hit;
        // The ray is cast before each step, so frame 0 checks the old ground and the later ones
        // the ground part way through. A single frame without a collider fails the test.
        ASSERT_TRUE(engine::Physics::Raycast(origin, downwards, hit, 1000.0f, kTerrainMask)) << "frame " << frames;
        EXPECT_EQ(hit.gameObject()->name(), "lod3");
        scene.world.Step(0.02);
        ++frames;
    } while (AnyRebuilding(scene) && frames < 2000);
    // A rebuild finished within two frames would leave the loop with hardly any frame in between
    // to check.
    EXPECT_GT(frames, 2);
    engine::RaycastHit hit;
    ASSERT_TRUE(engine::Physics::Raycast(origin, downwards, hit, 1000.0f, kTerrainMask));
    // The new ground is the rebuilt mesh at its new place: the hit lies on the terrain's surface.
    const DoubleVector3 p(hit.point);
    // PlanetTerrain gives the height as a fraction of the planet's size, so the surface lies at
    // size * (1 + fraction) from the centre.
    const double expected = scene.config.planetSize *
                            (1.0 + scene.face(0).PlanetTerrain(p.normalized()).magnitude());
    EXPECT_NEAR(p.magnitude(), expected, 0.5);
}

TEST_F(TerrainWithPhysics, ABoxRestingOnTheGroundStaysOnItThroughARebuild) {
    // Level ground for the box, as at a launch site.
    const DoubleVector3 up = scene.body->position.normalized();
    FlatSpot pad;
    pad.direction = up;
    pad.height = 0.5;
    // The flat spot's angles are in radians, an arc length divided by the radius: 100 m for the
    // inner edge and 300 m for the outer.
    pad.innerAngle = 100.0 / scene.config.planetSize;
    pad.outerAngle = 300.0 / scene.config.planetSize;
    // The flat spot has to be in the configuration before Build makes the ground from it.
    scene.config.flatSpots = {pad};
    scene.Build();
    // Gravity has one fixed direction, straight down at the pad. It is at right angles to the
    // level ground, so the box has no reason to slide.
    engine::Physics::setGravity((up * -9.81).toVector3());
    const double ground = scene.config.planetSize * (1.0 + pad.height * scene.config.hScale);
    engine::GameObject& box = scene.world.CreateGameObject("Box");
    // The centre starts 0.6 m up and comes to rest about 0.5 m up, half the box's edge, so it
    // drops only about 0.1 m while settling.
    box.transform().setPosition((up * (ground + 0.6)).toVector3());
    box.transform().setRotation(engine::Quaternion::FromToRotation(engine::Vector3::up(), up.toVector3()));
    box.AddComponent<engine::BoxCollider>();
    box.AddComponent<engine::Rigidbody>();
    scene.Step(100);  // settles on the ground
    auto height = [&] { return DoubleVector3(box.transform().position()).magnitude() - ground; };
    const double resting = height();
    ASSERT_NEAR(resting, 0.5, 0.3);
    // Rebuilds, one after another, as the vehicle moves around the box.
    const DoubleVector3 east = DoubleVector3::Cross({0, 1, 0}, up).normalized();
    double lowest = resting;
    for (int move = 1; move <= 3; ++move) {
        // Only the vehicle moves. Each 15 m move is enough for a rebuild, and the three together,
        // 45 m, stay within the flat 100 m.
        scene.Place(scene.body->position + east * 15.0);
        int frames = 0;
        do {
            scene.world.Step(0.02);
            // The lowest height is taken after every step, because a box that sinks and is pushed
            // back up would look untouched at the end.
            lowest = std::min(lowest, height());
        } while (AnyRebuilding(scene) && ++frames < 2000);
    }
    // Five centimetres is what a free fall covers in a tenth of a second, or five steps, so ground
    // missing for longer than that shows up here.
    EXPECT_GT(lowest, resting - 0.05);
}

TEST(TerrainMaterial, EveryLevelGetsTheSunsDirectionAndThePlanetsCentre) {
    TerrainScene scene;
    engine::GameObject& sun = scene.world.CreateGameObject("Orvanta_SunLight");
    sun.transform().setEulerAngles({40.0f, 120.0f, 0.0f});
    scene.Build();
    // The surface material takes the direction towards the sun, the reverse of the way the light
    // looks.
    const engine::Vector3 toSun = -sun.transform().forward();
    for (int f = 0; f < 6; ++f)
        for (const auto& level : scene.face(f).levelObjects()) {
            engine::Material& material = level->GetComponent<engine::MeshRenderer>()->material();
            EXPECT_EQ(material.shaderName(), "Surface");
            EXPECT_EQ(material.GetVector("_LightDir"), engine::Vector4(toSun, 0.0f));
            // The centre is given as seen from the vehicle, hence the body's position with its
            // sign turned.
            EXPECT_EQ(material.GetVector("_PlanetPos"), engine::Vector4((-scene.body->position).toVector3(), 0.0f));
            EXPECT_EQ(level->layer(), 12);
        }
}

TEST(TerrainSphere, ThePlainSphereShowsOnlyWhileTheTerrainIsAway) {
    TerrainScene scene;
    auto& body = scene.planet->AddComponent<CelestialBody>();
    engine::GameObject& model = scene.world.CreateGameObject("Model", &scene.planet->transform());
    model.AddComponent<engine::MeshFilter>(engine::MeshBuilders::Sphere(1.0f, 8, 4));
    auto& sphere = model.AddComponent<engine::MeshRenderer>();
    scene.Build();
    // The test never assigns Model, so this checks that the child object was found before the
    // sphere's visibility is judged.
    ASSERT_EQ(body.Model.get(), &model);
    EXPECT_FALSE(sphere.enabled());
    EXPECT_TRUE(scene.face(0).levelObjects()[0]->GetComponent<engine::MeshRenderer>()->enabled());
    // 2000 km from the centre. Coming from a finished build, the sphere and the levels must change
    // places within the one step that follows.
    scene.Place(DoubleVector3(0, 1, 0) * 2.0e6);  // beyond the update distance
    scene.world.Step(0.02);
    EXPECT_TRUE(sphere.enabled());
    EXPECT_FALSE(scene.face(0).levelObjects()[0]->GetComponent<engine::MeshRenderer>()->enabled());
}

class MissingHeightMap : public ::testing::Test {
protected:
    void SetUp() override { engine::Paths::SetShippedDataDir(shipped.path()); }
    // The data directory is a setting shared by the whole process, so it is reset before the
    // temporary directory is removed with the fixture.
    void TearDown() override { engine::Paths::SetShippedDataDir({}); }
    engine::test::TempDir shipped;
};

TEST_F(MissingHeightMap, AMissingOrUnreadableMapGivesASmoothSphereWithGroundAndSaysWhichFile) {
    const SurfaceDefinition& moon = *FindSurface("Moon");
    const double radius = 173740.0;
    // The missing case has to run first: the file written for the unreadable one stays in the
    // directory both rounds share.
    for (bool unreadable : {false, true}) {
        SCOPED_TRACE(unreadable ? "unreadable" : "missing");
        const std::filesystem::path file = HeightMapPath(shipped.path(), "Moon");
        if (unreadable) {
            std::filesystem::create_directories(file.parent_path());
            // The stream is a temporary, closed at the end of this statement, so the text is on
            // disk before the terrain tries to read it.
            std::ofstream(file) << "not a picture";
        }
        // Capturing starts before the terrain is attached, so that a message logged while the map
        // is being loaded is caught.
        engine::test::LogCapture log;
        TerrainScene scene;
        engine::PhysicsWorld physics(scene.world);
        const DoubleVector3 site = DoubleVector3(0.6, 0.7, -0.2).normalized();
        scene.Place(site * (radius + 100.0));
        engine::GameObject& moonObject = *scene.planet;
        PlanetTest2& terrain = AttachTerrain(moonObject, moon, radius, radius, 0.0);
        // The terrain is attached here without Build, so the scene has to be told about it before
        // it can wait for its faces.
        scene.terrain = &terrain;
        scene.RunUntilReady();
        EXPECT_TRUE(log.contains(file.string())) << (log.lines().empty() ? "" : log.lines().front());
        EXPECT_EQ(terrain.hMap2, nullptr);
        for (int f = 0; f < 6; ++f)
            for (std::size_t l = 0; l < terrain.lodDistance.size(); ++l)
                for (const DoubleVector3& v : scene.PlanetVertices(f, static_cast<int>(l))) {
                    // Chords of the sphere lie a little inside it, never outside.
                    ASSERT_LE(v.magnitude(), radius + 0.05);
                    // The middle of a chord c lies c * c / (8 * radius) below the sphere, so 120 m
                    // leaves room for chords of about 12.9 km on the coarse levels.
                    ASSERT_GT(v.magnitude(), radius - 120.0);
                }
        engine::RaycastHit hit;
        const engine::Vector3 origin = scene.vehicle->transform().position();
        ASSERT_TRUE(engine::Physics::Raycast(origin, -origin.normalized(), hit, 1000.0f, kTerrainMask));
        // The vehicle was placed 100 m above the radius. Straight below it the ground must be
        // within 5 cm of the sphere, far closer than the coarse levels.
        EXPECT_NEAR(hit.distance, 100.0f, 0.05f);
    }
}

TEST(HeightmapTerrain, BuildsAGridRaisedByItsMap) {
    engine::World world;
    engine::GameObject& object = world.CreateGameObject("Patch");
    auto& patch = object.AddComponent<HeightmapTerrain>();
    patch.hMap = test::BumpyMap(256, 256);
    patch.scale = 12.0f;
    world.Step(0.02);
    engine::GameObject* plane = world.Find("Patch/ProcPlane");
    ASSERT_NE(plane, nullptr);
    const engine::Mesh& mesh = *plane->GetComponent<engine::MeshFilter>()->sharedMesh();
    ASSERT_EQ(mesh.vertexCount(), 256 * 256);
    // 256 vertices a side make 255 cells a side, each of two triangles with three indices: 390150
    // in all.
    EXPECT_EQ(mesh.triangles().size(), static_cast<std::size_t>(255 * 255 * 6));
    // The index runs along z first: 257 is x 1, z 1, and 40000 is x 156, z 64. Swapping the axes
    // would fail at index 1, which must be x 0, z 1.
    for (int i : {0, 1, 257, 40000}) {
        const engine::Vector3 v = mesh.vertices()[i];
        EXPECT_EQ(v.x, static_cast<float>(i / 256));
        EXPECT_EQ(v.z, static_cast<float>(i % 256));
        EXPECT_FLOAT_EQ(v.y, 12.0f * patch.hMap->Brightness(i / 256, i % 256));
    }
    // Normals from the triangles point up out of the ground.
    for (const engine::Vector3& n : mesh.normals()) ASSERT_GT(n.y, 0.0f);
}

TEST(SimpleLOD, ItsFirstChildShowsOnlyWhileTheVehicleIsNear) {
    TerrainScene scene;
    engine::GameObject& scenery = scene.world.CreateGameObject("Scenery");
    // The component sits on the parent, which stays active, so it goes on measuring the distance
    // after its child is switched off.
    scenery.AddComponent<SimpleLOD>().LODDistance = 500.0f;
    engine::GameObject& child = scene.world.CreateGameObject("Detail", &scenery.transform());
    // An offset along one axis makes the distance exactly 499 m, one below the limit. The second
    // place, at 501 m, is one above it.
    scenery.transform().setPosition(scene.vehicle->transform().position() + engine::Vector3(0, 0, 499));
    scene.world.Step(0.02);
    EXPECT_TRUE(child.activeSelf());
    scenery.transform().setPosition(scene.vehicle->transform().position() + engine::Vector3(0, 0, 501));
    scene.world.Step(0.02);
    EXPECT_FALSE(child.activeSelf());
}

}  // namespace
}  // namespace orvanta
