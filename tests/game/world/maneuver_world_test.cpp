// The planned burn in the world: World.info keeps it under "maneuver" in its spacecraft's record,
// an older file without the key reads as no node, a reader that knows only the older keys still
// reads a file with it; the focused vehicle's node goes out with the world's save and comes back
// when the flight opens on it; a background record keeps its node, whose time counts down with the
// record's own.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "engine/platform/Records.h"
#include "game/flight/ManeuverPlan.h"
#include "tests/game/world/WorldScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using ::testing::ElementsAre;

SavedManeuver Node(double seconds, double prograde, double normal, double radial) {
    SavedManeuver node;
    node.seconds_to_node = seconds;
    node.prograde = prograde;
    node.normal = normal;
    node.radial = radial;
    node.planned_velocity = {12.5, 7600.25, -3.0};
    return node;
}

void ExpectSameNode(const SavedManeuver& a, const SavedManeuver& b) {
    EXPECT_EQ(a.seconds_to_node, b.seconds_to_node);
    EXPECT_EQ(a.prograde, b.prograde);
    EXPECT_EQ(a.normal, b.normal);
    EXPECT_EQ(a.radial, b.radial);
    EXPECT_EQ(a.planned_velocity, b.planned_velocity);
}

// The spacecraft record as the reader knew it before nodes were kept.
struct RecordWithoutNodes {
    int32_t id = 0;
    int32_t launch_id = 0;
    std::string build_name, reference_planet, state;
    std::vector<std::string> accomplishments;
    engine::DoubleVector3 position, velocity;
    float apogee = 0.0f, perigee = 0.0f;
    engine::Vector3 rotation;
    float throttle = 0.0f;
    template <class V>
    void Fields(V& v) {
        v("id", id);
        v("launch_id", launch_id);
        v("build_name", build_name);
        v("reference_planet", reference_planet);
        v("state", state);
        v("accomplishments", accomplishments);
        v("position", position);
        v("velocity", velocity);
        v("apogee", apogee);
        v("perigee", perigee);
        v("rotation", rotation);
        v("throttle", throttle);
    }
};
struct WorldWithoutNodes {
    std::vector<RecordWithoutNodes> spacecrafts;
    template <class V>
    void Fields(V& v) {
        v("spacecrafts", spacecrafts);
    }
};

TEST(WorldFileNodes, TheNodeIsKeptAfterTheOtherKeysAndAFileWithoutItReadsAsNoNode) {
    engine::test::TempDir dir;
    const fs::path path = dir / "World.info";
    World w;
    w.spacecrafts = {Craft(1), Craft(2)};
    w.spacecrafts[1].maneuver = Node(-12.25, 850.5, -3.0, 0.125);
    ASSERT_TRUE(WorldFile::Write(path, w));

    const std::string text = engine::ReadTextFile(path).value();
    const engine::Json json = engine::ParseJson(text, "World.info").value();
    std::vector<std::vector<std::string>> keys;
    for (const auto& craft : json["spacecrafts"]) {
        keys.emplace_back();
        for (const auto& item : craft.items()) keys.back().push_back(item.key());
    }
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].back(), "throttle") << "a record without a node has no key for it";
    EXPECT_EQ(keys[1].back(), "maneuver");
    std::vector<std::string> nodeKeys;
    for (const auto& item : json["spacecrafts"][1]["maneuver"].items()) nodeKeys.push_back(item.key());
    EXPECT_THAT(nodeKeys, ElementsAre("seconds_to_node", "prograde", "normal", "radial", "planned_velocity"));

    const WorldFile::ReadResult read = WorldFile::Read(path);
    ASSERT_EQ(read.status, WorldFile::Status::Read) << read.error;
    EXPECT_FALSE(read.world.spacecrafts[0].maneuver.has_value());
    ASSERT_TRUE(read.world.spacecrafts[1].maneuver.has_value());
    ExpectSameNode(*read.world.spacecrafts[1].maneuver, *w.spacecrafts[1].maneuver);

    // The reader of the older keys reads the same records and finds nothing wrong.
    WorldWithoutNodes older;
    std::vector<std::string> problems;
    ASSERT_TRUE(engine::RecordFromText(text, "World.info", older, &problems));
    EXPECT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(older.spacecrafts.size(), 2u);
    EXPECT_EQ(older.spacecrafts[1].id, 2);
    EXPECT_EQ(older.spacecrafts[1].throttle, 42.0f);
    EXPECT_EQ(older.spacecrafts[1].velocity, Craft(2).velocity);

    // A file written before nodes existed, and one whose node is not an object.
    ASSERT_TRUE(engine::WriteFileAtomic(path, R"({"rocket_focused_id": 4, "spacecrafts": [{"id": 4, "throttle": 5},
        {"id": 5, "maneuver": 17}]})"));
    const WorldFile::ReadResult old = WorldFile::Read(path);
    ASSERT_EQ(old.status, WorldFile::Status::Read);
    ASSERT_EQ(old.world.spacecrafts.size(), 2u);
    EXPECT_FALSE(old.world.spacecrafts[0].maneuver.has_value());
    EXPECT_EQ(old.world.spacecrafts[0].throttle, 5.0f);
    EXPECT_FALSE(old.world.spacecrafts[1].maneuver.has_value());
}

class WorldNodeTest : public WorldScene {
protected:
    // The flight opens again on the world as it is on disk.
    void Reopen() {
        background.AllSpacecrafts.clear();
        background.isActive.clear();
        background.AllSpacecraftsPhysicsTimer.clear();
        manager.LoadWorld("DefaultWorld");
    }
};

TEST_F(WorldNodeTest, TheFocusedVehiclesNodeSurvivesASaveAndALoad) {
    SpaceCrafts hidden = Craft(7, "Far away");
    hidden.reference_planet = "Moon";
    hidden.maneuver = Node(3600.0, 10.0, 20.0, 30.0);
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {hidden, Craft(2, "Flown")};
    OpenWorld(w);
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);
    EXPECT_FALSE(ManeuverPlan::node.has_value()) << "the focused record has no node";

    const ManeuverNode planned{754.5, 1180.25, -12.0, 3.5};
    const engine::DoubleVector3 velocity{-7100.5, 2.25, 1800.0};
    ManeuverPlan::Restore(planned, velocity, 2);
    ASSERT_TRUE(manager.DefaultSaveWorld());
    const World saved = ReadWorld();
    ASSERT_EQ(saved.spacecrafts.size(), 2u);
    ASSERT_TRUE(saved.spacecrafts[0].maneuver.has_value());
    EXPECT_EQ(saved.spacecrafts[0].id, 2);
    ExpectSameNode(*saved.spacecrafts[0].maneuver, SavedManeuver{754.5, 1180.25, -12.0, 3.5, velocity});
    ASSERT_TRUE(saved.spacecrafts[1].maneuver.has_value());
    ExpectSameNode(*saved.spacecrafts[1].maneuver, *hidden.maneuver);

    // The next flight opens on the same world: the plan is the focused vehicle's node again, and
    // not whatever the process held.
    ManeuverPlan::Restore(ManeuverNode{1.0, 2.0, 3.0, 4.0}, {}, 9);
    Reopen();
    ASSERT_TRUE(ManeuverPlan::node.has_value());
    EXPECT_EQ(ManeuverPlan::node->secondsToNode, planned.secondsToNode);
    EXPECT_EQ(ManeuverPlan::node->prograde, planned.prograde);
    EXPECT_EQ(ManeuverPlan::node->normal, planned.normal);
    EXPECT_EQ(ManeuverPlan::node->radial, planned.radial);
    EXPECT_EQ(ManeuverPlan::plannedVelocity, velocity);
    EXPECT_EQ(ManeuverPlan::vehicleId, 2);

    // A node cleared in flight is gone from the next save.
    ManeuverPlan::Clear();
    ASSERT_TRUE(manager.DefaultSaveWorld());
    EXPECT_FALSE(ReadWorld().spacecrafts[0].maneuver.has_value());
}

TEST_F(WorldNodeTest, AnOlderWorldWithoutNodesOpensWithoutOne) {
    World w;
    w.rocket_focused_id = 3;
    w.spacecrafts = {Craft(3)};
    OpenWorld(w);
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);
    // What an older game wrote: the same keys, none for a node.
    std::string text = engine::ReadTextFile(worldInfo()).value();
    ASSERT_EQ(text.find("maneuver"), std::string::npos);
    ManeuverPlan::Restore(ManeuverNode{50.0, 1.0, 0.0, 0.0}, {}, 3);
    Reopen();
    EXPECT_FALSE(ManeuverPlan::node.has_value());
}

TEST_F(WorldNodeTest, ABackgroundRecordsNodeCountsDownWithTheRecordsTime) {
    SpaceCrafts hidden = Craft(7, "Beside");
    hidden.maneuver = Node(600.0, 10.0, 0.0, 0.0);
    SpaceCrafts landed = Craft(8, "Parked");
    landed.state = "Landed";
    landed.maneuver = Node(50.0, 1.0, 0.0, 0.0);
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {hidden, landed, Craft(2, "Flown")};
    OpenWorld(w);
    ASSERT_EQ(background.AllSpacecrafts.size(), 3u);
    background.referencePlanet = world.Find("Earth");
    background.AllSpacecraftsPhysicsTimer[0] = 250.0f;
    background.AllSpacecraftsPhysicsTimer[1] = 70.0f;
    ASSERT_TRUE(background.Physics(0));
    ASSERT_TRUE(background.Physics(1));
    ASSERT_TRUE(background.AllSpacecrafts[0].maneuver.has_value());
    EXPECT_EQ(background.AllSpacecrafts[0].maneuver->seconds_to_node, 350.0);
    EXPECT_NE(background.AllSpacecrafts[0].position, hidden.position) << "the record moved on by the same span";
    EXPECT_EQ(background.AllSpacecrafts[1].maneuver->seconds_to_node, -20.0) << "a node passed stays, in the past";

    ASSERT_TRUE(manager.DefaultSaveWorld());
    const World saved = ReadWorld();
    ASSERT_EQ(saved.spacecrafts.size(), 3u);
    EXPECT_EQ(saved.spacecrafts[1].maneuver->seconds_to_node, 350.0);
    EXPECT_EQ(saved.spacecrafts[2].maneuver->seconds_to_node, -20.0);
}

}  // namespace
}  // namespace orvanta::test
