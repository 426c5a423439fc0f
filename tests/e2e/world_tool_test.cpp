// orvanta-tool launch and world info on a fresh data folder: launching the shipped example designs
// into the world, the world as JSON, and the failures that write nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/math/DoubleVector.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/content/SolarSystem.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using engine::test::CommandResult;

// Each test starts the tool, and one of them the game itself, on a temporary data folder that
// holds a single design and no world. Launching creates the world; later commands show it, fly it
// or place its spacecraft in orbit, and the tests read the result back through the tool's JSON or
// straight from the world file. The commands share nothing but that folder, so their order within
// a test matters. Refused commands are checked by exit code, by message and by the world file
// staying absent or unchanged. A derived fixture adds the orbit checks, with expected values
// worked out from the table of planets.
class WorldTool : public ::testing::Test {
protected:
    // Only this one design is copied, which is why launching any other one, Persistent.build
    // included, can be expected to fail.
    WorldTool() {
        fs::create_directories(data / "Rockets" / "Saves");
        fs::copy_file(fs::path(ORVANTA_SOURCE_ASSETS) / "Rockets" / "Saves" / "Sky Hopper.build",
                      data / "Rockets" / "Saves" / "Sky Hopper.build");
    }

    // Standard output only (what a script reads), or both streams together.
    CommandResult Out(const std::string& arguments) const { return engine::test::RunCommand("(" + Line(arguments) + " 2>/dev/null)"); }
    // Used where a message is looked for. JSON is parsed from Out instead, because a line on
    // standard error would break the parse.
    CommandResult Run(const std::string& arguments) const { return engine::test::RunCommand(Line(arguments)); }
    // The data folder goes last and in single quotes, so the shell keeps it as one argument even
    // with a space in the path.
    std::string Line(const std::string& arguments) const {
        return std::string(ORVANTA_TOOL) + " " + arguments + " --data-dir '" + data.string() + "'";
    }
    // Output that is not JSON is recorded as a failure, but the test goes on with a null value.
    // Callers that need the command to have worked check its exit code first.
    engine::Json Json(const CommandResult& run) const {
        auto parsed = engine::ParseJson(run.output, "tool output");
        EXPECT_TRUE(parsed.ok()) << run.output;
        return parsed.ok() ? parsed.value() : engine::Json();
    }
    fs::path worldInfo() const { return data / "Worlds" / "DefaultWorld" / "World.info"; }

    // Must stay above data, whose initialiser uses it.
    engine::test::TempDir dir;
    fs::path data = dir / "Orvanta";
};

TEST_F(WorldTool, LaunchesWriteTheWorldThatWorldInfoShows) {
    const CommandResult first = Out("launch 'Sky Hopper'");
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_EQ(Json(first)["id"], 1);
    EXPECT_EQ(Json(first)["site"], "Alcantara");
    const CommandResult second = Out("launch 'Sky Hopper' --site Kourou");
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_EQ(Json(second)["id"], 2);
    // The same pad again: the spacecraft standing there leaves the world.
    ASSERT_EQ(Json(Out("launch 'Sky Hopper' --site Kourou"))["id"], 3);

    const CommandResult info = Out("world info");
    ASSERT_EQ(info.exitCode, 0) << info.output;
    const engine::Json world = Json(info);
    EXPECT_TRUE(world["exists"].get<bool>());
    EXPECT_EQ(world["focus_id"], 3);
    EXPECT_EQ(world["last_launch"]["design"], "Sky Hopper");
    EXPECT_EQ(world["last_launch"]["site"], "Kourou");
    EXPECT_FALSE(world["last_launch"]["persistent"].get<bool>());
    EXPECT_EQ(world["mission"], 0);
    // Three launches leave two spacecraft: 1 at the default site and 3 at Kourou, where it took
    // the place of 2. The entry at index 1 is therefore the one with id 3.
    ASSERT_EQ(world["spacecrafts"].size(), 2u);
    const engine::Json& craft = world["spacecrafts"][1];
    EXPECT_EQ(craft["id"], 3);
    EXPECT_EQ(craft["launch_id"], 3);
    EXPECT_EQ(craft["build_name"], "Sky Hopper");
    EXPECT_TRUE(craft["accomplishments"].empty());
    EXPECT_EQ(craft["state"], "Landed");
    EXPECT_EQ(craft["reference_planet"], "Earth");
    EXPECT_EQ(craft["throttle"], 8.0);
    EXPECT_TRUE(craft["design_copy"].get<bool>());
    for (const char* key : {"position", "velocity", "rotation"}) EXPECT_TRUE(craft[key].contains("z")) << key;
    EXPECT_EQ(world["spacecrafts"][0]["id"], 1);
    // The design copy of spacecraft 2 outlives the spacecraft, which has already left the world.
    EXPECT_TRUE(fs::exists(data / "Worlds" / "DefaultWorld" / "SpaceCrafts" / "2.build"));
}

TEST_F(WorldTool, ALaunchThatCannotBeMadeSaysWhyAndWritesNothing) {
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    // Code 1 goes with a design file that is not there, code 2 with arguments that are refused: an
    // unknown site, nothing to launch, or a design named together with --persistent.
    const Case cases[] = {
        {"launch Nowhere", 1, "there is no design \"Nowhere\""},
        {"launch --persistent", 1, "Persistent.build"},
        {"launch 'Sky Hopper' --site Atlantis", 2, "no launch site \"Atlantis\""},
        {"launch", 2, "usage: orvanta-tool launch"},
        {"launch 'Sky Hopper' --persistent", 2, "usage: orvanta-tool launch"},
        {"world", 2, "usage: orvanta-tool world"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // The folder is tested and not just World.info, so even an empty world folder left by a
        // failed launch is caught. The cases share one data folder, so after the first failure the
        // later ones fail here too.
        EXPECT_FALSE(fs::exists(data / "Worlds"));
    }
}

TEST_F(WorldTool, WorldInfoOfNoWorldAnUnreadableOneAndOneWithALostNumber) {
    // A missing world is an answer and not an error: valid JSON with exists false and an empty
    // list.
    const engine::Json none = Json(Out("world info"));
    EXPECT_FALSE(none["exists"].get<bool>());
    EXPECT_TRUE(none["spacecrafts"].empty());

    // No launch has run in this test, so the world's folder has to be made by hand.
    fs::create_directories(worldInfo().parent_path());
    // The null coordinate has to come out as null again. Printing 0 would pass off a lost number
    // as a real position.
    ASSERT_TRUE(engine::WriteFileAtomic(worldInfo(), R"({"spacecrafts": [{"id": 4, "position": {"x": null}}]})"));
    const engine::Json lost = Json(Out("world info"));
    EXPECT_TRUE(lost["spacecrafts"][0]["position"]["x"].is_null());
    // No launch wrote a design copy for spacecraft 4, so the tool has to report that there is
    // none.
    EXPECT_FALSE(lost["spacecrafts"][0]["design_copy"].get<bool>());

    // The text stops inside the list, so it cannot be parsed. Unlike the missing file, this is a
    // failure, and the message has to name the file.
    ASSERT_TRUE(engine::WriteFileAtomic(worldInfo(), "{\"spacecrafts\": ["));
    const CommandResult bad = Run("world info");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.output.find(worldInfo().string()), std::string::npos) << bad.output;
}

}  // namespace

namespace {

TEST_F(WorldTool, TheFlightSceneOpensOnTheLaunchedSpacecraftAndSavesTheWorldWhenTheGameQuits) {
    ASSERT_EQ(Out("launch 'Sky Hopper'").exitCode, 0);
    // Taken before the game runs, because the game overwrites World.info when it quits.
    const engine::Json launched = Json(Out("world info"))["spacecrafts"][0]["position"];
    // The player's language, which the flight scene speaks though no menu came before it.
    fs::create_directories(data / "GameSettings");
    ASSERT_TRUE(engine::WriteFileAtomic(data / "GameSettings" / "SettingsProfile.txt", R"({"language": "german"})"));
    // 250 frames of 0.02 s: the driver starts after 2 s and flies the vehicle for 3 s more.
    const CommandResult game = engine::test::RunCommand(std::string(ORVANTA_EXE) +
                                                        " --headless --scene Launch --frames 250 --fixed-dt 0.02 --data-dir '" +
                                                        data.string() + "'");
    ASSERT_EQ(game.exitCode, 0) << game.output;
    // The whole run must be free of this word, so a log line that merely contains "Error" also
    // fails the test.
    EXPECT_EQ(game.output.find("Error"), std::string::npos) << game.output;
    // The run has to go straight to the flight scene without passing through this one.
    EXPECT_EQ(game.output.find("Scene 'Planner'"), std::string::npos) << game.output;
    EXPECT_NE(game.output.find("Language: german (settings profile)"), std::string::npos) << game.output;

    const engine::Json world = Json(Out("world info"));
    ASSERT_EQ(world["spacecrafts"].size(), 1u);
    EXPECT_EQ(world["focus_id"], 1);
    const engine::Json& craft = world["spacecrafts"][0];
    EXPECT_EQ(craft["build_name"], "Sky Hopper");
    // It stood on the ground the whole time: it neither fell through it nor was thrown off it.
    EXPECT_EQ(craft["state"], "Landed");
    // Sums the squared differences of the three axes; the root is the distance moved. Offsets of
    // 0.3, 0.4 and 0 give 0.5, which is within the limit of 1.
    double moved = 0.0;
    for (const char* axis : {"x", "y", "z"}) {
        const double d = craft["position"][axis].get<double>() - launched[axis].get<double>();
        moved += d * d;
    }
    EXPECT_LT(std::sqrt(moved), 1.0) << craft["position"] << " launched at " << launched;
    // Standing on the ground it is on a radial orbit: apoapsis where it stands, periapsis 0.
    EXPECT_GT(craft["apogee"].get<double>(), 6e5);  // the home planet's radius is 637.1 km
    EXPECT_NEAR(craft["perigee"].get<double>(), 0.0, 1.0);
    // The save on quitting wrote every planet's phase, which the launch alone does not.
    const engine::Json file = engine::ParseJson(engine::ReadTextFile(worldInfo()).value(), "World.info").value();
    EXPECT_FALSE(file["planets"].empty());
}

}  // namespace

namespace {

// The world's focused spacecraft flown headless: it stands where the launch put it, the flight is
// saved into World.info as leaving the flight scene saves it, and what the tool prints is what was
// saved.
TEST_F(WorldTool, FlyFliesTheWorldsFocusedSpacecraftAndSavesTheWorld) {
    ASSERT_EQ(Out("launch 'Sky Hopper' --site Kourou").exitCode, 0);
    const engine::Json launched = Json(Out("world info"))["spacecrafts"][0]["position"];
    const CommandResult run = Out("fly --seconds 3 --warp 6");
    // The text after << is evaluated only when the check fails. The command is then run a second
    // time, now with standard error included, because Out drops the message.
    ASSERT_EQ(run.exitCode, 0) << Run("fly --seconds 3 --warp 6").output;
    const engine::Json out = Json(run);
    EXPECT_EQ(out["state"], "Landed");
    EXPECT_EQ(out["nearest_planet"], "Earth");
    // Game time is not multiplied by the warp: 3 seconds asked for are 3 seconds here, while the
    // simulated time below passes 1000 seconds.
    EXPECT_NEAR(out["game_seconds"].get<double>(), 3.0, 1e-9);
    EXPECT_GT(out["simulated_seconds"].get<double>(), 1000.0) << "warped at rest on the ground";
    // Depends on the speed of the machine, so no upper limit is set.
    EXPECT_GE(out["real_seconds"].get<double>(), 0.0);
    for (const char* key : {"apoapsis", "periapsis"}) EXPECT_TRUE(out[key].is_number()) << key;

    // Reads the file itself and not world info, so that what fly printed is compared with what was
    // really saved.
    const engine::Json file = engine::ParseJson(engine::ReadTextFile(worldInfo()).value(), "World.info").value();
    EXPECT_FALSE(file["planets"].empty()) << "the save writes every planet's phase, the launch alone does not";
    EXPECT_EQ(file["rocket_focused_id"], 1);
    ASSERT_EQ(file["spacecrafts"].size(), 1u);
    const engine::Json& craft = file["spacecrafts"][0];
    EXPECT_EQ(craft["state"], "Landed");
    double moved = 0.0;
    // The tool prints the position as an array and the file stores it as an object, so index i is
    // paired with the key of the same axis: 0 with x, 1 with y, 2 with z.
    const char* axes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(craft["position"][axes[i]].get<double>(), out["position"][i].get<double>(), 1e-6) << axes[i];
        const double d = craft["position"][axes[i]].get<double>() - launched[axes[i]].get<double>();
        moved += d * d;
    }
    EXPECT_LT(std::sqrt(moved), 1.0) << craft["position"] << " launched at " << launched;
}

TEST_F(WorldTool, FlyWithoutAWorldOrAFocusedSpacecraftSaysSo) {
    const CommandResult none = Run("fly --seconds 1");
    EXPECT_EQ(none.exitCode, 1) << none.output;
    EXPECT_NE(none.output.find("there is no world at " + worldInfo().string()), std::string::npos) << none.output;
    // Flying must not create the world it failed to find.
    EXPECT_FALSE(fs::exists(worldInfo()));

    struct Case {
        const char* world;
        const char* says;
    };
    // Three ways to have nothing to fly: no focus at all (-1), a focus on an id that is not in the
    // list (7 where only 2 exists), and a file that cannot be parsed.
    const Case cases[] = {
        {R"({"rocket_focused_id": -1, "spacecrafts": []})", "has no focused spacecraft (focus -1)"},
        {R"({"rocket_focused_id": 7, "spacecrafts": [{"id": 2, "build_name": "Sky Hopper"}]})",
         "has no focused spacecraft (focus 7)"},
        {"{\"spacecrafts\": [", "cannot be read"},
    };
    fs::create_directories(worldInfo().parent_path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        ASSERT_TRUE(engine::WriteFileAtomic(worldInfo(), c.world));
        const CommandResult run = Run("fly --seconds 1");
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        // Compared as text, so even rewriting the same data with other spacing would fail.
        EXPECT_EQ(engine::ReadTextFile(worldInfo()).value(), c.world) << "the world is left as it was";
    }
    // The unreadable world of the last case is still in place and would give 1. Getting 2 shows
    // that the bad arguments are what gets reported.
    EXPECT_EQ(Run("fly --seconds 1 --site Kourou").exitCode, 2) << "a site without a design";
}

}  // namespace

namespace {

// `world place`: a spacecraft of the world put on a circular orbit, and a second one a few tens
// of metres behind it, nose to nose, as a docking pair starts. The orbit is checked against the
// table's own planet (mu = g R^2), not against the game's orbit maths.
class WorldPlace : public WorldTool {
protected:
    struct BodyDefinitionView {
        double mu, oceanRadius;
    };
    // The map is filled on the first call and kept for the rest of the process, so the references
    // handed out stay valid. A name that is not in the table makes at() throw std::out_of_range.
    static const BodyDefinitionView& Body(const std::string& name) {
        static std::map<std::string, BodyDefinitionView> bodies;
        if (bodies.empty())
            for (const orvanta::BodyDefinition& row : orvanta::SolarSystemBodies())
                bodies[row.name] = {row.surfaceGravity * row.radius * row.radius, row.oceanRadius};
        return bodies.at(name);
    }
    static const BodyDefinitionView& Earth() { return Body("Earth"); }
    // Reads the coordinates as doubles, which the tolerances of 1e-6 on values of several hundred
    // thousand need: a float is about 0.06 apart at that size.
    static engine::DoubleVector3 Vector(const engine::Json& v) {
        return {v["x"].get<double>(), v["y"].get<double>(), v["z"].get<double>()};
    }
    // The vehicle's nose (its up axis) and forward axis in the scene, from the record's rotation.
    static engine::Vector3 Axis(const engine::Json& craft, const engine::Vector3& local) {
        // The record holds Euler angles, which are turned into a rotation and applied to the
        // vehicle's own axis.
        const engine::Json& r = craft["rotation"];
        return engine::Quaternion::Euler(r["x"].get<float>(), r["y"].get<float>(), r["z"].get<float>()) * local;
    }
    // Runs world info anew on each call, so it shows the state after the latest command. An id
    // that is not found counts as a failure and gives an empty object.
    engine::Json Craft(int id) const {
        const engine::Json world = Json(Out("world info"));
        for (const engine::Json& craft : world["spacecrafts"])
            if (craft["id"] == id) return craft;
        ADD_FAILURE() << "no spacecraft " << id;
        return engine::Json::object();
    }
};

TEST_F(WorldPlace, ACircularOrbitAtTheAltitudeAndASecondSpacecraftBehindItNoseToNose) {
    ASSERT_EQ(Out("launch 'Sky Hopper'").exitCode, 0);
    // A different site on purpose: a second launch from the same pad would remove spacecraft 1.
    ASSERT_EQ(Out("launch 'Sky Hopper' --site Kourou").exitCode, 0);
    const CommandResult first = Out("world place 1 --altitude 200000 --facing retrograde");
    ASSERT_EQ(first.exitCode, 0) << Run("world place 1 --altitude 200000 --facing retrograde").output;
    const engine::Json target = Craft(1);
    EXPECT_EQ(target["state"], "Orbit");
    EXPECT_EQ(target["reference_planet"], "Earth");
    const engine::DoubleVector3 r = Vector(target["position"]), v = Vector(target["velocity"]);
    // The altitude counts from the ocean radius, while positions and apsides are measured from the
    // planet's centre.
    const double radius = Earth().oceanRadius + 200000.0;
    EXPECT_NEAR(r.magnitude(), radius, 1e-6);
    // On a circular orbit gravity supplies exactly the turning force, so v squared equals mu / r.
    // The allowance is one part in ten thousand of the speed.
    EXPECT_NEAR(v.magnitude(), std::sqrt(Earth().mu / radius), 1e-4 * v.magnitude()) << "the circular speed";
    // A circular orbit has no climbing or sinking part, so velocity is at right angles to the line
    // from the centre and the dot product is 0.
    EXPECT_NEAR(engine::DoubleVector3::Dot(r.normalized(), v.normalized()), 0.0, 1e-9) << "flying level";
    EXPECT_NEAR(r.y, 0.0, 1e-6) << "over the equator";
    for (const char* apsis : {"apogee", "perigee"}) EXPECT_NEAR(target[apsis].get<double>(), radius, 1.0) << apsis;
    const engine::Vector3 ahead = v.normalized().toVector3();
    // Two unit vectors pointing the same way have a dot product of 1. Retrograde turns the nose
    // against the flight, hence the minus sign.
    EXPECT_NEAR(engine::Vector3::Dot(Axis(target, engine::Vector3::up()), -ahead), 1.0f, 1e-5f) << "nose backwards";
    // The forward axis points straight away from the planet, which fixes the roll that the nose
    // direction alone leaves open.
    EXPECT_NEAR(engine::Vector3::Dot(Axis(target, engine::Vector3::forward()), r.normalized().toVector3()), 1.0f, 1e-5f);
    EXPECT_EQ(Json(first)["id"], 1);
    EXPECT_NEAR(Json(first)["altitude"].get<double>(), 200000.0, 1e-6);

    const CommandResult second = Out("world place 2 --behind 1 --distance 30");
    ASSERT_EQ(second.exitCode, 0) << Run("world place 2 --behind 1 --distance 30").output;
    const engine::Json chaser = Craft(2);
    const engine::DoubleVector3 r2 = Vector(chaser["position"]), v2 = Vector(chaser["velocity"]);
    EXPECT_EQ(chaser["state"], "Orbit");
    EXPECT_NEAR(engine::DoubleVector3::Distance(r, r2), 30.0, 1e-3);
    // The separation projected on the direction of flight is positive only if the target is ahead.
    // The distance above would also be 30 with the chaser in front or to one side.
    EXPECT_NEAR(engine::DoubleVector3::Dot(r - r2, v.normalized()), 30.0, 1e-3) << "behind it";
    // A point 30 m straight back at a radius near 837 km lies only about 0.5 mm off the circle (30
    // squared over twice the radius), so the limit of 1 mm accepts it.
    EXPECT_NEAR(r2.magnitude(), radius, 1e-3) << "on its orbit";
    // Exact equality is meant: the chaser takes over the target's velocity unchanged. A velocity
    // turned to suit its own point on the orbit would differ slightly.
    EXPECT_TRUE(v2 == v) << "standing still to it";
    EXPECT_NEAR(engine::Vector3::Dot(Axis(chaser, engine::Vector3::up()), ahead), 1.0f, 1e-5f) << "nose first";
    // The noses point at each other, so the product of the two up axes is close to -1.
    EXPECT_LT(engine::Vector3::Dot(Axis(chaser, engine::Vector3::up()), Axis(target, engine::Vector3::up())), -0.9999f);

    // Around another planet: the Moon's circular speed.
    ASSERT_EQ(Out("world place 2 --altitude 20000 --planet Moon").exitCode, 0);
    const engine::Json moon = Craft(2);
    EXPECT_EQ(moon["reference_planet"], "Moon");
    const double moonRadius = Body("Moon").oceanRadius + 20000.0;
    EXPECT_NEAR(Vector(moon["position"]).magnitude(), moonRadius, 1e-6);
    EXPECT_NEAR(Vector(moon["velocity"]).magnitude(), std::sqrt(Body("Moon").mu / moonRadius), 1e-4 * 900.0);
}

TEST_F(WorldPlace, BadInputIsRefusedAndTheWorldIsLeftAsItWas) {
    const CommandResult none = Run("world place 1 --altitude 100000");
    EXPECT_EQ(none.exitCode, 1) << none.output;
    EXPECT_NE(none.output.find("there is no world"), std::string::npos) << none.output;
    EXPECT_FALSE(fs::exists(worldInfo()));

    ASSERT_EQ(Out("launch 'Sky Hopper'").exitCode, 0);
    ASSERT_EQ(Out("launch 'Sky Hopper' --site Kourou").exitCode, 0);
    // Taken after both launches, as the text that has to survive each refused command below.
    const std::string before = engine::ReadTextFile(worldInfo()).value();
    struct Case {
        const char* arguments;
        int exitCode;
        const char* says;
    };
    // Code 1 is for requests that fail on what the world holds: an id that is missing, or a target
    // still standing on its pad and so without an orbit to follow. Code 2 is for arguments that
    // are wrong whatever the world holds.
    const Case cases[] = {
        {"world place 9 --altitude 100000", 1, "holds no spacecraft 9"},
        {"world place 1 --behind 7 --distance 30", 1, "holds no spacecraft 7"},
        {"world place 1 --behind 2 --distance 30", 1, "is not on an orbit to follow (state \"Landed\""},
        {"world place 1 --altitude -5", 2, "--altitude -5: must not be negative"},
        {"world place 1 --altitude 50", 2, "inside Earth"},
        {"world place 1 --altitude 100000 --planet Vulcan", 2, "there is no planet \"Vulcan\""},
        {"world place 1 --altitude high", 2, "--altitude high: wants a finite number"},
        {"world place 1 --behind 1 --distance 30", 2, "behind itself"},
        {"world place 1 --behind 2", 2, "--behind and --distance go together"},
        {"world place 1 --behind 2 --distance 0", 2, "--distance must be more than 0"},
        {"world place 1 --altitude 100000 --facing sideways", 2, "--facing sideways: wants prograde or retrograde"},
        {"world place 1", 2, "either --altitude or --behind"},
        {"world place --altitude 100000", 2, "an ID is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
        EXPECT_EQ(engine::ReadTextFile(worldInfo()).value(), before) << "nothing written";
    }
}

}  // namespace
