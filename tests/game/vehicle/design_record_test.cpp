// Design files: the exact keys and their order, the defaults of missing keys, the version test and
// malformed files.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/JsonDocument.h"
#include "game/vehicle/DesignRecord.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace orvanta {
namespace {

// Lists keys in the object's own iteration order, so comparing the result with a vector checks the
// order as well as the names. Width before Height before Depth is not alphabetical, so a sorted
// object would fail.
std::vector<std::string> KeysOf(const engine::Json& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

// The tank fills one entry each of pctm, piping and fluid and the engine fills none, so one design
// covers both filled and empty arrays. The link runs both ways: the tank lists id 2, and the
// engine lists id 1 and names it as father.
SavedRocket TankOnEngine() {
    SavedRocket design;
    design.name = "Hopper";
    design.version_number = "1.0.0";
    Parts tank;
    tank.name = "Fuel Tank";
    tank.id = 1;
    tank.id_father = -1;
    tank.id_connected = {2};
    tank.pos = {0.0f, 1.5f, 0.0f};
    tank.rot = {0.0f, 90.0f, 0.0f};
    // Positional, in the order Width, Height, Depth, PaintStyle. The fluid entry below runs
    // chemical_formula, mass, density, volume; reordering the fields of either struct would
    // silently change what these numbers mean.
    tank.pctm.push_back({0.75f, 1.5f, 0.0f, 3});
    tank.piping.push_back({});
    tank.fluid.push_back({"C", 0.0f, 800.0f, 2.5f});
    Parts engine;
    engine.name = "Engine Small";
    engine.id = 2;
    engine.id_father = 1;
    engine.id_connected = {1};
    engine.state = 1;
    // The tests rely on this order: the tank is Parts[0] and the engine Parts[1].
    design.Parts = {tank, engine};
    return design;
}

TEST(DesignRecord, WritesEveryKeyInDeclarationOrder) {
    const engine::Json json = engine::ToJson(TankOnEngine());
    EXPECT_EQ(KeysOf(json), (std::vector<std::string>{"name", "version_number", "Parts"}));
    const engine::Json& tank = json["Parts"][0];
    EXPECT_EQ(KeysOf(tank), (std::vector<std::string>{"name", "id", "id_connected", "id_father", "pos", "rot",
                                                       "state", "simmetry", "pctm", "piping", "fluid"}));
    EXPECT_EQ(KeysOf(tank["pos"]), (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(KeysOf(tank["pctm"][0]), (std::vector<std::string>{"Width", "Height", "Depth", "PaintStyle"}));
    EXPECT_EQ(KeysOf(tank["piping"][0]),
              (std::vector<std::string>{"pipe_type", "pipe_radius", "originPipeEnd_id", "endPipeOrigin_id",
                                        "originPipeEnd_pipemanager_id", "endPipeOrigin_pipemanager_id"}));
    EXPECT_EQ(KeysOf(tank["fluid"][0]), (std::vector<std::string>{"chemical_formula", "mass", "density", "volume"}));
    // The design never sets simmetry, so this is the default of 1 being written out.
    EXPECT_EQ(tank["simmetry"], 1);
    // These two arrays are written although the reader ignores them, so the key stays in the file
    // with an empty list.
    EXPECT_EQ(tank["piping"][0]["pipe_type"], engine::Json::array());
    EXPECT_EQ(tank["piping"][0]["pipe_radius"], engine::Json::array());
    // A part without paint, size or node has empty arrays, not missing keys.
    const engine::Json& engineJson = json["Parts"][1];
    EXPECT_EQ(engineJson["pctm"], engine::Json::array());
    EXPECT_EQ(engineJson["piping"], engine::Json::array());
    EXPECT_EQ(engineJson["fluid"], engine::Json::array());
}

TEST(DesignRecord, FileRoundTripKeepsEveryValue) {
    engine::test::TempDir dir;
    const SavedRocket design = TankOnEngine();
    ASSERT_TRUE(WriteDesign(dir / "Hopper.build", design).ok());
    auto read = ReadDesign(dir / "Hopper.build");
    ASSERT_TRUE(read.ok()) << read.error();
    // Comparing texts covers each written key at once. It cannot see a key the writer drops, since
    // both texts would then lack it; the two direct checks below catch that for the density, which
    // would come back as 1000 instead of 800, and for the width.
    EXPECT_EQ(DesignToText(read.value()), DesignToText(design));
    EXPECT_EQ(read.value().Parts[0].fluid[0].density, 800.0f);
    EXPECT_EQ(read.value().Parts[0].pctm[0].Width, 0.75f);
}

TEST(DesignRecord, MissingKeysKeepTheDefaults) {
    // The empty objects inside pctm and piping still produce one entry each, so the defaults of
    // the nested records are tested along with those of the part.
    auto read = DesignFromText(R"({"Parts": [{"name": "Probe", "fluid": [{"chemical_formula": "C"}],
                                  "pctm": [{}], "piping": [{}]}]})",
                               "sparse.build");
    ASSERT_TRUE(read.ok()) << read.error();
    const SavedRocket& design = read.value();
    EXPECT_EQ(design.name, "");
    EXPECT_EQ(design.version_number, "");
    ASSERT_EQ(design.Parts.size(), 1u);
    const Parts& part = design.Parts[0];
    EXPECT_EQ(part.id, 0);
    // A missing father reads as 0, not as the -1 that marks a part without one.
    EXPECT_EQ(part.id_father, 0);
    EXPECT_TRUE(part.id_connected.empty());
    EXPECT_EQ(part.state, 0);
    // This default and the density of 1000 below are not zero, so a reader that merely cleared
    // absent fields would fail here.
    EXPECT_EQ(part.simmetry, 1);
    EXPECT_EQ(part.pos, engine::Vector3::zero());
    EXPECT_EQ(part.fluid[0].density, 1000.0f);
    EXPECT_EQ(part.fluid[0].mass, 0.0f);
    EXPECT_EQ(part.fluid[0].volume, 0.0f);
    EXPECT_EQ(part.pctm[0].Depth, 0.0f);
    EXPECT_EQ(part.pctm[0].PaintStyle, 0);
    EXPECT_TRUE(part.piping[0].originPipeEnd_id.empty());
}

TEST(DesignRecord, UnusedPipeArraysAreNotRead) {
    auto read = DesignFromText(R"({"Parts": [{"piping": [{"pipe_type": [4, 5], "pipe_radius": [0.2],
                                  "originPipeEnd_id": [7]}]}]})",
                               "old.build");
    ASSERT_TRUE(read.ok());
    const Piping& piping = read.value().Parts[0].piping[0];
    EXPECT_TRUE(piping.pipe_type.empty());
    EXPECT_TRUE(piping.pipe_radius.empty());
    // Shows that the piping object itself was read, so the two empty arrays above come from
    // ignoring those keys and not from skipping the object.
    EXPECT_EQ(piping.originPipeEnd_id, std::vector<int32_t>{7});
}

// A design whose "Parts" key appears twice, the second time empty (a hand edit that pasted an
// empty list after the real one): the parts are kept, and the reader says what it ignored.
TEST(DesignRecord, ARepeatedKeyKeepsTheFirstValueAndIsReported) {
    engine::test::TempDir dir;
    engine::test::LogCapture log;
    std::string text = DesignToText(TankOnEngine());
    // The last closing brace ends the top-level object, so the insert lands inside it as a final
    // member.
    const std::size_t end = text.rfind('}');
    text.insert(end, ",\n  \"Parts\": []\n");
    const int line = static_cast<int>(std::count(text.begin(), text.end(), '\n')) - 1;
    const std::string problem = "(top level): duplicate key \"Parts\" on line " + std::to_string(line) +
                                " ignored, the first one (line 4) is kept";

    std::vector<std::string> problems;
    auto read = DesignFromText(text, "pasted.build", &problems);
    ASSERT_TRUE(read.ok()) << read.error();
    // Had the later value won, the part list would be empty and the texts would differ.
    EXPECT_EQ(DesignToText(read.value()), DesignToText(TankOnEngine()));
    EXPECT_EQ(problems, std::vector<std::string>{problem});

    ASSERT_TRUE(engine::WriteFileAtomic(dir / "pasted.build", text).ok());
    auto file = ReadDesign(dir / "pasted.build");
    ASSERT_TRUE(file.ok()) << file.error();
    EXPECT_EQ(file.value().Parts.size(), 2u);
    // DesignFromText hands the bare problem to its caller; ReadDesign logs the same words behind
    // the file's path.
    EXPECT_TRUE(log.contains("Warning: " + (dir / "pasted.build").string() + ": " + problem)) << problem;
}

TEST(DesignVersionTest, OlderThan087) {
    struct Case {
        const char* version;
        bool older;
    };
    // Components compare as numbers from left to right. 0.8.10 is not older because 10 is above 7,
    // though as text it would sort first, and -1.9.9 is older on its first number alone. A fourth
    // component is accepted, and an empty version counts as old instead of as an error.
    const Case cases[] = {
        {"0.8.7", false}, {"0.9.0", false}, {"1.0.0", false}, {"0.8.10", false}, {"2.0.0.5", false},
        {"0.8.6", true},  {"0.7.9", true},  {"", true},       {"0.0.0", true},   {"-1.9.9", true},
    };
    for (const Case& c : cases) {
        auto older = IsOlderThan087(c.version);
        ASSERT_TRUE(older.ok()) << c.version << ": " << older.error();
        EXPECT_EQ(older.value(), c.older) << c.version;
    }
}

TEST(DesignVersionTest, MalformedVersionsFail) {
    // Covers too few components, letters, empty components, trailing characters, a leading space
    // and a number too large for 32 bits. The whole of each component must be a number: 1.2.3a
    // fails instead of being read as 1.2.3.
    for (const char* version : {"0.8", "1", "a.b.c", "1.2.x", "1..3", "1.2.", "1.2.3a", " 1.2.3", "99999999999.0.0"}) {
        auto older = IsOlderThan087(version);
        EXPECT_FALSE(older.ok()) << version;
        if (!older.ok()) {
            EXPECT_NE(older.error().find(version), std::string::npos) << older.error();
        }
    }
}

// Ties the writer to the version test: a version that did not parse, or lay below 0.8.7, would
// make freshly written designs count as old.
TEST(DesignVersionTest, FilesThisBuildWritesAreNotOld) {
    auto older = IsOlderThan087(DesignFileVersion());
    ASSERT_TRUE(older.ok());
    EXPECT_FALSE(older.value()) << DesignFileVersion();
}

TEST(DesignRecord, MalformedFilesAreErrorsOrKeepDefaults) {
    engine::test::TempDir dir;
    engine::test::LogCapture log;
    struct Case {
        const char* name;
        const char* text;
        bool loads;
    };
    // The line between failing and loading is the top level: text that does not parse, or parses
    // to something other than an object, is an error. Wrong types further inside leave the field
    // at its default and the design still loads.
    const Case cases[] = {
        {"empty.build", "", false},
        {"truncated.build", R"({"name": "Hopper", "Parts": [{"name": "Probe", "id": 1, "id_con)", false},
        {"array.build", R"([1, 2, 3])", false},
        {"null.build", "null", false},
        {"binary.build", "\x01\x02\xff\xfe", false},
        {"wrongtypes.build",
         R"({"name": 5, "Parts": [{"name": ["x"], "id": "one", "id_connected": "2", "pos": [1, 2],
             "pctm": {"Width": 1}, "fluid": [{"volume": "full"}]}, 17, {"id": 1e40}]})",
         true},
    };
    for (const Case& c : cases) {
        // The string is built up to the first zero byte. None of the texts contains one, so the
        // binary case is written whole and the first case makes an empty file.
        ASSERT_TRUE(engine::WriteFileAtomic(dir / c.name, std::string(c.text)).ok());
        auto read = ReadDesign(dir / c.name);
        EXPECT_EQ(read.ok(), c.loads) << c.name;
        if (!read.ok()) {
            EXPECT_NE(read.error().find(c.name), std::string::npos) << read.error();
        }
    }
    auto read = ReadDesign(dir / "wrongtypes.build");
    ASSERT_TRUE(read.ok());
    // The bare 17 still takes a place in the list, so the parts after it keep their index.
    ASSERT_EQ(read.value().Parts.size(), 3u);
    EXPECT_EQ(read.value().name, "");
    EXPECT_EQ(read.value().Parts[0].id, 0);
    EXPECT_TRUE(read.value().Parts[0].id_connected.empty());
    // An object where an array belongs gives no entry at all, while a bad value inside a proper
    // entry, as in the fluid below, loses only that value.
    EXPECT_TRUE(read.value().Parts[0].pctm.empty());
    EXPECT_EQ(read.value().Parts[0].fluid[0].volume, 0.0f);
    EXPECT_EQ(read.value().Parts[1].simmetry, 1);  // a number where a part was: a default part
    EXPECT_EQ(read.value().Parts[2].id, 0);        // out of range for 32 bits
    EXPECT_TRUE(log.contains("wrongtypes.build")) << "each wrong value is reported naming the file";
    EXPECT_FALSE(ReadDesign(dir / "missing.build").ok());
}

TEST(DesignFiles, RepeatedIdsAndLinksToMissingIdsAreReportedAndTheDesignStillReads) {
    engine::test::TempDir dir;
    engine::test::LogCapture log;
    // Parts 0 and 2 share id 1; part 1 lists 1 (found), 9 (missing) and -3 (missing); parts 3 to 9
    // each link to a missing id, more than are named one by one.
    std::string parts = R"({"id": 1}, {"id": 2, "id_connected": [1, 9, -3]}, {"id": 1})";
    // Gives Parts[3] to Parts[9] the ids 30 to 90 with links to 300 to 900. The index equals the
    // loop variable, and no link can hit an existing id by chance.
    for (int id = 3; id <= 9; ++id)
        parts += R"(, {"id": )" + std::to_string(id * 10) + R"(, "id_connected": [)" + std::to_string(id * 100) + "]}";
    ASSERT_TRUE(engine::WriteFileAtomic(dir / "graph.build", R"({"name": "G", "version_number": "0.9.0", "Parts": [)" +
                                                                  parts + "]}"));
    auto read = ReadDesign(dir / "graph.build");
    ASSERT_TRUE(read.ok()) << read.error();
    EXPECT_EQ(read.value().Parts.size(), 10u);
    const std::string file = (dir / "graph.build").string();
    // Only the later part counts as the repeat, so two parts sharing id 1 are reported as one.
    EXPECT_TRUE(log.contains(file + ": Parts: 1 part repeats the id of an earlier part (the first: Parts[2] with id 1)"))
        << log.text();
    // One line per part lists its missing ids in file order; id 1, which exists, is left out.
    EXPECT_TRUE(log.contains(file + ": Parts[1].id_connected: no part has the id 9, -3")) << log.text();
    EXPECT_TRUE(log.contains(file + ": Parts[6].id_connected: no part has the id 600")) << log.text();
    EXPECT_FALSE(log.contains("Parts[7].id_connected")) << log.text();
    // Eight parts have missing links. Parts 1, 3, 4, 5 and 6 are named, which leaves 7, 8 and 9
    // for the summary.
    EXPECT_TRUE(log.contains(file + ": Parts: 3 more parts link to ids no part has")) << log.text();
}

}  // namespace
}  // namespace orvanta
