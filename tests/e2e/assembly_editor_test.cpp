// The assembly building played through the real binary with a scripted mouse: a probe, a tank
// under it and an engine under the tank, four fins round the tank with symmetry 4, a snapped turn
// of the engine and a lift of the fins, two undos and a redo, and the design saved as
// "Scripted". The saved file and a picture of the hall are checked. A second session on the same
// stack draws a pipe, resizes and paints the tank, sets the engine's initial state, saves and
// launches the design.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <string>

#include "engine/platform/Png.h"
#include "game/vehicle/DesignRecord.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempDir.h"

namespace {

using engine::test::CommandResult;
using orvanta::Parts;
using orvanta::SavedRocket;

// Screen points (pixels from the lower left) are where the scene's build camera shows them: the
// probe at (0, 45, 0), the tank's centre at (0, 43.8, 0), the engine at (0, 42, 0).
const char* const kStack = R"(wait 3
click UI/FirstPartWindow/FirstPartButtons/Probe
wait 3
# a tank under the probe: out of the catalogue, then up to the probe's bottom point
press "Fuel Tank"
wait 1
move 640 282
wait 8
move 640 308
wait 3
release
wait 3
# an engine under the tank
press "Engine Medium"
wait 1
move 640 185
wait 8
move 640 209
wait 3
release
wait 3
)";

const char* const kFinsTurnAndLift = R"(# symmetry 4, and a fin on the tank's right-hand side
click SimmetryButton
wait 1
click SimmetryButton
wait 1
click SimmetryButton
wait 1
press Fin
wait 1
move 733 334
wait 8
move 719 332
wait 3
release
wait 3
# the engine turned on its y ring, snapping on
click SnapButton
wait 1
click ToolRotate
wait 2
click 640 233
wait 3
press 723 216
wait 2
move 728 226
wait 2
move 726 236
wait 2
move 719 245
wait 2
release
wait 2
# a fin lifted along y with the move tool: all four go up
click ToolMove
wait 2
click 693 316
wait 3
press 695 415
wait 2
move 695 435
wait 2
move 696 455
wait 2
release
wait 2
click ToolBuild
wait 2
)";

const char* const kUndoAndSave = R"(click UndoButton
wait 2
click UndoButton
wait 2
click RedoButton
wait 2
click RocketName
wait 1
type Scripted
wait 1
click SaveButton
wait 5
quit
)";

struct Session {
    CommandResult result;
    bool skipped = false;
};

const std::string kBuild = std::string(kStack) + kFinsTurnAndLift;

// The other tools on the same stack: a fuel-line hub on the tank's right-hand side with a pipe
// drawn from its first outlet to the tank's upper end point; the tank tapped, widened to a
// half-width of 1.5 and painted with paint 3; the engine tapped and set to be lit at launch.
// Then the design is saved as "Piped" and launched.
const char* const kPipeResizePaintState = R"(# the hub, from the fuel tab
click Tab2
wait 2
press "Fuel Line"
wait 1
move 733 300
wait 8
move 719 300
wait 3
release
wait 3
click ToolPiping
wait 3
press UI/PipeSystem/OriginCircles/OriginCircle0
wait 2
move 700 400
wait 2
move UI/PipeSystem/EndCircles/EndCircle0
wait 3
release
wait 3
click ToolBuild
wait 3
# the tank: a tap, then its diameter field and a paint
click 640 300
wait 3
click UI/SettingsBar/SizePanel/SizeRow0/Field
wait 1
key tap end
wait 1
type \b1.5\n
wait 3
click UI/SettingsBar/PaintPanel/Paint3
wait 3
click 900 450
wait 3
# the engine: a tap, then the initial-state switch
click 640 233
wait 3
click UI/SettingsBar/StatePanel/StateToggle
wait 3
click 900 450
wait 3
click RocketName
wait 1
type Piped
wait 1
click SaveButton
wait 5
)";

Session Play(const engine::test::TempDir& dir, const std::string& script, const std::string& shot, int frames = 400) {
    std::ofstream(dir / "play.txt") << script;
    Session run;
    run.result = engine::test::RunCommand(std::string(ORVANTA_EXE) + " --offscreen --scene RocketAssembly --fixed-dt 0.02 --seed 7 --frames " + std::to_string(frames) +
                                          " --data-dir " + (dir / "data").string() + " --input-script " + (dir / "play.txt").string() +
                                          " --screenshot " + (dir / shot).string());
    run.skipped = run.result.output.find("null mode") != std::string::npos;
    return run;
}

SavedRocket Read(const std::filesystem::path& file) {
    auto design = orvanta::ReadDesign(file);
    EXPECT_TRUE(design.ok()) << file << ": " << (design.ok() ? "" : design.error());
    return design.ok() ? design.value() : SavedRocket{};
}

const Parts* Find(const SavedRocket& design, const std::string& name) {
    for (const Parts& p : design.Parts)
        if (p.name == name) return &p;
    return nullptr;
}

std::vector<const Parts*> All(const SavedRocket& design, const std::string& name) {
    std::vector<const Parts*> found;
    for (const Parts& p : design.Parts)
        if (p.name == name) found.push_back(&p);
    return found;
}

std::vector<int32_t> Sorted(std::vector<int32_t> ids) {
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The vehicle every run builds: parts, ids, links and where the stack stands.
void ExpectTheVehicle(const SavedRocket& design, float finHeight, const std::string& when) {
    ASSERT_EQ(design.Parts.size(), 7u) << when;
    const Parts* probe = Find(design, "Probe");
    const Parts* tank = Find(design, "Fuel Tank");
    const Parts* engine = Find(design, "Engine Medium");
    const std::vector<const Parts*> fins = All(design, "Fin");
    ASSERT_TRUE(probe && tank && engine) << when;
    ASSERT_EQ(fins.size(), 4u) << when;
    std::vector<int32_t> ids;
    for (const Parts& p : design.Parts) ids.push_back(p.id);
    ids = Sorted(ids);
    EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end()) << "ids are unique";
    // Ids in the order the parts were made, the symmetric copies after the fin they follow.
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(probe->id, 1);
    EXPECT_EQ(tank->id, 2);
    EXPECT_EQ(engine->id, 3);
    EXPECT_EQ(probe->id_father, -1);
    EXPECT_EQ(probe->id_connected, std::vector<int32_t>{tank->id});
    EXPECT_EQ(tank->id_father, probe->id);
    EXPECT_EQ(engine->id_father, tank->id);
    EXPECT_EQ(engine->id_connected, std::vector<int32_t>{tank->id});
    std::vector<int32_t> tankLinks{probe->id, engine->id};
    for (const Parts* fin : fins) {
        tankLinks.push_back(fin->id);
        EXPECT_EQ(fin->id_father, tank->id);
        EXPECT_EQ(fin->id_connected, std::vector<int32_t>{tank->id});
        EXPECT_EQ(fin->simmetry, 1);
    }
    EXPECT_EQ(Sorted(tank->id_connected), Sorted(tankLinks));
    // The stack on the axis, 5 m above the floor at the top: each part on the one above's bottom
    // point, positions on the 0.1 m grid.
    const std::array<std::pair<const Parts*, float>, 3> stack{{{probe, 5.0f}, {tank, 3.8f}, {engine, 2.0f}}};
    for (const auto& [part, y] : stack) {
        EXPECT_NEAR(part->pos.x, 0.0f, 1e-4f) << part->name;
        EXPECT_NEAR(part->pos.y, y, 1e-4f) << part->name;
        EXPECT_NEAR(part->pos.z, 0.0f, 1e-4f) << part->name;
    }
    // The fins: one height, one distance from the axis, a quarter turn apart, each facing out.
    std::vector<float> angles, turns;
    for (const Parts* fin : fins) {
        EXPECT_NEAR(fin->pos.y, finHeight, 1e-3f) << when;
        EXPECT_NEAR(std::hypot(fin->pos.x, fin->pos.z), std::hypot(0.7f, 0.7f), 1e-3f);
        angles.push_back(std::fmod(std::atan2(fin->pos.x, fin->pos.z) * 180.0f / 3.14159265f + 360.0f, 360.0f));
        turns.push_back(fin->rot.y);
    }
    std::sort(angles.begin(), angles.end());
    std::sort(turns.begin(), turns.end());
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_NEAR(angles[k], 45.0f + 90.0f * static_cast<float>(k), 0.1f);
        EXPECT_NEAR(turns[k], 45.0f + 90.0f * static_cast<float>(k), 0.1f);
    }
}

TEST(AssemblyEditor, AScriptedSessionBuildsUndoesRedoesAndSavesTheVehicle) {
    // Before the undos: the engine turned a snapped step and the fins lifted, all four together.
    engine::test::TempDir before;
    const Session first = Play(before, std::string(kBuild) + "quit\n", "before.png");
    if (first.skipped) GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << first.result.output;
    ASSERT_EQ(first.result.exitCode, 0) << first.result.output;
    const SavedRocket working = Read(before / "data/Rockets/Persistent/Persistent.build");
    const float lifted = All(working, "Fin").empty() ? 0.0f : All(working, "Fin").front()->pos.y;
    EXPECT_GT(lifted, 4.1f) << "the fins were lifted";
    ExpectTheVehicle(working, lifted, "before the undos");
    const Parts* turnedEngine = Find(working, "Engine Medium");
    ASSERT_TRUE(turnedEngine);
    const float turn = turnedEngine->rot.y;
    EXPECT_NE(turn, 0.0f);
    EXPECT_NEAR(std::fmod(turn, 30.0f), 0.0f, 1e-3f) << "snapped to 30 degrees: " << turn;

    // Undo twice (the lift, then the turn) and redo once (the turn), then save.
    engine::test::TempDir dir;
    const Session run = Play(dir, std::string(kBuild) + kUndoAndSave, "hall.png");
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_NE(run.result.output.find("Input script"), std::string::npos);
    const SavedRocket design = Read(dir / "data/Rockets/Saves/Scripted.build");
    EXPECT_EQ(design.name, "Scripted");
    ExpectTheVehicle(design, 3.8f, "after undo, undo, redo");
    const Parts* engine = Find(design, "Engine Medium");
    ASSERT_TRUE(engine);
    EXPECT_NEAR(engine->rot.y, turn, 1e-3f) << "the turn was redone";
    EXPECT_TRUE(std::filesystem::exists(dir / "data/Rockets/Thumbs/Scripted.png"));

    // The picture: the whole screen, opaque, the hall and the vehicle in many colours.
    auto image = engine::ReadPng(dir / "hall.png");
    ASSERT_TRUE(image.ok()) << image.error();
    EXPECT_EQ(image.value().width, 1280);
    EXPECT_EQ(image.value().height, 720);
    std::map<int, int> colours;
    const auto& px = image.value().rgba;
    for (size_t i = 0; i < px.size(); i += 4) ++colours[(px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4];
    EXPECT_GT(colours.size(), 60u);
}

// The saved design holds the pipe on both sides, the tank's size and paint and the engine's
// initial state, and so does the spacecraft launched from it.
TEST(AssemblyEditor, APipeASizeAPaintAndAnInitialStateAreSavedAndTheDesignFlies) {
    engine::test::TempDir dir;
    const Session run = Play(dir, std::string(kStack) + kPipeResizePaintState + "click LaunchButton\nwait 150\nquit\n",
                             "tools.png", 700);
    if (run.skipped) GTEST_SKIP() << "no offscreen OpenGL context on this machine:\n" << run.result.output;
    ASSERT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(run.result.output.find("is on screen; event skipped"), std::string::npos) << run.result.output;
    const SavedRocket design = Read(dir / "data/Rockets/Saves/Piped.build");
    ASSERT_EQ(design.Parts.size(), 4u) << run.result.output;
    const Parts* hub = Find(design, "Fuel Line");
    const Parts* tank = Find(design, "Fuel Tank");
    const Parts* engine = Find(design, "Engine Medium");
    ASSERT_TRUE(hub && tank && engine);
    ASSERT_EQ(hub->piping.size(), 1u);
    ASSERT_EQ(tank->piping.size(), 1u);
    EXPECT_EQ(hub->piping[0].originPipeEnd_id, (std::vector<int32_t>{tank->id, 0}));
    EXPECT_EQ(hub->piping[0].originPipeEnd_pipemanager_id, (std::vector<int32_t>{0, 0}));
    EXPECT_EQ(tank->piping[0].endPipeOrigin_id, (std::vector<int32_t>{hub->id, 0}));
    EXPECT_EQ(tank->piping[0].endPipeOrigin_pipemanager_id, (std::vector<int32_t>{0, 0}));
    ASSERT_EQ(tank->pctm.size(), 1u);
    EXPECT_FLOAT_EQ(tank->pctm[0].Width, 1.5f);
    EXPECT_FLOAT_EQ(tank->pctm[0].Depth, 1.5f);
    EXPECT_EQ(tank->pctm[0].PaintStyle, 3);
    ASSERT_EQ(tank->fluid.size(), 1u);
    const float full = tank->fluid[0].volume;
    EXPECT_NEAR(full, 1.5f * 1.5f * tank->pctm[0].Height * 2.0f * 3.1415927f, 1e-3f) << "the widened tank is full";
    EXPECT_EQ(engine->state, 1);
    EXPECT_EQ(tank->state, 0);

    // The flown copy keeps the pipe on both sides, the tank's size and the lit engine.
    const SavedRocket flown = Read(dir / "data/Worlds/DefaultWorld/SpaceCrafts/1.build");
    const Parts* flownHub = Find(flown, "Fuel Line");
    const Parts* flownTank = Find(flown, "Fuel Tank");
    const Parts* flownEngine = Find(flown, "Engine Medium");
    ASSERT_TRUE(flownHub && flownTank && flownEngine) << run.result.output;
    ASSERT_EQ(flownHub->piping.size(), 1u);
    ASSERT_EQ(flownTank->piping.size(), 1u);
    EXPECT_EQ(flownHub->piping[0].originPipeEnd_id, (std::vector<int32_t>{flownTank->id, 0}));
    EXPECT_EQ(flownTank->piping[0].endPipeOrigin_id, (std::vector<int32_t>{flownHub->id, 0}));
    ASSERT_EQ(flownTank->pctm.size(), 1u);
    EXPECT_FLOAT_EQ(flownTank->pctm[0].Width, 1.5f);
    EXPECT_EQ(flownEngine->state, 1);
}

}  // namespace
