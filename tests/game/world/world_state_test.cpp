// The persistent world: the World.info file (every key, in order, read back the same; numbers that
// are not numbers), loading it into the flight scene (the focused spacecraft built, the others in
// the background list, the id counter, the planets' phases, the launch choice, the planner when
// there is nothing to fly, an unreadable file kept aside), saving it (nothing without a focused
// vehicle, debris dropped, background records written back as read, failed writes), removing a
// spacecraft, and the quicksave.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/flight/PartGravity.h"
#include "game/locale/CSVAsset.h"
#include "game/locale/TranslationManager.h"
#include "game/world/SpacecraftBuilder.h"
#include "game/world/FileUtils.h"
#include "game/vehicle/Utility.h"
#include "game/world/SpaceCraftUtility.h"
#include "game/world/WorldBackups.h"
#include "tests/game/world/WorldScene.h"
#include "tests/support/LogCapture.h"

namespace orvanta::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// NaN compares unequal even to itself, so a value read back has to be checked with std::isnan;
// EXPECT_EQ against this constant would fail on a correct result.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The object and its component are dereferenced unchecked, so name must belong to a body that the
// scene holds. The reference is to the live component: asked again after a load or a save, it
// shows the phase the body has at that moment.
CelestialBody& BodyOf(engine::World& world, const char* name) { return *world.Find(name)->GetComponent<CelestialBody>(); }

// --- the file ----------------------------------------------------------------------------------

TEST(WorldFileTest, EveryFieldReadsBackTheSameWithTheKeysInTheirOrder) {
    engine::test::TempDir dir;
    // The name mixes umlauts, brackets and Chinese characters, so it comes back equal only if the
    // text survives both the writing and the parsing as UTF-8.
    SpaceCrafts odd = Craft(3, "Übergrößen-Rakete (Stage) 火箭");
    odd.launch_id = 1;
    odd.state = "Escape";
    odd.accomplishments = {};
    // 0.1 has no exact binary form and the other two lie many orders of magnitude apart, so the
    // text must carry enough digits to restore each double exactly.
    odd.position = {-1.0e12, 0.1, 6.02214076e23};
    // 1e-300 is far below the smallest float, so a detour through float on either side would turn
    // it into 0; 299792.458 would lose its last digits the same way.
    odd.velocity = {-0.0, 1e-300, 299792.458};
    odd.apogee = -3.4e38f;  // a hyperbola's negative apoapsis
    // This is about the smallest normal float, the opposite end of the range from the apogee
    // above, which lies close to the most negative one.
    odd.perigee = 1.17549435e-38f;
    // 359.99997 is the float just below 360, as floats of this size are about 0.00003 apart.
    // Written with fewer digits it would become 360 and break the rule, checked below, that saved
    // angles stay under 360.
    odd.rotation = {0.0f, 359.99997f, 180.5f};
    odd.throttle = 0.1f;
    SpaceCrafts landed = Craft(12);
    landed.state = "Landed";
    landed.accomplishments = {"reach_space", "stable_orbit", "land_Moon", "dock"};
    struct Case {
        const char* what;
        World world;
    };
    World full;
    full.name = "DefaultWorld";
    // The focus is a craft's id and not an index: 12 belongs to the second record in the list.
    full.rocket_focused_id = 12;
    full.lastGeneratedRocketName = "Mars Voyager";
    full.lastGeneratedRocketLaunchLocation = "Jezero";
    full.lastGeneratedRocketIsPersistent = true;
    full.missionInt = 7;
    full.spacecrafts = {odd, landed};
    // A negative anomaly with 17 significant digits: it must come back neither wrapped into one
    // turn nor rounded.
    full.planets = {{"Earth", -1234.5678901234567}, {"Moon", 0.1}};
    World none;
    none.rocket_focused_id = -1;
    const Case cases[] = {{"every field", full}, {"an empty world without focus", none}};

    // Both cases write to the same path, so the second also shows that a shorter world fully
    // replaces a longer one: leftover text would make the read or the list sizes fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path path = dir / "World.info";
        ASSERT_TRUE(WorldFile::Write(path, c.world));
        const WorldFile::ReadResult read = WorldFile::Read(path);
        ASSERT_EQ(read.status, WorldFile::Status::Read) << read.error;
        const World& back = read.world;
        EXPECT_EQ(back.name, c.world.name);
        EXPECT_EQ(back.rocket_focused_id, c.world.rocket_focused_id);
        EXPECT_EQ(back.lastGeneratedRocketName, c.world.lastGeneratedRocketName);
        EXPECT_EQ(back.lastGeneratedRocketLaunchLocation, c.world.lastGeneratedRocketLaunchLocation);
        EXPECT_EQ(back.lastGeneratedRocketIsPersistent, c.world.lastGeneratedRocketIsPersistent);
        EXPECT_EQ(back.missionInt, c.world.missionInt);
        // The loop below indexes both lists with the same i, so a difference in size has to end
        // the test here instead of reading past the end.
        ASSERT_EQ(back.spacecrafts.size(), c.world.spacecrafts.size());
        for (size_t i = 0; i < back.spacecrafts.size(); ++i) {
            ExpectSameRecord(back.spacecrafts[i], c.world.spacecrafts[i]);
            for (float angle : {back.spacecrafts[i].rotation.x, back.spacecrafts[i].rotation.y,
                                back.spacecrafts[i].rotation.z}) {
                EXPECT_GE(angle, 0.0f);
                EXPECT_LT(angle, 360.0f);
            }
        }
        ASSERT_EQ(back.planets.size(), c.world.planets.size());
        for (size_t i = 0; i < back.planets.size(); ++i) {
            EXPECT_EQ(back.planets[i].planet_name, c.world.planets[i].planet_name);
            // Exact equality is meant, with no tolerance: a phase that drifted a little on each
            // save and load would move the planet over time.
            EXPECT_EQ(back.planets[i].EccentricAnomaly, c.world.planets[i].EccentricAnomaly);
        }

        // The text: pretty-printed, keys in the world's own order, absent strings empty.
        const std::string text = engine::ReadTextFile(path).value();
        const engine::Json json = engine::ParseJson(text, "World.info").value();
        std::vector<std::string> keys;
        for (const auto& item : json.items()) keys.push_back(item.key());
        // ElementsAre fixes the order and the full set, so a key that is added, dropped or moved
        // in the writer fails here until this list is changed with it.
        EXPECT_THAT(keys, ElementsAre("name", "rocket_focused_id", "lastGeneratedRocketName",
                                      "lastGeneratedRocketLaunchLocation", "lastGeneratedRocketIsPersistent",
                                      "missionInt", "spacecrafts", "planets"));
        EXPECT_THAT(text, HasSubstr("\n  \"name\": "));
        // For the empty world this loop and the next one run zero times; the keys of crafts and
        // planets are checked by the first case alone.
        for (const auto& craft : json["spacecrafts"]) {
            std::vector<std::string> craftKeys;
            for (const auto& item : craft.items()) craftKeys.push_back(item.key());
            EXPECT_THAT(craftKeys, ElementsAre("id", "launch_id", "build_name", "reference_planet", "state",
                                               "accomplishments", "position", "velocity", "apogee", "perigee",
                                               "rotation", "throttle"));
        }
        for (const auto& planet : json["planets"]) {
            std::vector<std::string> planetKeys;
            for (const auto& item : planet.items()) planetKeys.push_back(item.key());
            EXPECT_THAT(planetKeys, ElementsAre("planet_name", "EccentricAnomaly"));
        }
    }
}

TEST(WorldFileTest, MissingKeysKeepTheDefaultsAndUnknownKeysAreIgnored) {
    engine::test::TempDir dir;
    const fs::path path = dir / "World.info";
    // The file holds one known top-level value, one key the format does not have, and a craft with
    // nothing but its id, so the checks below see the defaults of both the world and a record.
    ASSERT_TRUE(engine::WriteFileAtomic(path, R"({"rocket_focused_id": 4, "weather": "fine", "spacecrafts": [{"id": 4}]})"));
    const WorldFile::ReadResult read = WorldFile::Read(path);
    ASSERT_EQ(read.status, WorldFile::Status::Read);
    EXPECT_EQ(read.world.name, "DefaultWorld");
    EXPECT_EQ(read.world.rocket_focused_id, 4);
    EXPECT_EQ(read.world.lastGeneratedRocketName, "");
    EXPECT_FALSE(read.world.lastGeneratedRocketIsPersistent);
    EXPECT_EQ(read.world.missionInt, 0);
    ASSERT_EQ(read.world.spacecrafts.size(), 1u);
    EXPECT_EQ(read.world.spacecrafts[0].throttle, 0.0f);
    EXPECT_TRUE(read.world.planets.empty());

    // A file that is not there has a status of its own, apart from one that cannot be understood:
    // a caller can start fresh in the first case and must preserve the file in the second.
    EXPECT_EQ(WorldFile::Read(dir / "none.info").status, WorldFile::Status::Missing);
    // Three ways to be unreadable: JSON cut short, valid JSON whose top level is an array and not
    // an object, and an empty file. Each must give an error that names the path, as the log is
    // where a player's broken file is traced.
    for (const char* text : {"{\"spacecrafts\": [", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::WriteFileAtomic(path, text));
        const WorldFile::ReadResult bad = WorldFile::Read(path);
        EXPECT_EQ(bad.status, WorldFile::Status::Unreadable);
        EXPECT_THAT(bad.error, HasSubstr(path.string()));
    }
}

TEST(WorldFileTest, NumbersThatAreNotNumbersAreWrittenAsNullAndReadBackAsNaN) {
    engine::test::TempDir dir;
    const fs::path path = dir / "World.info";
    World w;
    w.spacecrafts = {Craft(1), Craft(2)};
    w.spacecrafts[1].position.y = kNaN;
    // JSON has no literal for infinity or NaN, so both become null. The file therefore can't tell
    // which of the two a value was.
    w.spacecrafts[1].velocity.z = std::numeric_limits<double>::infinity();
    w.spacecrafts[1].rotation.x = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(WorldFile::Write(path, w));
    const engine::Json json = engine::ParseJson(engine::ReadTextFile(path).value(), "World.info").value();
    EXPECT_TRUE(json["spacecrafts"][1]["position"]["y"].is_null());
    EXPECT_TRUE(json["spacecrafts"][1]["velocity"]["z"].is_null());
    EXPECT_TRUE(json["spacecrafts"][1]["rotation"]["x"].is_null());

    const WorldFile::ReadResult read = WorldFile::Read(path);
    ASSERT_EQ(read.status, WorldFile::Status::Read);
    ASSERT_EQ(read.world.spacecrafts.size(), 2u);
    EXPECT_TRUE(WorldFile::HasFiniteState(read.world.spacecrafts[0]));
    EXPECT_TRUE(std::isnan(read.world.spacecrafts[1].position.y));
    // The null costs only its own number: x beside it is read back exactly, and the file as a
    // whole still counts as read. Whether to use such a record is left to the caller, which can
    // ask HasFiniteState.
    EXPECT_EQ(read.world.spacecrafts[1].position.x, w.spacecrafts[1].position.x);
    EXPECT_FALSE(WorldFile::HasFiniteState(read.world.spacecrafts[1]));
}

// --- loading -----------------------------------------------------------------------------------

using WorldLoadTest = WorldScene;

TEST_F(WorldLoadTest, TheFocusedSpacecraftIsBuiltTheOthersWaitInTheBackgroundAndIdsCountFromTheHighest) {
    World w;
    w.rocket_focused_id = 4;
    w.spacecrafts = {Craft(1, "One"), Craft(4, "Four"), Craft(9, "Nine")};
    OpenWorld(w, 2);

    // The counter is one past the highest id, 9 + 1 = 10, and not one past the number of records,
    // which would be 4 here and collide with the focused craft.
    EXPECT_EQ(manager.idCounter, 10);
    ASSERT_EQ(spacecrafts.transform().childCount(), 1);
    engine::GameObject& built = spacecrafts.transform().GetChild(0).gameObject();
    EXPECT_EQ(RocketManagement::RocketFocused.get(), &built);
    EXPECT_EQ(built.name(), "Four");
    EXPECT_EQ(built.transform().childCount(), 2);
    const PartGravity& body = *built.GetComponent<PartGravity>();
    EXPECT_EQ(body.id, 4);
    // Id 4 is the record at index 1, so this compares the built body with its own record and not
    // with the first in the list.
    EXPECT_EQ(body.position.x, w.spacecrafts[1].position.x);
    EXPECT_EQ(RocketManagement::NearestPlanet.get(), world.Find("Earth"));
    ASSERT_EQ(background.AllSpacecrafts.size(), 3u);
    EXPECT_EQ(background.AllSpacecrafts[2].build_name, "Nine");
    // The background list holds the focused craft too, and the flag at its index marks it as the
    // built one. The records, flags and timers run in parallel: index i means the same craft in
    // all three.
    EXPECT_EQ(background.isActive, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(background.AllSpacecraftsPhysicsTimer, (std::vector<float>{0.0f, 0.0f, 0.0f}));
}

TEST_F(WorldLoadTest, ARecordWithANumberThatIsNotANumberIsLeftOutButItsIdStillCounts) {
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {Craft(2), Craft(8), Craft(3)};
    // The value has to be one whose text appears nowhere earlier in the file, because the
    // replacement below changes the first match it finds.
    w.spacecrafts[2].velocity.z = -7.75;
    WriteWorld(w);
    WriteCopy(2, ProbeDesign("Two"));
    // As another program may have written them: null and the names of the special numbers.
    std::string text = engine::ReadTextFile(worldInfo()).value();
    // Dumping the number through the same JSON functions gives the text to look for in the file.
    // If the two ever differed, find would return npos and replace would throw, so the test could
    // not pass by changing nothing.
    const std::string x8 = engine::DumpJson(engine::ToJson(Craft(8).position.x));
    const std::string vz3 = engine::DumpJson(engine::ToJson(w.spacecrafts[2].velocity.z));
    text.replace(text.find(x8), x8.size(), "null");
    // The quoted form puts a string where a number belongs, a different path through the reader
    // than the null above.
    text.replace(text.find(vz3), vz3.size(), "\"-Infinity\"");
    ASSERT_TRUE(engine::WriteFileAtomic(worldInfo(), text));
    engine::test::LogCapture log;
    OpenFlight();

    ASSERT_EQ(background.AllSpacecrafts.size(), 1u);
    EXPECT_EQ(background.AllSpacecrafts[0].id, 2);
    // The highest id in the file is 8, so the counter is 9 even though record 8 was dropped.
    // Counted from the one kept record it would be 3, and a new launch would take an id whose
    // design copy may still be on disk.
    EXPECT_EQ(manager.idCounter, 9);
    EXPECT_EQ(log.count("is not a number; left out"), 2);
    EXPECT_TRUE(log.contains("spacecraft 8"));
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr);

    // The next save writes the world without them.
    ASSERT_TRUE(manager.DefaultSaveWorld());
    const World saved = ReadWorld();
    // The dropped records are gone from the file after this save, since it is made from what was
    // loaded and not from the old text.
    ASSERT_EQ(saved.spacecrafts.size(), 1u);
    EXPECT_EQ(saved.spacecrafts[0].id, 2);
}

TEST_F(WorldLoadTest, TheWorldBringsBackTheLaunchChoiceTheMissionAndThePlanetsPhases) {
    World w;
    w.rocket_focused_id = 1;
    w.lastGeneratedRocketName = "Moon Lander";
    w.lastGeneratedRocketLaunchLocation = "Kourou";
    w.lastGeneratedRocketIsPersistent = true;
    w.missionInt = 5;
    w.planets = {{"Earth", -2.5}, {"Moon", 1.25}};
    w.spacecrafts = {Craft(1)};
    WriteWorld(w);
    WriteCopy(1, ProbeDesign("One"));
    engine::GameObject& again = world.CreateGameObject("LaunchAgain");
    // The button starts switched off, so finding it active later shows that the load turned it on
    // because there is a design to launch again.
    again.SetActive(false);
    manager.launchAgainButton1 = &again;
    OpenFlight();

    EXPECT_EQ(RocketGenerator::rocketName, "Moon Lander");
    EXPECT_EQ(RocketGenerator::launchLocationName, "Kourou");
    EXPECT_TRUE(RocketGenerator::rocketIsPersistent);
    EXPECT_EQ(MissionManager::missionInt, 5);
    EXPECT_TRUE(again.activeSelf());
    // The phase is taken as stored: -2.5 is not shifted into the range 0 to 2π.
    EXPECT_EQ(BodyOf(world, "Earth").OE.EccentricAnomaly, -2.5);
    EXPECT_EQ(BodyOf(world, "Moon").OE.EccentricAnomaly, 1.25);
    // The Moon stands where its anomaly puts it: on its ellipse around Earth at r = a (1 - e cos E).
    const double a = 3.84e7, e = 0.05;
    // With E = 1.25, cos E is about 0.3153, so r = 3.84e7 * (1 - 0.05 * 0.3153), about 37,794,581.
    // The check shows that the load also moved the body, and did not merely store the anomaly.
    EXPECT_NEAR(BodyOf(world, "Moon").localPosition.magnitude(), a * (1.0 - e * std::cos(1.25)), 1.0);

    // Saving writes the same phases and the launch choice back.
    ASSERT_TRUE(manager.DefaultSaveWorld());
    const World saved = ReadWorld();
    // Two planets were loaded but three are saved: the list is made from the bodies in the scene,
    // so one the old file did not mention gets its phase written as well.
    ASSERT_EQ(saved.planets.size(), 3u);
    for (const PlanetData& planet : saved.planets)
        EXPECT_EQ(planet.EccentricAnomaly, BodyOf(world, planet.planet_name.c_str()).OE.EccentricAnomaly);
    EXPECT_EQ(saved.lastGeneratedRocketName, "Moon Lander");
    EXPECT_EQ(saved.lastGeneratedRocketLaunchLocation, "Kourou");
    EXPECT_TRUE(saved.lastGeneratedRocketIsPersistent);
    EXPECT_EQ(saved.missionInt, 5);
}

TEST_F(WorldLoadTest, AnEmptySiteKeepsTheCurrentOneAndAnEmptyDesignLeavesNothingToLaunchAgain) {
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {Craft(1)};
    WriteWorld(w);
    WriteCopy(1, ProbeDesign("One"));
    // Both statics are set before the load because an empty string in the file means something
    // different for each: the site keeps its current value, while the design name is reset to no
    // value at all, not to an empty string.
    RocketGenerator::launchLocationName = "Baikonur";
    RocketGenerator::rocketName = "Earlier";
    engine::GameObject& again = world.CreateGameObject("LaunchAgain");
    manager.launchAgainButton1 = &again;
    OpenFlight();
    EXPECT_EQ(RocketGenerator::launchLocationName, "Baikonur");
    EXPECT_FALSE(RocketGenerator::rocketName.has_value());
    EXPECT_FALSE(again.activeSelf());
}

TEST_F(WorldLoadTest, APlanetTheSceneDoesNotHaveCostsOnlyItsOwnPhase) {
    World w;
    w.rocket_focused_id = 1;
    // The unknown planet comes first on purpose: a load that gave up at it would leave the Moon
    // without its phase.
    w.planets = {{"Vulcan", 3.0}, {"Moon", 0.75}};
    w.spacecrafts = {Craft(1)};
    WriteWorld(w);
    WriteCopy(1, ProbeDesign("One"));
    engine::test::LogCapture log;
    OpenFlight();
    EXPECT_TRUE(log.contains("there is no planet \"Vulcan\""));
    EXPECT_EQ(BodyOf(world, "Moon").OE.EccentricAnomaly, 0.75);
    EXPECT_NE(RocketManagement::RocketFocused.get(), nullptr);
}

TEST_F(WorldLoadTest, WithNothingToFlyThePlannerOpens) {
    struct Case {
        const char* what;
        int32_t focus;
        bool copyWritten;
    };
    // The three cases fail at different steps: no focus is set, the focus matches no record (only
    // id 1 exists), or the record is there but the design to build it from is not.
    const Case cases[] = {{"no focus", -1, true}, {"a focus no record has", 6, true}, {"a focus without a design copy", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The loop runs over a copy of the child list, since SetParent takes each child out of the
        // live one while the loop is still going.
        for (engine::Transform* child : std::vector<engine::Transform*>(spacecrafts.transform().children())) {
            child->SetParent(nullptr, false);
            world.Destroy(child->gameObject());
        }
        // The three lists are parallel and must be emptied together; records left from the case
        // before would also spoil the count of 1 checked below.
        background.AllSpacecrafts.clear();
        background.isActive.clear();
        background.AllSpacecraftsPhysicsTimer.clear();
        // The copy that an earlier case wrote would otherwise still be there in the third case,
        // and its craft could be built after all.
        fs::remove(copy(1));
        World w;
        w.rocket_focused_id = c.focus;
        w.spacecrafts = {Craft(1)};
        WriteWorld(w);
        if (c.copyWritten) WriteCopy(1, ProbeDesign("One"));
        engine::test::LogCapture log;
        manager.LoadWorld("DefaultWorld");
        EXPECT_TRUE(log.contains("scene named \"Planner\"")) << "the planner was asked for";
        // Even with nothing to fly, the record reaches the background list, so the world's crafts
        // are still known while the planner is asked for.
        EXPECT_EQ(background.AllSpacecrafts.size(), 1u);
        Step();
    }
}

TEST_F(WorldLoadTest, AnUnreadableWorldIsKeptAsideReportedAndNeverWrittenOver) {
    // The window's heading is compared as English text further down, so the translations have to
    // be loaded before the flight opens.
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
    const std::string broken = "{\"name\": \"DefaultWorld\", \"spacecrafts\": [{\"id\": 3,";
    WriteText(worldInfo(), broken);
    engine::test::LogCapture log;
    OpenFlight();

    EXPECT_FALSE(fs::exists(worldInfo()));
    std::vector<fs::path> aside;
    // The name goes on after the prefix, so the file is searched for by how it begins; exactly one
    // must turn up, or the same world was set aside twice.
    for (const auto& entry : fs::directory_iterator(worldInfo().parent_path()))
        if (entry.path().filename().string().starts_with("World.info.unreadable-")) aside.push_back(entry.path());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadText(aside[0]), broken);
    EXPECT_TRUE(log.contains("kept as " + aside[0].string()));
    EXPECT_TRUE(log.contains("scene named \"Planner\"")) << "the planner was asked for";
    const std::vector<TemplateWindow*> windows = Windows();
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]->HeadingText->text(), "Your world could not be read");

    // A later save or launch starts a new world beside it.
    RocketGenerator::rocketName = "Sky";
    ASSERT_TRUE(WriteDesign(design("Sky"), ProbeDesign("Sky")));
    // With World.info moved away, the launch finds no world and writes a new one holding only its
    // own craft. The check after it shows that this left the kept file alone.
    ASSERT_TRUE(generator.Generate());
    EXPECT_EQ(ReadText(aside[0]), broken);
    EXPECT_EQ(ReadWorld().spacecrafts.size(), 1u);
}

// --- saving ------------------------------------------------------------------------------------

using WorldSaveTest = WorldScene;

TEST_F(WorldSaveTest, WithoutAFocusedVehicleNothingIsWritten) {
    World w;
    w.rocket_focused_id = 3;
    w.spacecrafts = {Craft(3)};
    WriteWorld(w);  // no design copy: nothing is built
    const std::string before = ReadText(worldInfo());
    // The time is compared as well as the text, because a save that rewrote the same content would
    // go unnoticed by the text alone.
    const auto written = fs::last_write_time(worldInfo());
    OpenFlight();
    ASSERT_EQ(RocketManagement::RocketFocused.get(), nullptr);
    EXPECT_FALSE(manager.SaveWorld(3));
    EXPECT_FALSE(manager.DefaultSaveWorld());
    // Pausing and quitting are run too, since they come without the player asking for a save and
    // must follow the same rule when nothing is focused.
    manager.OnApplicationPause(true);
    manager.OnApplicationQuit();
    EXPECT_EQ(ReadText(worldInfo()), before);
    EXPECT_EQ(fs::last_write_time(worldInfo()), written);
}

TEST_F(WorldSaveTest, LiveVehiclesWithACommandPartAreSavedFirstDebrisIsDroppedAndHiddenRecordsComeBackUnchanged) {
    SpaceCrafts hidden = Craft(7, "Far away");
    hidden.reference_planet = "Moon";
    // Values like 1/3 and -2e-17 would change if the record were computed anew or passed through
    // float. They come back equal only if the background record is written as it was read.
    hidden.position = {1.0 / 3.0, -2e-17, 1e15};
    hidden.rotation = {359.5f, 0.0f, 1e-3f};
    hidden.accomplishments = {"land_Moon"};
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {hidden, Craft(2, "Flown")};
    OpenWorld(w, 3);
    engine::GameObject& flown = *RocketManagement::RocketFocused;
    // All three angles lie outside 0 to 360, while the file allows only 0 up to but not including
    // 360, so the save has to bring them into range.
    flown.transform().setEulerAngles({-90.0f, 370.0f, -0.5f});

    // A stage without a command part beside it, as a separation leaves one.
    engine::GameObject& stage = SpacecraftBuilder::InstantiateSpaceCraft("Flown (Stage)", {700500.0, 0.0, 0.0},
                                                                          {}, {});
    Parts tank;
    tank.name = "Tank";
    tank.id = 1;
    SpacecraftBuilder::InstantiatePart(tank, stage, true, *catalogue);
    const int32_t stageId = stage.GetComponent<PartGravity>()->id;
    // A copy under the stage's id is put on disk beforehand, so the end of the test can tell that
    // dropping the debris neither deletes nor rewrites it.
    WriteCopy(stageId, ProbeDesign("old copy of the stage"));

    ASSERT_TRUE(manager.SaveWorld(2));
    const World saved = ReadWorld();
    // Three crafts exist at this point, but two are saved: the flown one and the hidden one. The
    // flown one comes first although it was second in the file.
    ASSERT_EQ(saved.spacecrafts.size(), 2u);
    const SpaceCrafts& live = saved.spacecrafts[0];
    // The comparison is with the vehicle as it is now, turned into a record, and not with the
    // record it was loaded from: its rotation was changed above.
    ExpectSameRecord(live, SpaceCraftToData(flown));
    EXPECT_EQ(live.id, 2);
    EXPECT_EQ(live.build_name, "Flown");
    EXPECT_EQ(live.reference_planet, "Earth");
    EXPECT_EQ(live.throttle, 42.0f);
    for (float angle : {live.rotation.x, live.rotation.y, live.rotation.z}) {
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 360.0f);
    }
    ExpectSameRecord(saved.spacecrafts[1], hidden);
    EXPECT_EQ(saved.rocket_focused_id, 2);
    // The flown vehicle's copy is rewritten from its parts; the stage's old copy stays on disk.
    const auto flownCopy = ReadDesign(copy(2));
    ASSERT_TRUE(flownCopy);
    EXPECT_EQ(flownCopy.value().Parts.size(), 3u);
    EXPECT_EQ(flownCopy.value().version_number, DesignFileVersion());
    EXPECT_EQ(ReadDesign(copy(stageId)).value().name, "old copy of the stage");
}

// Standing still relative to the body's centre is a radial orbit: it would fall straight down, so
// its apoapsis is where it stands and its periapsis the centre; both are saved as finite numbers.
TEST_F(WorldSaveTest, AVehicleStandingStillIsSavedOnItsRadialOrbit) {
    SpaceCrafts landed = Craft(1);
    landed.state = "Landed";
    // Without speed the energy is -mu/r, which gives a semi-major axis of r/2 and an eccentricity
    // of 1. For r = 700,000 the apoapsis is 350,000 * (1 + 1) = 700,000 and the periapsis 350,000
    // * (1 - 1) = 0.
    landed.velocity = engine::DoubleVector3::zero();
    // The loaded apsides are both 0, so an apogee equal to the distance can only come from the
    // save computing it.
    landed.apogee = landed.perigee = 0.0f;
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {landed};
    OpenWorld(w);
    engine::test::LogCapture log;
    ASSERT_TRUE(manager.DefaultSaveWorld());
    const World saved = ReadWorld();
    EXPECT_NEAR(saved.spacecrafts[0].apogee, static_cast<float>(landed.position.magnitude()), 1.0f);
    EXPECT_NEAR(saved.spacecrafts[0].perigee, 0.0f, 1.0f);
    EXPECT_FALSE(log.contains("cannot be stored"));
}

// Every save keeps the World.info it replaces as the newest backup.
TEST_F(WorldSaveTest, ASaveKeepsTheWorldItReplacesAsTheNewestBackup) {
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {Craft(1)};
    OpenWorld(w);
    const std::string before = engine::ReadTextFile(worldInfo()).value();
    ASSERT_TRUE(manager.DefaultSaveWorld());
    const fs::path newest = WorldBackupFolder(worldInfo()) / "World.info.1";
    ASSERT_TRUE(fs::exists(newest));
    EXPECT_EQ(engine::ReadTextFile(newest).value(), before);
    // The loaded world had no planets and the save adds them, so old and new text differ. Were
    // they equal, the check above could not tell a backup of the old world from a copy of the new
    // one.
    EXPECT_NE(engine::ReadTextFile(worldInfo()).value(), before) << "the save wrote the planets' phases";
}

TEST_F(WorldSaveTest, ADesignCopyThatCannotBeWrittenLeavesWorldInfoAsItWas) {
    World w;
    w.rocket_focused_id = 2;
    w.spacecrafts = {Craft(2)};
    OpenWorld(w);
    const std::string before = ReadText(worldInfo());
    fs::remove(copy(2));
    // A folder with something in it now has the copy's name, so no file can be put in its place.
    // World.info must then stay as it is, or it would hold new records beside a design that was
    // not saved.
    fs::create_directories(copy(2) / "in the way");
    engine::test::LogCapture log;
    EXPECT_FALSE(manager.DefaultSaveWorld());
    EXPECT_EQ(ReadText(worldInfo()), before);
    EXPECT_TRUE(log.contains("keeps its old content"));
    EXPECT_TRUE(log.contains(copy(2).string()));
}

// World.info that cannot be replaced (a folder stands where its temporary copy is written, which
// stops even a user who may write anywhere): the old file stays, the player is told, the log names
// the file and the reason, and the flight goes on; a quicksave is not made of the older world.
TEST_F(WorldSaveTest, AWorldThatCannotBeWrittenKeepsTheOldFileTellsThePlayerAndTheFlightGoesOn) {
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {Craft(1)};
    OpenWorld(w);
    const std::string before = ReadText(worldInfo());
    fs::path inTheWay = worldInfo();
    // The temporary file's name ends in the process id, and the test runs in the same process as
    // the save, so this is exactly the path the save will try to create.
    inTheWay += ".tmp-" + std::to_string(::getpid());
    fs::create_directories(inTheWay);
    engine::test::LogCapture log;
    EXPECT_FALSE(manager.DefaultSaveWorld());
    EXPECT_EQ(ReadText(worldInfo()), before);
    // No translations are loaded in this test, so the message shows as its key.
    EXPECT_EQ(FadeText(), "fadetext.worldnotsaved");
    EXPECT_TRUE(log.contains("World not saved, " + worldInfo().string() + " keeps its old content")) << log.text();
    EXPECT_TRUE(log.contains("cannot create the temporary file")) << log.text();

    // A quicksave first saves the current world. As that fails here, it must stop before copying,
    // or the player would later load an older moment than the one they meant to keep.
    manager.MakeQuicksave();
    EXPECT_EQ(FadeText(), "fadetext.quicksavefailed");
    EXPECT_FALSE(fs::exists(data("Worlds/Quicksave/World.info")));
    Step(10);
    ASSERT_NE(RocketManagement::RocketFocused.get(), nullptr) << "the flight goes on";

    fs::remove_all(inTheWay);
    // The same call succeeds once the folder is gone, so the failure left nothing behind that
    // blocks later saves.
    EXPECT_TRUE(manager.DefaultSaveWorld());
    EXPECT_NE(ReadText(worldInfo()), before);
}

TEST_F(WorldSaveTest, RemovingARecordKeepsItsFilesAndNeverTouchesAnUnreadableWorld) {
    World w;
    w.spacecrafts = {Craft(1), Craft(2), Craft(3)};
    WriteWorld(w);
    WriteCopy(2, ProbeDesign("Two"));
    // This works on the file alone: no flight has been opened, and the other records keep their
    // order.
    ASSERT_TRUE(WorldManager::RemoveIDFromWorld(2));
    const World after = ReadWorld();
    ASSERT_EQ(after.spacecrafts.size(), 2u);
    EXPECT_EQ(after.spacecrafts[0].id, 1);
    EXPECT_EQ(after.spacecrafts[1].id, 3);
    EXPECT_TRUE(fs::exists(copy(2)));

    WriteText(worldInfo(), "not a world");
    engine::test::LogCapture log;
    EXPECT_FALSE(WorldManager::RemoveIDFromWorld(1));
    // Unlike loading a world, removing a record does not set an unreadable file aside; it stays
    // under its own name with its text unchanged.
    EXPECT_EQ(ReadText(worldInfo()), "not a world");
    EXPECT_TRUE(log.contains("Spacecraft 1 not removed"));
}

// --- the quicksave -----------------------------------------------------------------------------

using QuicksaveTest = WorldScene;

TEST_F(QuicksaveTest, ALaunchAfterTheQuicksaveIsGoneWhenItIsLoadedButItsDesignCopyStays) {
    ASSERT_TRUE(TranslationManager::LoadTranslations(&AllLanguagesAsset(), "english"));
    World w;
    w.rocket_focused_id = 1;
    w.spacecrafts = {Craft(1, "First")};
    WriteWorld(w);
    WriteCopy(1, ProbeDesign("First"));
    engine::GameObject& loadButton = world.CreateGameObject("LoadQuicksave");
    manager.LoadQuickSaveButton = &loadButton;
    // Any earlier quicksave is removed before the flight opens, because the button's first state
    // depends on whether there is one to load.
    fs::remove_all(data("Worlds/Quicksave"));
    OpenFlight();
    EXPECT_FALSE(loadButton.activeSelf());

    manager.MakeQuicksave();
    EXPECT_TRUE(loadButton.activeSelf());
    EXPECT_EQ(FadeText(), "Quicksave made");
    // The quicksave is a plain copy of the world just saved, so the two files match byte for byte.
    EXPECT_EQ(ReadText(data("Worlds/Quicksave/World.info")), ReadText(worldInfo()));

    ASSERT_TRUE(WriteDesign(design("Second"), ProbeDesign("Second")));
    RocketGenerator::rocketName = "Second";
    planetCatalogue.celestial_bodies[0].launch_locations = {Site("Alcantara", "Earth", {0.0, 637100.0, 0.0})};
    // The loaded world's highest id is 1, so the launch gets id 2 and is written to World.info at
    // once, which the next line relies on.
    ASSERT_EQ(generator.Generate().value(), 2);
    ASSERT_EQ(ReadWorld().spacecrafts.size(), 2u);

    manager.LoadQuicksave();
    EXPECT_EQ(FadeText(), "Quicksave loaded");
    const World back = ReadWorld();
    ASSERT_EQ(back.spacecrafts.size(), 1u);
    EXPECT_EQ(back.spacecrafts[0].build_name, "First");
    EXPECT_EQ(back.rocket_focused_id, 1);
    // Loading puts the quicksave's files over the current world but does not delete what the
    // quicksave lacks, so the design of craft 2 stays although no record names it now.
    EXPECT_TRUE(fs::exists(copy(2)));
}

TEST_F(QuicksaveTest, LoadingAQuicksaveThatWasNeverMadeChangesNothing) {
    World w;
    w.spacecrafts = {Craft(4)};
    WriteWorld(w);
    const std::string before = ReadText(worldInfo());
    manager.LoadQuicksave();
    EXPECT_EQ(ReadText(worldInfo()), before);
}

TEST_F(QuicksaveTest, ACopyCutShortInTheDesignCopiesLeavesTheQuicksavesWorldInfoAsItWas) {
    World older;
    // The old world has one craft and the new one two, so the number read at the end tells which
    // World.info is in the quicksave's folder.
    older.spacecrafts = {Craft(1)};
    ASSERT_TRUE(WorldFile::Write(data("Worlds/Quicksave/World.info"), older));
    World newer;
    newer.spacecrafts = {Craft(1), Craft(2)};
    WriteWorld(newer);
    WriteCopy(2, ProbeDesign("Two"));
    // The quicksave's copy 2 cannot be replaced: a folder stands in its place.
    fs::create_directories(copy(2, "Quicksave") / "in the way");
    EXPECT_THROW(FileUtils::CopyDirectory(data("Worlds/DefaultWorld"), data("Worlds/Quicksave")), fs::filesystem_error);
    const WorldFile::ReadResult quick = WorldFile::Read(data("Worlds/Quicksave/World.info"));
    ASSERT_EQ(quick.status, WorldFile::Status::Read);
    // Still one craft: the copy failed among the designs before World.info was replaced. The order
    // matters, because a World.info that arrived first would name crafts whose designs had not
    // been copied.
    EXPECT_EQ(quick.world.spacecrafts.size(), 1u);
}

}  // namespace
}  // namespace orvanta::test
